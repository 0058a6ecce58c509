#include <gtest/gtest.h>

#include "frame/entity/StringExtensions.h"
#include "tests/support/LogCapture.h"

namespace {

using Korvane::Entity::StringExtensions;

struct EmailCase {
    const char* text;
    bool valid;
};

class IsValidEmail : public ::testing::TestWithParam<EmailCase> {};

TEST_P(IsValidEmail, MatchesTheAddressRule) {
    EXPECT_EQ(StringExtensions::IsValidEmail(std::string_view(GetParam().text)), GetParam().valid)
        << "'" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Table, IsValidEmail,
    ::testing::Values(EmailCase{"a@b.cd", true}, EmailCase{"a@b.cdefgh", false},  // six-letter last label
                      EmailCase{"a@b.cdef", true}, EmailCase{"a@b.c", false},
                      EmailCase{"a@[1.2.3.4]", true}, EmailCase{"a@[1.2.3.4", true}, EmailCase{"a@1.2.3.4", true},
                      EmailCase{"a@[1.2.3.4444]", false}, EmailCase{"a@[1234.2.3.4]", false},
                      EmailCase{"a@[1.2.3.com]", true},  // the bracket form also ends in the letter label
                      EmailCase{"first.last-x_y@mail-host.example.com", true},
                      EmailCase{".a..b-@x.io", true},   // the local part is only a set of characters
                      EmailCase{"a b@c.de", false}, EmailCase{"ab@c .de", false}, EmailCase{" ab@c.de", false},
                      EmailCase{"ab@c.de ", false},
                      EmailCase{"ab@c.de\n", true},      // "$" lets one final line feed through
                      EmailCase{"ab@c.de\n\n", false}, EmailCase{"ab@c.de]", true},
                      EmailCase{"@c.de", false}, EmailCase{"ab@", false}, EmailCase{"ab@.de", false},
                      EmailCase{"ab@c..de", false}, EmailCase{"ab@c.d1", false}, EmailCase{"ab@@c.de", false},
                      EmailCase{"a@b@c.de", false}, EmailCase{"ab@c.de.", false}, EmailCase{"", false},
                      EmailCase{"abc", false}, EmailCase{"a+b@c.de", false},
                      // Unicode word characters in the local part and the labels, never in the last label
                      EmailCase{"jürgen@müller.de", true}, EmailCase{"ñandú@correo.es", true},
                      EmailCase{"δοκιμή@παράδειγμα.com", true}, EmailCase{"用户@例子.com", true},
                      EmailCase{"e\xCC\x81" "l\xC3\xA8" "ve@e\xCC\x81" "cole.fr", true},  // combining accents count
                      EmailCase{"a@b.дом", false}, EmailCase{"a@b.ｃｏｍ", false},
                      EmailCase{"a\xC2\xA0" "b@c.de", false},  // a no-break space is a blank
                      EmailCase{"a\xE2\x82\xAC" "b@c.de", false},  // a currency sign is no word character
                      EmailCase{"a\xFF@c.de", false}));        // broken UTF-8

TEST(StringExtensions, AbsentEmailIsNotValid) {
    EXPECT_FALSE(StringExtensions::IsValidEmail(std::optional<std::string>{}));
    EXPECT_TRUE(StringExtensions::IsValidEmail(std::optional<std::string>{"a@b.cd"}));
    // A field's text and a literal are accepted as they are.
    EXPECT_TRUE(StringExtensions::IsValidEmail(std::string("a@b.cd")));
    EXPECT_FALSE(StringExtensions::IsValidEmail("a b@c.de"));
    EXPECT_FALSE(StringExtensions::IsValidEmail(static_cast<const char*>(nullptr)));
}

TEST(StringExtensions, FirstCharToUpper) {
    TestSupport::LogCapture log;
    EXPECT_EQ(StringExtensions::FirstCharToUpper(std::string("hello")), "Hello");
    EXPECT_EQ(StringExtensions::FirstCharToUpper(std::string("élan")), "Élan");
    EXPECT_EQ(StringExtensions::FirstCharToUpper(std::string("1st")), "1st");
    EXPECT_EQ(StringExtensions::FirstCharToUpper(std::string("")), std::nullopt);
    EXPECT_EQ(StringExtensions::FirstCharToUpper(std::nullopt), std::nullopt);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2u);
    EXPECT_TRUE(log.Contains("[StringExtensions] There is no first letter"));
}

TEST(StringExtensions, BoolToStr) {
    EXPECT_EQ(StringExtensions::BoolToStr(true), "1");
    EXPECT_EQ(StringExtensions::BoolToStr(false), "0");
}

}  // namespace
