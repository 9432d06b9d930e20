/*
 * Prepares a statement that changes a table: it opens the sources, checks the user's right to the
 * target, and pairs each column to be written with its value. The columns are bound before any
 * value is checked, since a value must suit its column and a bare parameter takes its type from
 * there. Values from a query are only checked here, while written values are kept and checked
 * again at each execution.
 */
#include "engine/sql/prepare/prepared_change.h"

#include <algorithm>

#include "engine/base/expr/tree.h"

namespace dovudu {
namespace {

// The target of an INSERT is not read, so its values cannot name fields.
bool BindNoField(TDOVUDUExprToken&) {
    return false;
}

void CheckTargetIsPreserved(const Binder& binder, const SourceClauses& clauses) {
    // Only the tables joined to the target are looked at; the first one without a join type ends
    // the search. A right outer join would give rows that have no target row to change.
    for (auto table = clauses.tables.begin() + 1; table != clauses.tables.end() && table->joinType != jtNone; ++table) {
        if (table->joinType == jtRightOuter) {
            const TableReference& target = clauses.tables.front();
            binder.Verifier().errors.Raise(
                BareTableName(target.name) + " table cannot be the target of a RIGHT OUTER JOIN", target.position);
        }
    }
}

// Lets the check run inside the constructor's initializer list, before the sources are moved away.
SourceClauses TakeSources(const Binder& binder, ChangeStatement& statement) {
    CheckTargetIsPreserved(binder, statement.sources);
    return std::move(statement.sources);
}

std::vector<ExprTree> AllUpdateFields(const TDOVUDUSourceTable& target, TextPosition position) {
    std::vector<ExprTree> columns;
    for (const TDOVUDUFieldDefinition& field : target.Fields()) {
        if (!field.hidden) {
            // The tokens look as if the columns had been written out, so they pass through the
            // same checks. They all get the position of the missing list, where errors will point.
            TDOVUDUExprToken& column = *columns.emplace_back(std::make_unique<TDOVUDUExprToken>());
            column.tokenType = etFIELD;
            column.literal = column.fieldName = field.fieldName;
            column.line = position.line;
            column.column = position.column;
        }
    }
    return columns;
}

void VerifyUpdateFields(Binder& binder, PreparedChange& change, std::vector<ExprTree> columns, std::size_t valueCount) {
    for (ExprTree& column : columns) {
        binder.VerifyValue(*column, change.sources.FieldBinder());
        if (column->dataSource != nullptr && column->dataSource != &change.Target()) {
            binder.Verifier().GeneralError(*column,
                                           "Only columns from the table being updated can be assigned a value");
        }
        // Numbers from 1 up are the table's fields; no other can be assigned.
        if (column->fieldNumber <= 0) {
            binder.UnknownColumn(*column);
        }
        // The braces fix the order from left to right, so the field number is read before the
        // column is moved away.
        change.assignments.push_back({&change.Target().Field(column->fieldNumber), std::move(column)});
    }
    if (const std::size_t count = change.assignments.size(); count != valueCount) {
        // For 3 columns and 2 values this is index 2, the first column without a value; for 3
        // columns and 5 values it is the last column.
        binder.Verifier().GeneralError(*change.assignments[std::min(valueCount, count - 1)].column,
                                       "The number of columns must match match the number of values");
    }
}

void CheckAssignable(const Binder& binder, const TDOVUDUExprToken& column, TDOVUDUExprToken& value) {
    // The null has the column's type, which is how the parameter learns it. Once execution has
    // begun this must not happen, as the parameter then holds a real value.
    if (value.IsParameter() && binder.InfersParameterTypes()) {
        value.value = NullValue(column.value);
    }
    binder.Verifier().VerifyDateTimeLiteral(column.value, value);
    binder.Verifier().CheckArgumentTypes(column, value);
}

void VerifyUpdateValue(Binder& binder, const PreparedChange& change, const Assignment& assignment) {
    binder.VerifyValue(*assignment.value, change.type == INSERT_STATEMENT ? BindNoField : change.sources.FieldBinder());
    CheckAssignable(binder, *assignment.column, *assignment.value);
}

}  // namespace

PreparedChange::PreparedChange(Binder& binder, StatementType type, ChangeStatement statement)
    : type(type), sources(binder, TakeSources(binder, statement), true), commit(statement.commit) {
    Target().Location().CheckRight(*RequiredRight(type));
    if (statement.select) {
        select = PrepareSelect(binder, std::move(*statement.select), true, &Target().Location());
    }
    // An INSERT without a column list writes to the visible fields in their order in the table.
    if (type == INSERT_STATEMENT && statement.columns.empty()) {
        statement.columns = AllUpdateFields(Target(), statement.columnsPosition);
    }
    VerifyUpdateFields(binder, *this, std::move(statement.columns),
                       select ? select->fields.visibleCount : statement.values.size());

    // The list must not grow from here on, nor this object move: the checks kept by the binder
    // refer to its elements and to this object.
    for (std::size_t index = 0; index < assignments.size(); ++index) {
        Assignment& assignment = assignments[index];
        if (select) {
            // The check may change the value it is given, so it works on a copy and the query's
            // own column stays as it is.
            const ExprTree source = CopyExpressionTokens(*select->fields[index].tokens);
            assignment.literal = BuildExpressionLiteral(*source);
            CheckAssignable(binder, *assignment.column, *source);
        } else {
            assignment.value = std::move(statement.values[index].tokens);
            assignment.literal = std::move(statement.values[index].literal);
            const auto verify = [this, &binder, &assignment] { VerifyUpdateValue(binder, *this, assignment); };
            verify();
            // Tracked after the first check, so that the type taken from the column is the one
            // recorded.
            binder.TrackParameters(*assignment.value, verify);
        }
    }
}

}  // namespace dovudu
