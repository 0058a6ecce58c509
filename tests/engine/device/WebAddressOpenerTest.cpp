/*
 * Checks which addresses are handed to the desktop's opener program and which are refused. The
 * launcher is passed in as a function, so the tests record the argument vector instead of starting
 * a browser. An accepted address reaches the launcher unchanged as one argument; a refused one
 * never reaches it and leaves a warning. Web and mail addresses have separate entry points, and
 * neither takes the other's kind.
 */
#include "engine/device/WebAddressOpener.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

namespace {

// The address is a std::string because some cases are built at run time to reach an exact length.
struct AddressCase {
    const char* name;
    std::string address;
    bool opens;
};

class WebAddressOpenerTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressOpenerTest, OpensOnlyAWholeHttpOrHttpsAddressThroughAnArgumentVector) {
    const auto& c = GetParam();
    TestSupport::LogCapture logs;
    std::vector<std::vector<std::string>> started;
    // Answers true, so a false from Open can only come from the address check.
    Engine::WebAddressOpener opener([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    EXPECT_EQ(opener.Open(c.address), c.opens) << c.name;
    if (c.opens) {
        // Stops here on a wrong count, since the next line indexes the first element.
        ASSERT_EQ(started.size(), 1u) << c.name;
        EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", c.address})) << c.name;
        EXPECT_FALSE(logs.Contains("[WebAddressOpener]")) << c.name;
    } else {
        EXPECT_TRUE(started.empty()) << c.name;
        EXPECT_TRUE(logs.Contains("[WebAddressOpener] Not a whole http or https address")) << c.name;
        // Skips the empty address, which would be found in any text, and "--help", which is
        // exactly 6 bytes long.
        if (c.address.size() > 6) {
            EXPECT_FALSE(logs.Contains(c.address)) << c.name << ": outside text is not logged";
        }
    }
}

// The two length cases sit on either side of the limit: the part before the padding is 20 bytes,
// so 2048 - 20 letters make 2048 bytes, which opens, and 2048 - 19 make 2049, which does not.
// Host, port and the characters in between are each broken in their own case, so a failure points
// at one rule.
INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddressOpenerTest,
    ::testing::Values(
        AddressCase{"https", "https://example.com/prize?id=7#top", true},
        AddressCase{"http with port", "http://127.0.0.1:8443/terms", true},
        AddressCase{"scheme in capitals", "HTTPS://Example.com", true},
        AddressCase{"host only", "https://example.com", true},
        AddressCase{"ipv6 host", "http://[::1]:8080/x", true},
        AddressCase{"user info", "https://user@example.com/", true},
        AddressCase{"longest allowed", "https://example.com/" + std::string(2048 - 20, 'a'), true},
        AddressCase{"one byte too long", "https://example.com/" + std::string(2048 - 19, 'a'), false},
        AddressCase{"javascript", "javascript:alert(1)", false},
        AddressCase{"file", "file:///etc/passwd", false},
        AddressCase{"other scheme containing http", "xhttp://example.com", false},
        AddressCase{"address inside text", "see https://example.com", false},
        AddressCase{"text after address", "https://example.com and more", false},
        AddressCase{"trailing newline", "https://example.com\n", false},
        AddressCase{"control character", std::string("https://exa\x01mple.com"), false},
        AddressCase{"delete character", std::string("https://example.com/\x7f"), false},
        AddressCase{"no host", "https:///path", false},
        AddressCase{"no host before port", "https://:80/", false},
        AddressCase{"empty port", "https://example.com:/", false},
        AddressCase{"port not a number", "https://example.com:8a/", false},
        AddressCase{"host with a quote", "https://exa'mple.com/", false},
        AddressCase{"backslash", "https://example.com\\@evil.com", false},
        AddressCase{"scheme only", "https://", false},
        AddressCase{"relative", "//example.com", false},
        AddressCase{"option-like", "--help", false},
        AddressCase{"empty", "", false}),
    [](const ::testing::TestParamInfo<AddressCase>& info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, so "http with port" becomes
        // "http_with_port". Two case names that differ only in other characters would collide and
        // be rejected by the test framework.
        for (char& ch : name) {
            // The cast matters because isalnum is undefined for negative char values.
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST(WebAddressOpenerFailureTest, ABrowserThatCannotStartIsAWarningAndAFalseAnswer) {
    TestSupport::LogCapture logs;
    Engine::WebAddressOpener opener([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_TRUE(logs.Contains("[WebAddressOpener] The browser could not be started"));
    // Uses the real process start, so a program that does not exist must be reported back to the
    // caller as false.
    EXPECT_FALSE(Engine::WebAddressOpener::Spawn({"korvane-no-such-program-here"}));
}

TEST(WebAddressOpenerMailTest, OnlyAnEscapedMailtoAddressOpensTheMailComposer) {
    struct Case {
        const char* name;
        std::string address;
        bool opens;
    };
    // A space must already be written as %20 and other bytes beyond ASCII escaped likewise; the
    // opener refuses raw ones and does not escape them itself. The scheme is matched without
    // regard to case.
    const Case cases[] = {
        {"escaped", "mailto:help@korvane.app?subject=Korvane%20support&body=Hello%2C", true},
        {"upper-case scheme", "MAILTO:help@korvane.app", true},
        {"a space", "mailto:help@korvane.app?subject=Korvane support", false},
        {"a line break", "mailto:help@korvane.app\n--option", false},
        {"non-ASCII", "mailto:help@korvane.app?subject=caf\xC3\xA9", false},
        {"no address", "mailto:", false},
        {"a web address", "https://korvane.app", false},
        {"an option", "--help", false},
    };
    for (const Case& c : cases) {
        // Adds the case name to every failure below, so the single checks need not repeat it.
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture logs;
        std::vector<std::vector<std::string>> started;
        Engine::WebAddressOpener opener([&](const std::vector<std::string>& argv) {
            started.push_back(argv);
            return true;
        });
        EXPECT_EQ(opener.OpenMailComposer(c.address), c.opens);
        if (c.opens) {
            // Comparing the whole list checks both that one launch happened and that the address
            // was passed on as written, capitals included.
            EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", c.address}}));
        } else {
            EXPECT_TRUE(started.empty());
            EXPECT_TRUE(logs.Contains("[WebAddressOpener] Not an escaped mailto address"));
        }
    }
    // This launcher would succeed, so the refusal comes from the scheme alone.
    Engine::WebAddressOpener browser([](const std::vector<std::string>&) { return true; });
    EXPECT_FALSE(browser.Open("mailto:help@korvane.app")) << "the browser opener takes no mail address";
}

}  // namespace
