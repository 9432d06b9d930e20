#pragma once

#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/expr/parse/parser.h"
#include "engine/base/expr/parse/verifier.h"
#include "engine/sql/parse/syntax.h"

namespace dovudu {

using Words = std::initializer_list<std::string_view>;

// The expression parser, with the small pieces of grammar that several statements share.
class SqlReader : public TDOVUDUExprParser {
public:
    // Those met so far in the condition that is being read.
    std::vector<SubSelect> subSelects;

    // For the checks that need no table.
    TDOVUDUExprVerifier Verifier() const;

    bool CheckAnySymbol(Words words) const;
    // False unless the first word comes; the others must then follow.
    bool SkipPhrase(Words words);
    // The place in `words` of the one that comes.
    std::size_t ParseOneOf(Words words, std::string_view expected);

    // These take the token's value and read on.
    std::string TakeText();
    std::string ParseName(std::string_view expected);
    std::string ParseString(std::string_view expected);
    int ParseInteger(int maximum = std::numeric_limits<int>::max());

    std::string ParseTableName();
    ExprTree ParseColumnName(TDOVUDUParseOptions options = 0);
    WrittenExpression ParseWrittenExpression(TDOVUDUParseOptions options);
    // True for a descending one.
    bool ParseDirection();

    // Each gives none when its clause does not come.
    std::optional<int> ParseIntegerClause(Words words, int maximum = std::numeric_limits<int>::max());
    std::optional<int> ParseLocale();
    std::optional<std::string> ParseEncryptedWith();

    // The end of the statement. What follows a ";" is not read.
    void ParseTerm() const;
};

}  // namespace dovudu
