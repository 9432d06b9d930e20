/*
 * Chooses the order of the nested loops that read a join, and the index that each loop uses.
 * OrderJoins gives the top group to a GroupOrderer, which places one member at a time: Rank picks
 * it, and Place hands it the conditions that can now be tried, makes keys of them with AsKey and
 * lets ChooseIndex match these to an index. An outer group gets a GroupOrderer of its own, so
 * steps nest as groups do. OptimizeJoins repeats this with smaller drivers and compares the
 * optimize levels. Steps only point to conditions and tokens, so the Sources must outlive them.
 */
#include "engine/sql/plan/join_order.h"

#include <algorithm>
#include <utility>

#include "engine/sql/rows/row.h"

namespace dovudu {
namespace {

std::optional<JoinKey> AsKey(const Condition& condition, const TableSet& target) {
    TDOVUDUExprToken& root = *condition.tokens;
    if (condition.kind != Condition::Kind::Join || !root.IsBinary(eoEQ) ||
        !HashAlike(root.left->value, root.right->value)) {
        return std::nullopt;
    }
    // Either side may be the target, but it must name the looked-up table alone, and the source
    // must not name it at all. For target S, `O.ID = S.ID` gives a key with the sides turned
    // round; `S.ID = S.N + O.N` gives none.
    for (const JoinKey key : {JoinKey{root.left.get(), root.right.get()}, JoinKey{root.right.get(), root.left.get()}}) {
        if (TablesOf(*key.target) == target && (TablesOf(*key.source) & target).none()) {
            return key;
        }
    }
    return std::nullopt;
}

// The tables outside an outer group that its conditions name.
TableSet TablesNeededBy(const JoinMember& member) {
    // Stays empty for a plain table. A group of B and C with the condition `B.X = A.X` needs A,
    // since its own tables are taken out at the end.
    TableSet needed;
    if (member.outer) {
        for (const Condition& condition : member.outer->conditions) {
            needed |= condition.tables;
        }
        for (const JoinMember& inner : member.outer->members) {
            needed |= TablesNeededBy(inner);
        }
    }
    return needed & ~member.tables;
}

// Moves the keys that give an index's leading fields to the front, in its order, and counts them.
std::size_t ArrangeKeys(std::vector<JoinKey>& keys, const TDOVUDUIndexDefinition& index, bool sameLocale) {
    // For an index on A, B, C and keys on B, A, D the keys become A, B, D and the count is 2: the
    // first field without a key ends the match. Text fields count only when the locale is the same
    // and the index is case-sensitive.
    std::size_t count = 0;
    for (; std::cmp_less(count, index.keyFieldCount); ++count) {
        const auto key = std::find_if(keys.begin() + count, keys.end(), [&](const JoinKey& candidate) {
            const TDOVUDUExprToken& target = *candidate.target;
            return target.tokenType == etFIELD && target.fieldNumber > 0 &&
                   target.fieldNumber == index.keyFields[count] &&
                   (!target.value.IsText() || (sameLocale && !index.keyCaseInsensitive));
        });
        if (key == keys.end()) {
            break;
        }
        std::swap(keys[count], *key);
    }
    return count;
}

void ChooseIndex(JoinStep& step, const TDOVUDULocale& locale) {
    const TDOVUDUCursor& cursor = step.table->Cursor();
    // Positions run up to and including IndexCount(). Each index arranges a copy, so one that
    // loses does not disturb the keys of the best so far. On a tie the lower position stays, and
    // without a match `indexPos` stays empty.
    for (int indexPos = 0; indexPos <= cursor.IndexCount(); ++indexPos) {
        std::vector<JoinKey> keys = step.keys;
        const std::size_t count =
            ArrangeKeys(keys, cursor.GetIndexDefinition(indexPos), cursor.LocaleID() == locale.ID());
        if (count > step.indexedKeys) {
            step.keys = std::move(keys);
            step.indexPos = indexPos;
            step.indexedKeys = count;
        }
    }
}

// Puts the members of one group in order, one after the other.
class GroupOrderer {
public:
    GroupOrderer(const JoinGroup& group, const TableSet& outside, const TDOVUDULocale& locale, bool keepDeclaredOrder)
        : read_(outside), locale_(locale), keepDeclaredOrder_(keepDeclaredOrder) {
        for (const JoinMember& member : group.members) {
            members_.push_back(&member);
        }
        for (const Condition& condition : group.conditions) {
            if (!IsOwnTableCondition(group, condition)) {
                conditions_.push_back(&condition);
            }
        }
    }

    JoinSteps Order(const TDOVUDUSourceTable* driver) && {
        // The driver must be a direct member of this group, as the search result is used
        // unchecked.
        if (driver != nullptr) {
            Place(**std::ranges::find(members_, driver, &JoinMember::table));
        }
        while (!members_.empty()) {
            // The first of equal ranks wins, so ties follow the declared order.
            Place(**std::ranges::min_element(members_, {}, [this](const JoinMember* member) { return Rank(*member); }));
        }
        return std::move(steps_);
    }

private:
    // The order of the values is the order of preference; Rank compares them with std::min and as
    // the first half of a pair.
    enum class Fit { Keyed, Tied, Outer, Unrelated, TooEarly };

