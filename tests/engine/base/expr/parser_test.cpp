/*
 * Checks what the parser and verifier accept, which types and errors they report, and how trees
 * are packed into bytes and read back. Expressions are compiled through a SampleRow, which
 * supplies the columns. ErrorOf turns a failed compilation into one line of text so that tables of
 * cases can be compared. The last test is for the import parser, which cuts lines of data into
 * tokens and needs no row.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/base/expr/filter_builder.h"
#include "engine/base/expr/packed_tree.h"
#include "engine/base/expr/parse/import_parser.h"
#include "engine/base/expr/tree.h"
#include "sample_row.h"

namespace dovudu {
namespace {

// Gives "line:column message", both counted from 1, or "no error". Exceptions of other types pass
// through and fail the test.
std::string ErrorOf(std::string_view text) {
    try {
        SampleRow().Compile(text, {.inferParameterTypes = true});
    } catch (const EDOVUDUEngineError& error) {
        const ErrorContext& at = error.Context();
        return std::to_string(at.line) + ':' + std::to_string(at.column) + ' ' + at.message;
    }
    return "no error";
}

std::string Repeated(std::string_view text, int count) {
    std::string result;
    while (count-- > 0) {
        result += text;
    }
    return result;
}

// An error at the end points just past the text: "Qty +" has five characters and reports column 6.
// Comments and line ends count towards the position, so the ")" after the two-line comment is at
// 3:7. The case with a zero byte gives its length of 8, since the string_view would otherwise end
// after "Qty".
TEST(Parser, ErrorsNameWhatWasExpectedAndWhere) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Qty +", "1:6 Missing expression"},
        {"Qty -- one\r\n /* two\n */ = )", "3:7 Expected expression but instead found )"},
        {"'abc\n'", "1:1 Expected ' but instead found 'ab"},
        {"LEFT", "1:5 Missing ("},
        {"LEFT(Name 2)", "1:11 Expected FOR or , but instead found 2"},
        {"TRIM(Name)", "1:6 Expected LEADING, TRAILING, or BOTH but instead found Name"},
        {"Qty IS 1", "1:8 Expected NULL or NOT but instead found 1"},
        {"#256", "1:1 Expected character constant but instead found #256"},
        {"1.2.3", "1:1 Expected numeric expression but instead found 1.2.3"},
        {"SUM(Qty)", "1:1 Invalid expression SUM found "},
        {"T.Name", "1:2 Invalid expression . found "},
        {"1 + [*]", "1:5 Invalid expression [*] found "},
        {{"Qty\0 = 2", 8}, "1:4 Invalid expression #0 found "},
        {"[No Such]", "1:1 Expected column name but instead found [No Such]"},
        {"Name + 5", "1:8 Expected NULL, FixedChar, GUID, String, Memo, or BLOB expression but instead found 5"},
        {"Day = '2024-02-30'", "1:7 Expected NULL, Date, Time, or Timestamp expression but instead found '2024-02-30'"},
        {"Photo = 1", "1:9 Expected NULL expression but instead found 1"},
        {"UPPER(1)", "1:7 Expected NULL, Memo expression but instead found 1"},
        {"? = ?", "1:1 Cannot infer parameter type"},
        {"COALESCE(NULL, NULL)", "1:10 At least one of the COALESCE expression arguments must be a non-NULL value"},
        {"CAST(1 AS WIDECHAR(300))", "1:20 Length argument must be greater than 0 and less than or equal to 512"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(ErrorOf(text), std::string(message) + " in test");
    }
}

// Three ways to grow: nesting that recurses while parsing, a flat sum whose tree leans ever deeper
// to one side, and CASE within CASE. If each selector were copied for both of its WHENs, 40 levels
// would double it to about a million million nodes.
TEST(Parser, RefusesTreesTooDeepOrTooLargeToWalk) {
    for (const std::string& text : {Repeated("(", 100'000), "1" + Repeated("+1", 100'000),
                                    Repeated("CASE ", 40) + "1" + Repeated(" WHEN 1 THEN 1 WHEN 2 THEN 2 END", 40)}) {
        EXPECT_NE(ErrorOf(text).find("too complex"), std::string::npos);
    }
    // The limit must still leave room for long conditions of the kind that lists of keys produce.
    EXPECT_EQ(ErrorOf("Qty = 0" + Repeated(" OR Qty = 1", 1500)), "no error");
}

