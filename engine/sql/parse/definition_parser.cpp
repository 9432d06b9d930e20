/*
 * Reads CREATE TABLE, ALTER TABLE and CREATE INDEX into a TableStatement, which holds fields,
 * indexes and table options. The helpers share one reader, and each consumes its clause if it is
 * next or leaves the reader where it was. Optional clauses are therefore accepted only in the
 * order in which they are tried. Most of them yield an optional, so that later steps can tell a
 * clause that was not written from one with a value. Keys written on a column end up in the same
 * index list as separate key clauses.
 */
#include "engine/sql/parse/definition_parser.h"

#include <cstdint>

#include "engine/base/expr/eval/evaluator.h"
#include "engine/base/expr/token.h"

namespace dovudu {
namespace {

// Only looks, and consumes nothing. UNIQUE and NOCASE count because ParsePrimaryKey accepts them
// before PRIMARY KEY.
bool AtPrimaryKey(const SqlReader& sql) {
    return sql.CheckAnySymbol({"CONSTRAINT", "PRIMARY", "UNIQUE", "NOCASE"});
}

std::optional<std::string> ParseDescription(SqlReader& sql) {
    return sql.SkipSymbol("DESCRIPTION") ? std::optional(sql.TokenIsString() ? sql.TakeText() : sql.ParseName("String"))
                                         : std::nullopt;
}

// Gives the name, and puts a data type that follows it into the field.
ExprTree ParseCreateColumnExpression(SqlReader& sql, TDOVUDUCreateField& field, bool typeRequired) {
    ExprTree name = sql.ParseColumnName();
    // The type is parsed into a copy, so that the name returned to the caller stays a plain column
    // name.
    const ExprTree type = CopyToken(*name);
    // When the type is optional and none follows, field.type keeps its value.
    if (sql.ParseDataTypeExpression(*type, 0, !typeRequired)) {
        sql.Verifier().VerifyDataTypeToken(*type);
        field.type = type->value.Type();
    }
    return name;
}

// Gives the value as text with its sign in front, or nothing if none of the keywords is next.
std::optional<std::string> ParseValidityCheck(SqlReader& sql, Words keywords, std::string_view expected) {
    if (!sql.CheckAnySymbol(keywords)) {
        return std::nullopt;
    }
    sql.NextToken();
    const std::string sign = sql.CheckToken('-') || sql.CheckToken('+') ? sql.TakeText() : "";
    const bool isNumber = sql.CheckToken(kIntegerToken) || sql.CheckToken(kRealToken);
    const bool isOther = sql.TokenIsString() || sql.CheckAnySymbol({"CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP",
                                                                    "CURRENT_GUID", "TRUE", "FALSE"});
    // A sign may stand only before a number: -5 yields "-5", while -TRUE is an error.
    if (!isNumber && !(isOther && sign.empty())) {
        sql.ExpectedExpressionError(expected);
    }
    return sign + sql.TakeText();
}

// Turns a key written on the column into an index of its own: id INTEGER PRIMARY KEY adds a
// unique, unnamed index on id, and code INTEGER UNIQUE adds one named code.
void ParseColumnKey(SqlReader& sql, const TDOVUDUCreateField& field, TableStatement& statement) {
    // Taken before the key words are consumed, so that it points at them.
    const TextPosition position = sql.Position();
    const bool primary = sql.SkipPhrase({"PRIMARY", "KEY"});
    if (primary || sql.SkipSymbol("UNIQUE")) {
        ExprTree column = CopyToken(*field.name);
        // A renamed column is indexed under its new name, so newName must be set before this runs:
        // redefining a as b with UNIQUE gives index b on column b.
        column->fieldName = field.newName.value_or(column->fieldName);
        TDOVUDUCreateIndex index{.position = position, .name = primary ? "" : column->fieldName, .unique = true};
        index.columns.push_back({std::move(column)});
        statement.indexes.push_back(std::move(index));
    }
}

// The attributes have a fixed order. In MIN 1 DEFAULT 0, DEFAULT is tried before MIN is reached,
// so it is left unread.
void ParseCreateColumnAttributes(SqlReader& sql, TDOVUDUCreateField& field, TableStatement& statement) {
    field.description = ParseDescription(sql);
    if (sql.SkipPhrase({"NOT", "NULL"})) {
        field.required = true;
    } else if (sql.SkipSymbol("NULLABLE")) {
        field.required = false;
    }
    ParseColumnKey(sql, field, statement);
    field.defaultValue = ParseValidityCheck(sql, {"DEFAULT"}, "default expression");
    field.minimumValue = ParseValidityCheck(sql, {"MIN", "MINIMUM"}, "minimum expression");
    field.maximumValue = ParseValidityCheck(sql, {"MAX", "MAXIMUM"}, "maximum expression");
    if (sql.SkipSymbol("CHARCASE")) {
        // ParseOneOf gives the position in the list, LOWER being 1, so the words must stay in the
        // order of CharCase's enumerators. The message may list them in another.
        field.charCase =
            static_cast<CharCase>(sql.ParseOneOf({"NOCHANGE", "LOWER", "UPPER"}, "UPPER, LOWER, or NOCHANGE"));
    }
    field.compression = sql.ParseIntegerClause({"COMPRESS"}, UINT8_MAX);
}

void ParseIndexAttributes(SqlReader& sql, TDOVUDUCreateIndex& index) {
    // |= keeps a flag that ParseCreateIndex has already set from the statement's second word.
    index.unique |= sql.SkipSymbol("UNIQUE");
    index.caseInsensitive |= sql.SkipSymbol("NOCASE");
}

void ParseIndexFields(SqlReader& sql, TDOVUDUCreateIndex& index) {
    sql.ErrorIfNotSkipToken('(');
    do {
        // Braces evaluate from left to right, so the name is read before its direction.
        index.columns.push_back({sql.ParseColumnName(), sql.ParseDirection()});
    } while (sql.SkipToken(','));
    sql.ErrorIfNotSkipToken(')');
    if (sql.SkipSymbol("COMPRESS")) {
        // As with CHARCASE, the word's position becomes the enumerator, so the list must follow
        // KeyCompression.
        index.compression = static_cast<KeyCompression>(
            sql.ParseOneOf({"NONE", "DUPBYTE", "TRAILBYTE", "FULL"}, "FULL, DUPBYTE, TRAILBYTE, or NONE"));
    }
    index.noKeyStats = sql.SkipSymbol("NOKEYSTATS");
}

// A key to add or redefine has attributes and columns; one to drop ends after PRIMARY KEY. The
// index is unique whether or not UNIQUE is written.
TDOVUDUCreateIndex ParsePrimaryKey(SqlReader& sql, Alteration alteration) {
    TDOVUDUCreateIndex index{.alteration = alteration, .position = sql.Position(), .unique = true};
    if (sql.SkipSymbol("CONSTRAINT")) {
        // The constraint's name is passed over and not kept.
        sql.NextToken();
    }
    if (alteration != Alteration::Drop) {
        ParseIndexAttributes(sql, index);
    }
    sql.ErrorIfNotSkipSymbol("PRIMARY");
    sql.ErrorIfNotSkipSymbol("KEY");
    if (alteration != Alteration::Drop) {
        ParseIndexFields(sql, index);
    }
    return index;
}

// Evaluates the expression while parsing, so that the options hold finished text.
std::optional<std::string> ParseTextClause(SqlReader& sql, Words words) {
    if (!sql.SkipPhrase(words)) {
        return std::nullopt;
    }
    const ExprTree text = sql.ParseExpression5(0);
    // A copy, so that refusing fields here does not change the reader's own verifier. There is no
    // row to read from at this point, so the expression may not name a column.
    TDOVUDUExprVerifier verifier = sql.Verifier();
    verifier.onVerifyField = [](TDOVUDUExprToken&) { return false; };
    verifier.VerifyExpression(*text);
    verifier.CheckStringTypes(*text);
    return Evaluator(GetLocale(0)).Evaluate(*text).bytes;
}

void ParseTextIndex(SqlReader& sql, TableOptions& options) {
    if (sql.SkipPhrase({"TEXT", "INDEX"})) {
        // Created before the columns are read, so TEXT INDEX () gives an empty list, which differs
        // from leaving the clause out.
        auto& columns = options.textIndexColumns.emplace();
        sql.ErrorIfNotSkipToken('(');
        if (!sql.CheckToken(')')) {
            do {
                columns.push_back({sql.ParseColumnName()});
            } while (sql.SkipToken(','));
        }
        sql.ErrorIfNotSkipToken(')');
    }
    options.stopWords = ParseTextClause(sql, {"STOP", "WORDS"});
    options.spaceChars = ParseTextClause(sql, {"SPACE", "CHARS"});
    options.includeChars = ParseTextClause(sql, {"INCLUDE", "CHARS"});
}

TableOptions ParseTableOptions(SqlReader& sql) {
    TableOptions options;
    ParseTextIndex(sql, options);
    options.description = ParseDescription(sql);
    options.indexPageSize = sql.ParseIntegerClause({"INDEX", "PAGE", "SIZE"});
    options.blobBlockSize = sql.ParseIntegerClause({"BLOB", "BLOCK", "SIZE"});
    options.localeId = sql.ParseLocale();
    options.password = sql.ParseEncryptedWith();
    // MAJOR and MINOR may come in either order, and either may be missing. If one is written
    // twice, the second value replaces the first.
    for (int clauses = 0; clauses < 2 && sql.SkipSymbol("USER"); ++clauses) {
        const bool major = sql.ParseOneOf({"MAJOR", "MINOR"}, "MAJOR or MINOR") == 0;
        sql.ErrorIfNotSkipSymbol("VERSION");
        (major ? options.userMajorVersion : options.userMinorVersion) = sql.ParseInteger(UINT16_MAX);
    }
    options.lastAutoInc = sql.ParseIntegerClause({"LAST", "AUTOINC"});
    return options;
}

// Tells a new name from the end of the column or the start of a following clause. A clause word
// added to the grammar after a column belongs in this list too, or REDEFINE would read it as the
// new name.
bool AtNewColumnName(const SqlReader& sql) {
    return !sql.CheckToken(';') && !sql.CheckToken(',') && !sql.CheckToken(kEndToken) &&
           !sql.CheckAnySymbol({"AT",       "DESCRIPTION", "NOT",       "NULLABLE", "PRIMARY", "UNIQUE",
                                "DEFAULT",  "MIN",         "MINIMUM",   "MAX",      "MAXIMUM", "CHARCASE",
                                "COMPRESS", "TEXT",        "STOP",      "SPACE",    "INCLUDE", "INDEX",
                                "BLOB",     "LOCALE",      "ENCRYPTED", "USER",     "LAST",    "NOBACKUP"});
}

void ParseColumnAlteration(SqlReader& sql, Alteration alteration, TableStatement& statement) {
    const bool adds = alteration == Alteration::Add;
    TDOVUDUCreateField field{.alteration = alteration};
    sql.SkipSymbol("COLUMN");
    field.conditional = adds ? sql.SkipPhrase({"IF", "NOT", "EXISTS"}) : sql.SkipPhrase({"IF", "EXISTS"});
    field.name = ParseCreateColumnExpression(sql, field, adds);
    // In REDEFINE a b INTEGER, b is no data type, so the first call stops after a; this one then
    // reads b and its type. In REDEFINE a INTEGER, the type is already taken and no name follows.
    if (alteration == Alteration::Redefine && AtNewColumnName(sql)) {
        field.newName = ParseCreateColumnExpression(sql, field, false)->fieldName;
    }
    if (alteration != Alteration::Drop) {
        // 0 stands for a position that was not given.
        field.atPos = sql.ParseIntegerClause({"AT"}).value_or(0);
        // Must follow the reading of newName, which a key on this column uses.
        ParseCreateColumnAttributes(sql, field, statement);
    }
    statement.fields.push_back(std::move(field));
}

// Consumes the word only when it is one of the three; an empty result ends the list of
// alterations.
std::optional<Alteration> ParseAlterationWord(SqlReader& sql) {
    if (sql.SkipSymbol("ADD")) {
        return Alteration::Add;
    }
    if (sql.SkipSymbol("REDEFINE")) {
        return Alteration::Redefine;
    }
    return sql.SkipSymbol("DROP") ? std::optional(Alteration::Drop) : std::nullopt;
}

}  // namespace

TableStatement ParseCreateTable(SqlReader& sql) {
    TableStatement statement;
    statement.conditional = sql.SkipPhrase({"IF", "NOT", "EXISTS"});
    statement.tableName = sql.ParseTableName();
    sql.ErrorIfNotSkipToken('(');
    // The words that start a key or a table option end the column list, so a comma may stand
    // before them: after (id INTEGER, the loop meets PRIMARY and stops.
    while (!AtPrimaryKey(sql) && !sql.CheckToken(')') &&
           !sql.CheckAnySymbol({"TEXT", "DESCRIPTION", "BLOB", "LOCALE", "ENCRYPTED", "USER"})) {
        TDOVUDUCreateField field;
        field.name = ParseCreateColumnExpression(sql, field, true);
        ParseCreateColumnAttributes(sql, field, statement);
        statement.fields.push_back(std::move(field));
        if (!sql.SkipToken(',')) {
            break;
        }
    }
    if (AtPrimaryKey(sql)) {
        statement.indexes.push_back(ParsePrimaryKey(sql, Alteration::Add));
    }
    // In CREATE TABLE the options stand inside the parentheses, while ALTER TABLE has them after
    // its last alteration.
    statement.options = ParseTableOptions(sql);
    sql.ErrorIfNotSkipToken(')');
    return statement;
}

TableStatement ParseAlterTable(SqlReader& sql) {
    TableStatement statement;
    statement.conditional = sql.SkipPhrase({"IF", "EXISTS"});
    statement.tableName = sql.ParseTableName();
    while (const auto alteration = ParseAlterationWord(sql)) {
        // A dropped key takes no UNIQUE or NOCASE, so after DROP these words are read as a column
        // name.
        if (*alteration == Alteration::Drop ? sql.CheckAnySymbol({"CONSTRAINT", "PRIMARY"}) : AtPrimaryKey(sql)) {
            statement.indexes.push_back(ParsePrimaryKey(sql, *alteration));
        } else {
            ParseColumnAlteration(sql, *alteration, statement);
        }
        if (!sql.SkipToken(',')) {
            break;
        }
    }
    statement.options = ParseTableOptions(sql);
    statement.noBackups = sql.SkipSymbol("NOBACKUP");
    return statement;
}

// The caller has already consumed secondWord. In CREATE UNIQUE NOCASE INDEX it is UNIQUE, and
// ParseIndexAttributes then finds NOCASE.
TableStatement ParseCreateIndex(SqlReader& sql, std::string_view secondWord) {
    TDOVUDUCreateIndex index{.unique = secondWord == "UNIQUE", .caseInsensitive = secondWord == "NOCASE"};
    ParseIndexAttributes(sql, index);
    // With neither attribute, secondWord was INDEX itself, so the word is not expected again.
    if (index.unique || index.caseInsensitive) {
        sql.ErrorIfNotSkipSymbol("INDEX");
    }
    TableStatement statement;
    statement.conditional = sql.SkipPhrase({"IF", "NOT", "EXISTS"});
    index.name = sql.ParseName("index name");
    sql.ErrorIfNotSkipSymbol("ON");
    statement.tableName = sql.ParseTableName();
    ParseIndexFields(sql, index);
    statement.indexes.push_back(std::move(index));
    return statement;
}

}  // namespace dovudu
