/*
 * Turns the column list of a SELECT into ResultFields: bound, typed, uniquely named, and with its
 * aggregate calls set apart. Build makes two passes. The first expands each "*" and adds the
 * visible columns; the second takes the aggregate calls out of larger expressions, appends them as
 * hidden columns and leaves numbered field nodes in their place. Both passes go through Add, which
 * checks the column limit and the type. Later steps find columns by name with FindResultField and
 * point to them with ReferenceTo.
 */
#include "engine/sql/prepare/result_fields.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <set>

#include "engine/base/expr/tree.h"
#include "engine/base/text/strings.h"

namespace dovudu {
namespace {

struct Aggregate {
    TDOVUDUExprOperator op;
    TDOVUDUResultCalculation calculation;
    std::string_view namePrefix;
};

constexpr std::array<Aggregate, 8> kAggregates{{
    {eoSUM, rcSum, "Sum Of "},
    {eoRUNSUM, rcRunSum, "Running Sum Of "},
    {eoMIN, rcMin, "Min Of "},
    {eoMAX, rcMax, "Max Of "},
    {eoAVG, rcAvg, "Average Of "},
    {eoSTDDEV, rcStdDev, "StdDev Of "},
    {eoCOUNT, rcCount, "Count Of "},
    {eoLIST, rcList, "List Of "},
}};

// Needs a call for which IsAggregate holds, as the search result is dereferenced untested. An
// operator that IsAggregate accepts must therefore have a row in kAggregates.
const Aggregate& AggregateOf(const TDOVUDUExprToken& call) {
    return *std::ranges::find(kAggregates, call.op, &Aggregate::op);
}

std::string_view LastCharacters(std::string_view text, std::size_t count) {
    return text.substr(text.size() - std::min(count, text.size()));
}

// A name that is too long loses its end here, so the aggregate prefix stays; GetUniqueResultName,
// in contrast, keeps the end of a name.
std::string DefaultName(const TDOVUDUExprToken& column) {
    if (!IsAggregate(column.op)) {
        return column.tokenType == etFIELD ? column.fieldName : "Expression";
    }
    const TDOVUDUExprToken& argument = column.Argument(0);
    if (argument.tokenType != etFIELD && column.op == eoLIST) {
        return "List of Expr";
    }
    return fmt::format("{}{}", AggregateOf(column).namePrefix,
                       argument.tokenType == etFIELD ? argument.fieldName : "Expr")
        .substr(0, kMaxNameLength);
}

// The name gives way to the suffix: with "_12" only its last kMaxNameLength - 3 characters stay,
// so the whole keeps within the limit.
std::string AppendUniqueFieldID(std::string_view name, int value) {
    const std::string suffix = fmt::format("_{}", value);
    return std::string(LastCharacters(name, kMaxNameLength - suffix.size())) + suffix;
}

class ResultFieldBuilder {
public:
    ResultFieldBuilder(Binder& binder, const Sources& sources) : binder_(binder), sources_(sources) {}

    // Callable on an rvalue only, because it moves fields_ out and leaves the builder spent.
    ResultFields Build(std::vector<SelectColumn> columns) && {
        for (SelectColumn& column : columns) {
            if (column.tokens->IsAllFields()) {
                AddAllResultFields(column);
            } else {
                AddColumn(std::move(column));
            }
        }
        // Fixed before the second pass, which appends hidden columns behind this point and must
        // not walk over them.
        fields_.visibleCount = fields_.size();
        for (std::size_t column = 0; column < fields_.visibleCount; ++column) {
            if (fields_[column].isAggregateExpression) {
                // CreateAggregateResultFields appends to fields_, which may relocate the elements,
                // so the tokens are worked on outside the vector and put back by position.
                ExprTree tokens = std::move(fields_[column].tokens);
                CreateAggregateResultFields(tokens);
                fields_[column].tokens = std::move(tokens);
            }
        }
        return std::move(fields_);
    }

private:
    // The table that qualifies a "*"; null when there is no qualifier.
    TDOVUDUSourceTable* QualifierOf(const TDOVUDUExprToken& star) const {
        TDOVUDUSourceTable* table = sources_.FindSourceTable(star.sourceAlias);
        if (table == nullptr && !star.sourceAlias.empty()) {
            binder_.UnknownColumn(star);
        }
        return table;
    }