    // The lowest goes next. Only tables that nothing ties to the others go by their size.
    std::pair<Fit, int> Rank(const JoinMember& member) const {
        if (!Within(TablesNeededBy(member), read_)) {
            return {Fit::TooEarly, 0};
        }
        if (keepDeclaredOrder_ || member.outer) {
            return {Fit::Outer, 0};
        }
        Fit fit = Fit::Unrelated;
        for (const Condition* condition : conditions_) {
            // The condition must link the member to a table already read and need nothing further.
            // With only A read, `A.X + B.X = C.X` does not yet tie B.
            if ((condition->tables & member.tables).any() && (condition->tables & read_).any() &&
                Within(condition->tables, read_ | member.tables)) {
                fit = std::min(fit, AsKey(*condition, member.tables) ? Fit::Keyed : Fit::Tied);
            }
        }
        return {fit, fit == Fit::Unrelated ? member.table->Cursor().RecordCount() : 0};
    }

    void Place(const JoinMember& member) {
        JoinStep step{.table = member.table};
        if (member.outer) {
            // Must run before `read_` takes in the group's tables, or the conditions inside would
            // seem ready at its first step.
            step.outer = GroupOrderer(*member.outer, read_, locale_, keepDeclaredOrder_).Order(nullptr);
        }
        read_ |= member.tables;
        std::erase(members_, &member);

        // Ready conditions gather at the tail in their written order and leave the list, so each
        // is tried at one step only, the first that has its tables.
        const auto ready = std::ranges::stable_partition(
            conditions_, [this](const Condition* condition) { return !Within(condition->tables, read_); });
        step.conditions.assign(ready.begin(), ready.end());
        conditions_.erase(ready.begin(), ready.end());

        if (step.table != nullptr) {
            for (const Condition* condition : step.conditions) {
                if (const auto key = AsKey(*condition, member.tables)) {
                    step.keys.push_back(*key);
                }
            }
            ChooseIndex(step, locale_);
        }
        steps_.push_back(std::move(step));
    }

    std::vector<const JoinMember*> members_;    // Not placed yet.
    std::vector<const Condition*> conditions_;  // Likewise.
    // Includes the tables outside the group that were read before it.
    TableSet read_;
    const TDOVUDULocale& locale_;
    bool keepDeclaredOrder_;
    JoinSteps steps_;
};

}  // namespace

JoinSteps OrderJoins(const Sources& sources, const TDOVUDUSourceTable& driver, bool keepDeclaredOrder) {
    return GroupOrderer(sources.Joins(), {}, sources.Locale(), keepDeclaredOrder).Order(&driver);
}

std::optional<TDOVUDUOptimizeLevel> JoinOptimizeLevel(const JoinStep& step) {
    const auto count = std::ranges::count(step.conditions, Condition::Kind::Join, &Condition::kind);
    if (count == 0) {
        return std::nullopt;
    }
    // Three join conditions of which the index answers two give olPartial.
    return !step.indexPos ? olNone : std::cmp_equal(count, step.indexedKeys) ? olFull : olPartial;
}

std::optional<TDOVUDUOptimizeLevel> CalculateJoinOptimizeLevels(const JoinSteps& steps) {
    std::optional<TDOVUDUOptimizeLevel> combined;
    for (const JoinStep& step : steps) {
        for (const auto level : {JoinOptimizeLevel(step), CalculateJoinOptimizeLevels(step.outer)}) {
            if (level) {
                // Levels that differ combine to olPartial, and it stays so whatever follows. Steps
                // without a level do not count.
                combined = combined.value_or(*level) == *level ? *level : olPartial;
            }
        }
    }
    return combined;
}

std::optional<JoinSteps> OptimizeJoins(const Sources& sources, const JoinSteps& present, int fewerThan) {
    std::vector<std::pair<int, const TDOVUDUSourceTable*>> candidates;
    for (const JoinMember& member : sources.Joins().members) {
        if (member.table != nullptr && member.table->Cursor().RecordCount() < fewerThan) {
            candidates.emplace_back(member.table->Cursor().RecordCount(), member.table);
        }
    }
    std::ranges::stable_sort(candidates, {}, &decltype(candidates)::value_type::first);
    for (const auto& [count, table] : candidates) {
        JoinSteps steps = OrderJoins(sources, *table, false);
        // An equal level is enough. An empty level ranks below any other, so if the present order
        // has none, the smallest candidate is taken.
        if (CalculateJoinOptimizeLevels(steps) >= CalculateJoinOptimizeLevels(present)) {
            return steps;
        }
    }
    return std::nullopt;
}

bool IsOwnTableCondition(const JoinGroup& group, const Condition& condition) {
    return condition.kind == Condition::Kind::Table &&
           std::ranges::any_of(group.members, [&](const JoinMember& member) {
               // A table inside an outer group does not match, even when it is alone there, so a
               // condition on it waits for the group's step.
               return member.table != nullptr && member.tables == condition.tables;
           });
}

}  // namespace dovudu
