/*
 * Checks Base64 against known pairs in both directions and makes sure that malformed text is
 * refused, not partly decoded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Base64.h"

namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, EncodesAndDecodesEveryPaddingLength) {
    struct Case {
        std::string plain;
        std::string encoded;
    };
    // The lengths cover each remainder of division by 3: one byte over ends in "==", two in "=",
    // none in no padding. The last plain text needs its explicit length of 4, since it contains a
    // zero byte.
    const Case cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00\x3f", 4), "//4APw=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::Base64::Encode(Bytes(c.plain)), c.encoded) << c.encoded;
        auto back = Engine::Base64::Decode(c.encoded);
        ASSERT_TRUE(back) << c.encoded;
        EXPECT_EQ(*back, Bytes(c.plain)) << c.encoded;
    }
}

TEST(Base64, TextsThatAreNotPaddedBase64AreRefused) {
    for (const char* text : {"Zg", "Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "Zm=v", "Zm9v\n"}) {
        EXPECT_FALSE(Engine::Base64::Decode(text)) << text;
    }
}

}  // namespace
