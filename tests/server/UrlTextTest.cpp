/*
 * Checks the escaping that keeps a value inside one URL path segment: reserved characters and
 * non-ASCII UTF-8 bytes become percent escapes, and a lone "." or ".." is escaped whole.
 */
#include <gtest/gtest.h>

#include "server/gateway/UrlText.h"

using Korvane::Gateway::UrlText;

TEST(UrlText, PathSegmentsFromServerValuesCannotChangeThePath) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"6f9619ff-8b86-d011-b42d-00c04fc964ff", "6f9619ff-8b86-d011-b42d-00c04fc964ff"},
        {"a/b?c#d", "a%2Fb%3Fc%23d"},
        {"x y+z", "x%20y%2Bz"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"a.b~c_d", "a.b~c_d"},
        {"Tüür", "T%C3%BC%C3%BCr"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlText::PathSegment(c.in), c.out) << c.in;
}