// Sizes are upper bounds worked out before any value is known. REPLACE allows for each of the 6
// letters of 'banana' becoming 'bb', so 12, though the result has 9. 2147483648 is the first
// number too large for INTEGER.
TEST(Verifier, SettlesResultTypes) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Price * 1.1", "MONEY"},          {"Small * 2", "INTEGER"},
        {"2147483648", "LARGEINT"},        {"Rate / 2", "DECIMAL(0,2)"},
        {"Name + 'abc'", "VARCHAR(23)"},   {"Name + Notes", "MEMO"},
        {"REPEAT('ab', 3)", "VARCHAR(6)"}, {"REPLACE('a', 'bb', 'banana')", "VARCHAR(12)"},
        {"COALESCE(NULL, 5)", "INTEGER"},  {"1 + Day", "DATE"},
    };
    SampleRow row;
    for (const auto& [text, name] : cases) {
        const ValueType type = row.Compile(text)->value;
        EXPECT_EQ(NativeDataTypeToSQLString(type.dataType, type.subType, type.dataSize, type.decimals), name) << text;
    }
}

// Only operands that stand alone get "= TRUE"; "Active = FALSE" is already a comparison and stays
// as it is.
TEST(Verifier, BareBooleansBecomeComparisons) {
    const ExprTree tree = SampleRow().Compile("NOT Active AND Qty OR Active = FALSE", {.transformBooleans = true});
    EXPECT_EQ(BuildExpressionLiteral(*tree), "NOT Active = TRUE AND Qty = TRUE OR Active = FALSE");
}

TEST(PackedTree, KeepsItsLayoutInBothNumberings) {
    SampleRow row;
    // Pins the packed size of a one-literal tree, so that a change to the layout is noticed.
    EXPECT_EQ(PackExpressionTokens(*row.Compile("'ab'")).size(), 118U);
    const ExprTree tree = row.Compile("LEFT(Name, 2) IN ('a', 'b') AND NOT Day > '2024-01-01'");
    const Bytes older = PackExpressionTokens(*tree, TokenNumbering::Older);
    // Shows that the numberings do differ for this expression; otherwise the next check would
    // prove nothing. An image must be read with the numbering that it was written with.
    EXPECT_NE(older, PackExpressionTokens(*tree));
    EXPECT_TRUE(CompareExpressionTokens(*tree, *UnpackExpressionTokens(older, TokenNumbering::Older)));
}

TEST(PackedTree, ADamagedImageRaisesOrIsSafeToUse) {
    SampleRow row;
    const Bytes sound = PackExpressionTokens(*row.Compile(
        "CASE WHEN -Rate * 2 BETWEEN 1 AND 2 THEN LTRIM(Name) ELSE CAST(Day + 1 AS CHAR(9)) END LIKE 'a%'"));
    // The fixed seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 random(1);
    int refused = 0;
    for (int run = 0; run < 20'000; ++run) {
        Bytes damaged = sound;
        // Half of the new bytes are below 20, as small values are likelier to pass for a valid
        // token or length and get past the first checks. Every tenth image is also cut, to between
        // one byte and its full length.
        damaged[random() % damaged.size()] = static_cast<Byte>(random() % 2 ? random() % 20 : random());
        damaged.resize(run % 10 == 0 ? 1 + random() % damaged.size() : damaged.size());
        try {
            // An image that still unpacks must also survive being written out, rebuilt and
            // evaluated. An engine error at any of these steps counts as refused; any other
            // exception fails the test.
            const ExprTree tree = UnpackExpressionTokens(damaged);
            BuildExpressionLiteral(*tree);
            row.TextOf(*BuildNextFilterExpression(*tree, row.evaluator));
        } catch (const EDOVUDUEngineError&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

// Blanks before a value are dropped and those after it kept, so " a " gives "a ". Quotes protect
// the comma in 'b,c', a doubled quote stands for one, and an empty value between two commas yields
// no token. \r and \n come one by one. The last quote isn't closed before its line ends, so the
// ninth call raises.
TEST(ImportParser, SplitsValuesDelimitersAndLineEnds) {
    TDOVUDUImportParser parser;
    parser.SetExpression(" a ,'b,c',,\"d\"\"e\"\r\n'open\n");
    for (const char* expected : {"a ", ",", "b,c", ",", ",", "d\"e", "\r", "\n"}) {
        parser.NextToken();
        EXPECT_EQ(parser.TokenAsString(), expected);
    }
    EXPECT_THROW(parser.NextToken(), EDOVUDUEngineError);
}

}  // namespace
}  // namespace dovudu
