/*
 * Covers the text layer: comparing strings by locale, matching masks, writing literals and filling
 * in error messages. Accented letters are given as single bytes in hexadecimal, as the strings
 * here are not UTF-8.
 */
#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/base/text/locale.h"
#include "engine/base/text/patterns.h"
#include "engine/base/text/strings.h"

namespace dovudu {
namespace {

TEST(Locale, OrdersStrings) {
    const TDOVUDULocale& ansi = GetLocale(0);
    const TDOVUDULocale& german = GetLocale(ConvertLocaleConstantToID("german (germany)"));
    const TDOVUDULocale& phoneBook = GetLocale(ConvertLocaleConstantToID("German (German Phone Book)"));
    // The ANSI locale goes by byte values: Z is 0x5A and comes before a at 0x61, while 0xE9 comes
    // after z.
    EXPECT_EQ(ansi.Compare("Z", "a"), -1);
    EXPECT_EQ(ansi.Compare("\xE9", "z"), 1);
    // Case is ignored and only three characters are compared, so the x at the end does not count.
    EXPECT_EQ(ansi.Compare("ab\xE9", "AB\xC9x", true, 3), 0);
    EXPECT_EQ(german.Compare("Z", "a"), 1);
    // In the German order case decides only between words that are otherwise equal: ab comes
    // before Ab, yet Ab comes before ac.
    EXPECT_EQ(german.Compare("ab", "Ab"), -1);
    EXPECT_EQ(german.Compare("Ab", "ac"), -1);
    EXPECT_EQ(german.Compare("M\xFC\xDF", "MuSS"), 0);
    // The phone book order reads the umlaut as ue, where the plain German order above takes it as
    // u.
    EXPECT_EQ(phoneBook.Compare("M\xFCller", "Mueller"), 0);
}

TEST(Patterns, MasksIgnoreCaseAndKnowOnlyTheAsterisk) {
    EXPECT_TRUE(MatchString("Admin", "adm*"));
    EXPECT_TRUE(MatchString("192.168.1.20", "192.*.20"));
    EXPECT_TRUE(MatchString("", "**"));
    EXPECT_FALSE(MatchString("", "a*"));
    EXPECT_FALSE(MatchString("ab", "a_"));
    // Trying every way to share out 200 letters among the asterisks would practically never end,
    // so this also demands a matcher that does not backtrack through them all.
    EXPECT_FALSE(MatchString(std::string(200, 'a'), "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
}

TEST(Strings, LiteralsQuoteAndSpellOutControlCharacters) {
    EXPECT_EQ(ConvertToLiteral("O'Brien"), "'O''Brien'");
    EXPECT_EQ(ConvertToLiteral("A\nB"), "'A'+#10+'B'");
    // Control characters stand outside the quotes, and the empty literal in front makes the
    // expression begin with a string.
    EXPECT_EQ(ConvertToLiteral("\r\n"), "''+#13+#10");
}

TEST(Errors, MessagesAreFilledFromTheirOwnContextOnly) {
    const auto messageOf = [](int code, const ErrorContext& context) -> std::string {
        try {
            RaiseError(code, context);
        } catch (const EDOVUDUEngineError& error) {
            return error.what();
        }
    };
    EXPECT_EQ(messageOf(DOVUDU_KEYVIOL, {.tableName = "Stock", .indexName = "Code"}),
              "DOVUDU Engine Error # 9729 Duplicate key found in the index 'Code' of the table 'Stock'");
    SetOSErrorNumber(77);
    // The number set above goes into one message and is then used up, so the next message reports
    // 0.
    EXPECT_NE(messageOf(DOVUDU_OSUNKNOWN, {}).find("error 77 occurred"), std::string::npos);
    EXPECT_NE(messageOf(DOVUDU_OSUNKNOWN, {}).find("error 0 occurred"), std::string::npos);
    // A long message is cut so that the whole text has 254 characters.
    EXPECT_EQ(GetErrorString(DOVUDU_SQLEXEC, {.message = std::string(300, 'x')}).size(), 254U);
}

}  // namespace
}  // namespace dovudu
