#include "engine/sql/prepare/sources.h"

#include <algorithm>
#include <iterator>

#include "engine/base/expr/tree.h"
#include "engine/base/text/strings.h"
#include "engine/sql/prepare/prepared_select.h"

namespace dovudu {
namespace {

JoinMember TableMember(TDOVUDUSourceTable& table) {
    return {.tables = TableSet().set(table.Number()), .table = &table};
}

JoinMember OuterMember(JoinGroup group) {
    JoinMember member;
    for (const JoinMember& inner : group.members) {
        member.tables |= inner.tables;
    }
    member.outer = std::make_unique<JoinGroup>(std::move(group));
    return member;
}

void MoveInto(JoinGroup& target, JoinGroup group) {
    std::ranges::move(group.members, std::back_inserter(target.members));
    std::ranges::move(group.conditions, std::back_inserter(target.conditions));
}

// The innermost group that holds the table, and the outer members that lead to it.
JoinGroup& GroupOf(JoinGroup& group, std::size_t tableNumber, std::vector<JoinMember*>& path) {
    for (JoinMember& member : group.members) {
        if (member.outer && member.tables[tableNumber]) {
            path.push_back(&member);
            return GroupOf(*member.outer, tableNumber, path);
        }
    }
    return group;
}

// An index answers a comparison only when the field stands on its left.
void PutFieldsLeft(TDOVUDUExprToken& condition) {
    if (IsLogical(condition.op)) {
        condition.ForEachChild([](ExprTree& operand) { PutFieldsLeft(*operand); });
    } else if (IsComparison(condition.op) && !ContainsFields(*condition.left) && ContainsFields(*condition.right)) {
        ReverseBinaryTokenOperator(condition);
    }
}

}  // namespace

TableSet TablesOf(const TDOVUDUExprToken& tree) {
    TableSet tables;
    if (tree.tokenType == etFIELD && tree.dataSource != nullptr) {
        tables.set(static_cast<const TDOVUDUSourceTable*>(tree.dataSource)->Number());
    }
    tree.ForEachChild([&](const ExprTree& child) { tables |= TablesOf(*child); });
    return tables;
}

Sources::Sources(Binder& binder, SourceClauses clauses, bool writable, std::optional<int> localeId)
    : hints_(clauses.hints) {
    for (SubSelect& subSelect : clauses.subSelects) {
        subSelects_.push_back(
            {PrepareSelect(binder, std::move(*subSelect.statement), true), std::move(subSelect.values)});
    }
    for (const TableReference& reference : clauses.tables) {
        tables_.push_back(std::make_unique<TDOVUDUSourceTable>(binder.Database(), reference, tables_.size(),
                                                               writable && tables_.empty()));
    }
    locale_ = &GetLocale(localeId.value_or(tables_.front()->Cursor().LocaleID()));

    JoinGroup chain;  // The tables since the last comma.
    for (const auto& table : tables_) {
        TableReference& reference = clauses.tables[table->Number()];
        if (reference.joinType == jtNone) {
            MoveInto(joins_, std::exchange(chain, {}));
            chain.members.push_back(TableMember(*table));
        } else {
            AddJoin(binder, chain, reference, *table);
        }
    }
    MoveInto(joins_, std::move(chain));
    if (clauses.where) {
        binder.VerifyCondition(*clauses.where, FieldBinder());
        AddConditions(binder, joins_, std::move(clauses.where), true);
    }
}

Sources::~Sources() = default;

TDOVUDUSourceTable* Sources::FindSourceTable(std::string_view alias) const {
    const auto found =
        std::ranges::find_if(tables_, [&](const auto& table) { return SameText(table->Alias(), alias); });
    return found == tables_.end() ? nullptr : found->get();
}

TDOVUDUSourceTable& Sources::LastOf(const TableSet& tables) const {
    const auto found =
        std::find_if(tables_.rbegin(), tables_.rend(), [&](const auto& table) { return tables[table->Number()]; });
    return found == tables_.rend() ? Master() : **found;
}

TDOVUDUVerifyFieldEvent Sources::FieldBinder() const {
    return [this](TDOVUDUExprToken& field) { return BindField(field); };
}

bool Sources::BindField(TDOVUDUExprToken& field) const {
    if (field.isSubSelect) {
        const auto subSelect = std::ranges::find(subSelects_, field.sourceObject,
                                                 [](const PreparedSubSelect& known) { return known.values.get(); });
        field.value.SetType(subSelect->query->fields.front().mergedType);
        return true;
    }
    for (const auto& table : tables_) {
        if (field.sourceAlias.empty() || SameText(field.sourceAlias, table->Alias())) {
            if (const TDOVUDUFieldDefinition* definition = table->FindField(field.fieldName)) {
                table->Bind(field, *definition);
                return true;
            }
        }
    }
    return false;
}

void Sources::AddJoin(Binder& binder, JoinGroup& chain, TableReference& reference, TDOVUDUSourceTable& target) {
    TDOVUDUExprToken& on = *reference.joinTokens;
    binder.VerifyCondition(on, FieldBinder());
    const TableSet others = TablesOf(on).reset(target.Number());
    if (others.none()) {
        binder.Verifier().GeneralError(on, "JOIN clause expression for table " + target.Alias() + " is invalid");
    }
    // The join starts from the last of the other tables that its condition names.
    const TDOVUDUSourceTable& source = LastOf(others);
    if (source.Number() > target.Number()) {
        binder.Verifier().GeneralError(
            on, "Table correlation name " + source.Alias() + " in JOIN clause expression is invalid");
    }

    JoinGroup joined;
    joined.members.push_back(TableMember(target));
    if (reference.joinType == jtRightOuter) {
        std::swap(chain, joined);
        AddConditions(binder, joined, std::move(reference.joinTokens), false);
        chain.members.push_back(OuterMember(std::move(joined)));
        return;
    }
    AddConditions(binder, joined, std::move(reference.joinTokens), false);
    // It belongs where its source is: a join from the target of an outer join is part of that outer join.
    std::vector<JoinMember*> path;
    JoinGroup& home = GroupOf(chain, source.Number(), path);
    for (JoinMember* member : path) {
        member->tables.set(target.Number());
    }
    if (reference.joinType == jtInner) {
        MoveInto(home, std::move(joined));
    } else {
        home.members.push_back(OuterMember(std::move(joined)));
    }
}

void Sources::AddConditions(Binder& binder, JoinGroup& group, ExprTree condition, bool inWhere) {
    for (ExprTree& tokens : SplitConjuncts(std::move(condition))) {
        TDOVUDUExprToken& root = *tokens;
        PutFieldsLeft(root);
        binder.TrackParameters(root, [this, &binder, &root] { binder.VerifyCondition(root, FieldBinder()); });

        Condition term{.tokens = std::move(tokens), .tables = TablesOf(root), .inWhere = inWhere};
        if (term.tables.none()) {
            term.tables = group.members.front().tables;
        }
        term.kind = Classify(term);
        group.conditions.push_back(std::move(term));
    }
}

Condition::Kind Sources::Classify(const Condition& condition) const {
    using enum Condition::Kind;
    const TDOVUDUExprToken& root = *condition.tokens;
    if (FindToken(root, [](const TDOVUDUExprToken& token) { return token.isSubSelect; }) != nullptr) {
        return Scan;
    }
    if (condition.tables.count() == 1) {
        return Table;
    }
    if (!condition.inWhere) {
        return Join;
    }
    const bool comparesTables = IsComparison(root.op) && TablesOf(*root.left).any() && TablesOf(*root.right).any() &&
                                (TablesOf(*root.left) & TablesOf(*root.right)).none();
    return comparesTables && !hints_.noWhereJoins ? Join : Scan;
}

}  // namespace dovudu