    void AddAllResultFields(const SelectColumn& star) {
        if (star.resultName) {
            binder_.Verifier().GeneralError(*star.resultName,
                                            "Invalid use of column correlation name " + star.resultName->fieldName);
        }
        const TDOVUDUSourceTable* only = QualifierOf(*star.tokens);
        for (const auto& table : sources_.Tables()) {
            for (const TDOVUDUFieldDefinition& field : table->Fields()) {
                if (!field.hidden && (only == nullptr || only == table.get())) {
                    // The copy keeps the place of the "*" for error messages. For two tables with
                    // the fields ID, Name and ID, the result names are ID, Name and ID_1.
                    ExprTree token = CopyToken(*star.tokens);
                    token->literal = token->fieldName = field.fieldName;
                    table->Bind(*token, field);
                    Add(std::move(token), field.fieldName).resultName = GetUniqueResultName(field.fieldName);
                }
            }
        }
    }

    void AddColumn(SelectColumn column) {
        // Binding comes first, because Add takes the column's type from the bound tokens.
        binder_.VerifyValue(*column.tokens, sources_.FieldBinder());
        const std::string name = column.resultName ? column.resultName->fieldName : DefaultName(*column.tokens);
        Add(std::move(column.tokens), column.literal).resultName = GetUniqueResultName(name);
    }

    // Moves the aggregate calls of an expression into hidden columns.
    void CreateAggregateResultFields(ExprTree& tree) {
        if (tree->tokenType == etFIELD) {
            binder_.Verifier().GeneralError(*tree, "Invalid use of non-aggregated column in expression");
        }
        if (IsAggregate(tree->op)) {
            // Has to be built while the tree still owns the call.
            const std::string literal = BuildExpressionLiteral(*tree);
            const TDOVUDUExprToken& call = *Add(std::move(tree), literal).tokens;
            tree = fields_.ReferenceTo(fields_.size() - 1, call);
        } else {
            tree->ForEachChild([this](ExprTree& child) { CreateAggregateResultFields(child); });
        }
    }

    // Hidden columns count towards the limit too. The returned reference holds only until the next
    // Add, which may relocate the elements.
    TDOVUDUResultField& Add(ExprTree tokens, std::string_view literal) {
        CheckColumnCount(binder_, fields_.size() + 1, *tokens, "");
        const ValueType type = ColumnType(*tokens, literal);
        TDOVUDUResultField result{.type = type, .mergedType = type};
        const TDOVUDUExprToken* shown = tokens.get();
        if (IsAggregate(tokens->op)) {
            SetupAggregateResultField(result, *tokens);
            // An aggregate is traced to the field that it works on: SUM(Total) gets the field
            // Total, whereas COUNT(*) gets none.
            shown = &tokens->Argument(0);
        } else {
            result.isAggregateExpression = ContainsAggregates(*tokens);
        }
        if (shown->tokenType == etFIELD && !shown->IsAllFields()) {
            result.table = static_cast<TDOVUDUSourceTable*>(shown->dataSource);
            result.field = &result.table->Field(shown->fieldNumber);
        }
        result.tokens = std::move(tokens);
        return fields_.emplace_back(std::move(result));
    }

    void SetupAggregateResultField(TDOVUDUResultField& result, const TDOVUDUExprToken& call) const {
        if (ContainsAggregates(call.Argument(0))) {
            binder_.Verifier().GeneralError(call, "Invalid nesting of aggregate functions");
        }
        if (call.Argument(0).IsAllFields()) {
            // Called for its check alone: COUNT(x.*) fails when no source is known as x.
            QualifierOf(call.Argument(0));
        }
        result.calculation = AggregateOf(call).calculation;
        result.argumentType = call.Argument(0).value.Type();
        result.listSeparator = ",";
        // The separator is evaluated once, here, so it cannot depend on a field of the rows.
        if (call.arguments.size() > 1) {
            if (const TDOVUDUExprToken* field = GetFieldToken(call.Argument(1))) {
                binder_.Verifier().ExpectedTokenTypesError(*field, {etCONST});
            }
            result.listSeparator = Evaluator(sources_.Locale()).Evaluate(call.Argument(1)).bytes;
        }
    }

