/*
 * Evaluates SQL expressions on a sample row and compares the results as text. Most tests go
 * through ExpectValues, which takes three readings of each expression: as compiled, as rebuilt by
 * the filter builder, and after packing and unpacking the rebuilt tree. ExpectTrue is the same for
 * conditions. The tests that expect an exception, change a parameter or look into the built tree
 * work on the trees directly.
 */
#include <gtest/gtest.h>

#include "engine/base/expr/custom_functions.h"
#include "engine/base/expr/filter_builder.h"
#include "engine/base/expr/packed_tree.h"
#include "engine/base/expr/tree.h"
#include "engine/base/scope_exit.h"
#include "sample_row.h"

namespace dovudu {
namespace {

// The value is the text that TextOf gives: a null reads "NULL" and a condition that holds reads
// "True".
struct Case {
    std::string_view expression;
    std::string_view value;
};

// Each expression must keep its value when it is built as a filter and when it has crossed the wire.
void ExpectValues(std::initializer_list<Case> cases) {
    SampleRow row;
    for (const auto& [expression, value] : cases) {
        SCOPED_TRACE(expression);
        const ExprTree tree = row.Compile(expression);
        EXPECT_EQ(row.TextOf(*tree), value);
        // The packed form below is made from this tree, not from the compiled one, so a fault in
        // building shows up in both later checks.
        const ExprTree built = BuildNextFilterExpression(*tree, row.evaluator);
        EXPECT_EQ(row.TextOf(*built), value);
        EXPECT_EQ(row.TextOf(*UnpackExpressionTokens(PackExpressionTokens(*built))), value);
    }
}

void ExpectTrue(std::initializer_list<std::string_view> conditions) {
    for (const std::string_view condition : conditions) {
        ExpectValues({{condition, "True"}});
    }
}

// A comparison gives True or False, not an unknown. "NoQty < 5" is False for a null NoQty, so its
// NOT is True. Null text differs from a null number in sorting before other text: "NoName < 'A'"
// holds. Qty is 1, so the line with OR and AND holds only if AND binds tighter.
TEST(Evaluator, LogicIsTwoValuedAndNullEqualsNull) {
    ExpectTrue({"NULL = NULL", "NULL >= NULL", "NOT NULL > NULL", "NOT NULL <> NULL", "Qty <> NULL", "NOT Qty = NULL",
                "NoQty IS NULL", "Qty IS NOT NULL", "NOT NoQty < 5", "NoQty IN (1, NULL)", "NoQty NOT IN (1, 2)",
                "NULL BETWEEN NULL AND NULL", "NoQty NOT BETWEEN 1 AND 2", "NoName < 'A'", "NoName = ''",
                "NoName NOT LIKE 'a%'", "Photo IS NULL", "Qty = 1 OR Qty = 2 AND Qty = 3", "Active = 5"});
}

// Neither side may be forced into the other's type. 1.5 cut to an integer would equal Qty, which
// is 1. 70000 in 16 bits would wrap to 4464, below Small's 32767. 1.104 rounded to Rate's two
// places would equal 1.10. 9007199254740992 is 2 to the 53rd, from where a double can't hold every
// integer, so a Big just above it would round to it.
TEST(Evaluator, NumbersCompareExactly) {
    ExpectTrue({"Qty <> 1.5", "Qty < 1.5", "NOT Qty >= 1.5", "Qty NOT IN (1.5)", "Qty NOT BETWEEN 1.2 AND 1.8",
                "Small <> 70000", "Small < 70000", "Unsigned > -1", "Big > 9007199254740992.0", "Rate = 1.1",
                "Rate < 1.104", "Rate > 1", "Price = 2.50"});
}

// Dividing by zero gives NULL, and MOD takes the sign of the left side. The lowest 64-bit integer
// MOD -1 needs care, since the processor's own division can trap on it; it is written as a
// subtraction because its positive counterpart doesn't fit. INTEGER sums wrap at 32 bits, while
// two SMALLINTs widen: 32767 twice is 65534.
TEST(Evaluator, Arithmetic) {
    // Decimals keep two places, so 1.10 / 3 is rounded to 0.37. Dates count in days: from 1
    // January to 28 February is 31 + 27 = 58, and two days on is 1 March in a leap year.
    // Timestamps count in milliseconds, so six hours are 21600000.
    ExpectValues({{"1 + 2 * 3 - 4", "3"},
                  {"7 / 2", "3.5"},
                  {"7 / 0", "NULL"},
                  {"7 MOD 0", "NULL"},
                  {"-7 MOD 3", "-1"},
                  {"(-9223372036854775807 - 1) MOD -1", "0"},
                  {"2147483647 + Qty", "-2147483648"},
                  {"Small + Small", "65534"},
                  {"-Unsigned", "-5"},
                  {"1 + NULL", "NULL"},
                  {"Rate * 3", "3.30"},
                  {"Rate / 3", "0.37"},
                  {"Rate + Price", "3.6"},
                  {"CAST(1 AS DECIMAL(9,0)) + Rate", "2.10"},
                  {"NoName + 'x' || #33", "x!"},
                  {"Day + 2", "2024-03-01"},
                  {"Day - '2024-01-01'", "58"},
                  {"Stamp - Day", "21600000"},
                  {"Stamp + 1000", "2024-02-28 06:00:01"}});
}

// A result with no characters left is NULL, as with SUBSTRING past the end or RTRIM of blanks.
// LEFT takes what there is when asked for too much, but RIGHT gives NULL. OCCURS counts matches
// that don't overlap: 'aa' is in 'aaaa' twice, not three times. CURRENT_GUID differs at each call,
// so only its length is checked: 36 characters and two braces.
TEST(Evaluator, TextFunctions) {
    ExpectValues({{"UPPER(Name) + LCASE('\xC9X')", "SMITH\xE9x"},
                  {"SUBSTRING('abcdef' FROM 3 FOR 2)", "cd"},
                  {"SUBSTRING('abc', 0)", "abc"},
                  {"SUBSTRING('abc' FROM 5)", "NULL"},
                  {"LEFT(Name, 9)", "Smith"},
                  {"RIGHT(Name FOR 2)", "th"},
                  {"RIGHT(Name, 9)", "NULL"},
                  {"REPEAT('ab', 3)", "ababab"},
                  {"REPEAT('ab', -1)", "NULL"},
                  {"LENGTH(NoName)", "0"},
                  {"POSITION('b' IN 'abcb')", "2"},
                  {"OCCURS('aa' IN 'aaaa')", "2"},
                  {"OCCURS('' IN Name)", "0"},
                  {"REPLACE('a' WITH 'bb' IN 'banana')", "bbbnbbnbb"},
                  {"REPLACE('', 'x', Name)", "Smith"},
                  {"TRIM(BOTH '*' FROM '**a*')", "a"},
                  {"TRIM(LEADING '*', '**a*')", "a*"},
                  {"RTRIM('   ')", "NULL"},
                  {"CONCAT(Name WITH Notes)", "Smitha rather long note"},
                  {"LENGTH(CURRENT_GUID)", "38"}});
    // LIKE heeds case. The escape character makes the next one literal, so 'a!%%' means "a%"
    // followed by anything, which 'axb' isn't.
    ExpectTrue({"Name LIKE 'S_i%h'", "Name NOT LIKE 's%'", "'50%' LIKE '50\\%' ESCAPE '\\'", "Notes LIKE '%long%'",
                "'a%b' LIKE 'a!%%' ESCAPE '!'", "'axb' NOT LIKE 'a!%%' ESCAPE '!'"});
}

// Halves round away from zero. 0.29 times 100 is a little under 29 in a double, so plain
// truncation would give 0.28. 1 January 2021 belongs to ISO week 53 of 2020, and weekdays count
// from Monday as 1. 31622400000 ms are 366 days, which split into one year of 365 and one day.
TEST(Evaluator, NumberAndDateFunctions) {
    ExpectValues({{"ROUND(2.345 TO 2)", "2.35"},
                  {"ROUND(-2.5)", "-3"},
                  {"ROUND(17, (-1))", "17"},
                  {"TRUNC(0.29, 2)", "0.29"},
                  {"ROUND(Rate)", "1.00"},
                  {"ABS(-Rate)", "1.10"},
                  {"CEILING(5000000000.5)", "5000000001"},
                  {"FLOOR(-2.1)", "-3"},
                  {"SIGN(-Price)", "-1"},
                  {"LOG(0)", "NULL"},
                  {"ACOS(2)", "NULL"},
                  {"COT(0)", "NULL"},
                  {"EXP(1000)", "NULL"},
                  {"POWER(2 TO 10)", "1024"},
                  {"DEGREES(PI)", "180"},
                  {"SQRT(NoQty)", "NULL"},
                  {"RAND(RANGE 1)", "0"},
                  {"EXTRACT(WEEK FROM '2021-01-01')", "53"},
                  {"EXTRACT(DAYOFWEEK FROM Day)", "3"},
                  {"EXTRACT(DAYOFYEAR, Stamp)", "59"},
                  {"EXTRACT(HOUR FROM Day)", "0"},
                  {"EXTRACT(YEAR FROM Clock)", "0"},
                  {"EXTRACT(MSECOND FROM Clock)", "250"},
                  {"DAYSFROMMSECS(31622400000)", "1"},
                  {"YEARSFROMMSECS(31622400000)", "1"}});
}

// A cast that can't be done gives NULL instead of raising. Price is 2.50, so SQRT(Price - 9) would
// raise if it were evaluated: COALESCE has to stop at Qty.
TEST(Evaluator, CastsAndChoices) {
    ExpectValues({{"CAST('2024-02-30' AS DATE)", "NULL"},
                  {"CAST('abc' AS INTEGER)", "NULL"},
                  {"CAST(-2.7 AS INT)", "-2"},
                  {"CAST(1E30 AS INTEGER)", "NULL"},
                  {"CAST(Name AS CHAR(2))", "Sm"},
                  {"CAST(Stamp AS TIME)", "06:00"},
                  {"CAST(1.005 AS DECIMAL(9,2))", "1.01"},
                  {"CAST(CAST(258 AS BYTES(4)) AS INTEGER)", "258"},
                  {"IF(Qty IS NULL THEN 'y' ELSE 'no')", "no"},
                  {"IFNULL(NoQty, 1.5, 2)", "1.5"},
                  {"NULLIF(Qty, 1)", "NULL"},
                  {"COALESCE(NoQty, Qty, SQRT(Price - 9))", "1"},
                  {"COALESCE(NoName, Notes)", "a rather long note"},
                  {"IF(Qty = 2, Big, 0.5)", "0.5"},
                  {"CASE Qty WHEN 2 THEN 'b' WHEN 1 THEN 'a' END", "a"},
                  {"CASE WHEN Qty > 1 THEN 5 END", "NULL"}});
}

// Unlike the cases that give NULL, these raise: the text would have 4,000,000,000 characters, and
// 1E30 exceeds a 64-bit integer. Compile is inside the check too, so raising at either step
// passes.
TEST(Evaluator, ImpossibleResultsRaise) {
    SampleRow row;
    for (const char* text : {"SQRT(-1)", "REPEAT('ab', 2000000000)", "1E300 * 1E300", "FLOOR(1E30)", "Rate * Big"}) {
        EXPECT_THROW(row.TextOf(*row.Compile(text)), EDOVUDUEngineError) << text;
    }
}

TEST(Evaluator, AParameterMayBeOfAnotherNumericTypeThanInferred) {
    SampleRow row;
    const ExprTree tree = row.Compile("Qty * ?", {.inferParameterTypes = true});
    ASSERT_EQ(tree->right->value.dataType, DataType::Integer);
    // The value is replaced after the types were settled, so the evaluator must go by the type
    // that the value has now. Read as the inferred INTEGER, 1.5 couldn't give 1 * 1.5 = 1.5.
    tree->right->value = FloatValue(1.5);
    EXPECT_EQ(row.TextOf(*tree), "1.5");
}

// The callback gets the function's name in upper case, and each argument with its blanks trimmed
// and a name made from its column or "Param" and its position. Blank text arrives as null, and the
// exception thrown for it turns into a NULL result. The closing dot would show any blank left at
// the end.
TEST(Evaluator, CustomFunctionsGetTrimmedArgumentsAndFailToNull) {
    const ValueType text = TypeOf(DataType::String);
    SetCustomFunctions({{"Tag", text, {text}}}, [](const std::string& name, auto arguments, NativeValue& result) {
        if (arguments[0].value.isNull) {
            throw std::runtime_error("no text");
        }
        result.SetBytes(name + ':' + arguments[0].name + ':' + arguments[0].value.bytes + '.');
    });
    // The functions are registered globally, so they're removed however the test ends, lest later
    // tests find them.
    const ScopeExit clear([] { SetCustomFunctions({}, nullptr); });
    ExpectValues({{"tag('a  ')", "TAG:Param_1:a."}, {"tag(Name)", "TAG:_Name_1:Smith."}, {"tag('  ')", "NULL"}});
}

// Asterisks at the end make a prefix comparison: 'Sm**' leaves partialLength 2. One in the middle,
// or with noPartialMatch, is an ordinary character. UPPER on both sides becomes a caseless
// comparison, here with the prefix 'smi' of length 3. UPPER against LOWER can't be merged so, and
// "SMITH" isn't "smith".
TEST(FilterBuilder, PrefixesAndCaseBecomePreparedComparisons) {
    const struct {
        std::string_view text;
        FilterOptions options;
        bool holds;
        int partialLength;
        bool caseInsensitive;
    } cases[] = {
        {"Name = 'Sm**'", {}, true, 2, false},
        {"Name = 'Sm*'", {.noPartialMatch = true}, false, 0, false},
        {"Name = 'S*h'", {}, false, 0, false},
        {"Name = 'sMITH'", {.caseInsensitive = true}, true, 0, true},
        {"NoName = '*'", {}, true, 0, false},
        {"NoName NOT LIKE '%'", {}, false, 0, false},
        {"UPPER(Name) LIKE UPPER('smi%')", {}, true, 3, true},
        {"UPPER(Name) = LOWER('smith')", {}, false, 0, false},
    };
    SampleRow row;
    for (const auto& [text, options, holds, partialLength, caseInsensitive] : cases) {
        SCOPED_TRACE(text);
        // The compiled tree is a temporary that is gone after this statement, so the built tree
        // mustn't point into it.
        const ExprTree built = BuildNextFilterExpression(*row.Compile(text), row.evaluator, options);
        EXPECT_EQ(row.evaluator.Holds(*built), holds);
        EXPECT_EQ(built->partialLength, partialLength);
        EXPECT_EQ(built->caseInsensitive, caseInsensitive);
    }
}

}  // namespace
}  // namespace dovudu