    // String sizes of 0, 1 or 600 become 513, while 300 stays. Byte types are treated more
    // strictly: 600 raises an error, and 0 becomes 512.
    ValueType ColumnType(const TDOVUDUExprToken& column, std::string_view literal) const {
        ValueType type = column.value.Type();
        if (type.dataType == DataType::Unknown) {
            binder_.Verifier().GeneralError(column, "Invalid column expression");
        } else if (type.dataType == DataType::String && (type.dataSize <= 1 || type.dataSize > kMaxFieldSize)) {
            type.dataSize = kMaxFieldSize + 1;
        } else if (IsBytesType(type.dataType) && type.dataSize > kMaxFieldSize) {
            binder_.Verifier().GeneralError(
                column,
                fmt::format("Maximum field size ({}) exceeded for column expression {}", kMaxFieldSize, literal));
        } else if (IsBytesType(type.dataType) && type.dataSize == 0) {
            type.dataSize = kMaxFieldSize;
        }
        return type;
    }

    // Upper case is used for the comparison only. Each try starts from the base again, so a second
    // and a third Name become Name_1 and Name_2.
    std::string GetUniqueResultName(std::string_view wanted) {
        const std::string_view base = LastCharacters(wanted, kMaxNameLength);
        std::string name(base);
        for (int suffix = 1; !takenNames_.insert(UpperCase(name)).second; ++suffix) {
            name = AppendUniqueFieldID(base, suffix);
        }
        return name;
    }

    Binder& binder_;
    const Sources& sources_;
    ResultFields fields_;
    // Taken from the start, so a column called RecordID is renamed to RecordID_1.
    std::set<std::string> takenNames_{"RECORDID", "RECORDHASH"};
};

}  // namespace

std::optional<std::size_t> ResultFields::FindResultField(const TDOVUDUExprToken& name, bool allowCalculations) const {
    const auto hasField = [&](const TDOVUDUResultField& column) {
        return column.field != nullptr && SameText(column.field->fieldName, name.fieldName) &&
               (name.sourceAlias.empty() || SameText(column.table->Alias(), name.sourceAlias));
    };
    const auto visible = Visible();
    // The first match from the left wins. SELECT Name AS N is found by Name and by N, but a
    // qualified name can match only a field, never a result name.
    auto found = std::ranges::find_if(visible, [&](const TDOVUDUResultField& column) {
        return (column.IsPlain() && hasField(column)) ||
               (name.sourceAlias.empty() && SameText(column.resultName, name.fieldName));
    });
    // A pass of its own, so that a plain column or a result name anywhere in the list goes before
    // an aggregate: Total means SUM(Total) only when nothing else fits.
    if (found == visible.end() && allowCalculations) {
        found = std::ranges::find_if(visible, hasField);
    }
    return found == visible.end() ? std::nullopt : std::optional<std::size_t>(found - visible.begin());
}

ExprTree ResultFields::ReferenceTo(std::size_t column, const TDOVUDUExprToken& original) const {
    auto reference = std::make_unique<TDOVUDUExprToken>();
    reference->tokenType = etFIELD;
    // Counts from 1, since 0 marks an unresolved name in HAVING.
    reference->fieldNumber = static_cast<int>(column) + 1;
    reference->value.SetType((*this)[column].type);
    reference->literal = BuildExpressionLiteral(original);
    reference->line = original.line;
    reference->column = original.column;
    return reference;
}

ResultFields VerifyResultFields(Binder& binder, const Sources& sources, std::vector<SelectColumn> columns) {
    return ResultFieldBuilder(binder, sources).Build(std::move(columns));
}

void CheckColumnCount(const Binder& binder, std::size_t count, const TDOVUDUExprToken& last, std::string_view kind) {
    if (count > kMaxFields) {
        binder.Verifier().GeneralError(last,
                                       fmt::format("Maximum number of {}columns ({}) exceeded", kind, kMaxFields));
    }
}

}  // namespace dovudu
