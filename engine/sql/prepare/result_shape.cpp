/*
 * Decides how the rows of a bound SELECT are obtained: straight from the master table, by a
 * shortcut for a single aggregate, or by an ordinary read with or without an index order.
 * ChooseResultShape compares the requested order with the keys of the master table's indexes and
 * stores its findings in the PreparedSelect. It expects grouping, merged queries and ORDER BY to
 * be in place. A query that is left without an order gets one from the primary key.
 */
#include "engine/sql/prepare/result_shape.h"

#include <algorithm>
#include <array>

namespace dovudu {
namespace {

bool ShowsMasterField(const PreparedSelect& select, const TDOVUDUResultField& column, int fieldNum) {
    return column.IsPlain() && column.table == &select.sources.Master() && column.field->fieldNum == fieldNum;
}

// An index orders strings by its table's locale, which a LOCALE clause may overrule.
bool CanUseIndexOrder(const PreparedSelect& select) {
    return select.sources.Master().Cursor().LocaleID() == select.sources.Locale().ID();
}

// The sort columns must be the first key parts, in the same sequence and directions. With an index
// on City, Name, ORDER BY City passes and ORDER BY Name fails. Case sensitivity has to agree for
// strings only. An empty order passes with any index.
bool IndexGivesOrder(const PreparedSelect& select, const TDOVUDUIndexDefinition& index) {
    const auto& columns = select.order.columns;
    if (std::cmp_less(index.keyFieldCount, columns.size())) {
        return false;
    }
    for (std::size_t part = 0; part < columns.size(); ++part) {
        const TDOVUDUResultField& column = select.fields[columns[part].column];
        if (!ShowsMasterField(select, column, index.keyFields[part]) ||
            index.keyDescendingFields[part] != columns[part].descending ||
            (column.type.dataType == DataType::String && index.keyCaseInsensitive != select.order.caseInsensitive)) {
            return false;
        }
    }
    return true;
}

std::optional<int> CheckForLiveOrderBy(const PreparedSelect& select) {
    const TDOVUDUCursor& cursor = select.sources.Master().Cursor();
    // The bound is inclusive, as the count itself is still a valid position. The first index that
    // fits wins.
    for (int indexPos = 0; CanUseIndexOrder(select) && indexPos <= cursor.IndexCount(); ++indexPos) {
        if (IndexGivesOrder(select, cursor.GetIndexDefinition(indexPos))) {
            return indexPos;
        }
    }
    return std::nullopt;
}

bool ReadsOneTableDirectly(const PreparedSelect& select) {
    return !select.sources.Joined() && select.sources.SubSelects().empty();
}

bool CanReturnLiveResult(const PreparedSelect& select) {
    const auto needsStoring = [&](const TDOVUDUResultField& column) {
        return !column.IsPlain() && (column.IsBlob() || select.subSelectType == stSubSelect);
    };
    return ReadsOneTableDirectly(select) && !select.topRows && std::ranges::none_of(select.fields, needsStoring);
}

void CheckForSimpleFunction(PreparedSelect& select) {
    // Hidden columns count here, so MIN(a) + 1, which has two columns, does not qualify.
    if (!ReadsOneTableDirectly(select) || select.fields.size() != 1) {
        return;
    }
    const TDOVUDUResultField& column = select.fields.front();
    if (column.calculation == rcCount) {
        // COUNT(*) qualifies, but COUNT of a field does not.
        select.simpleFunction = column.tokens->Argument(0).IsAllFields();
    } else if ((column.calculation == rcMin || column.calculation == rcMax) && column.field != nullptr) {
        const auto indexPos = column.table->Cursor().IndexAvailableForFields(std::array{column.field->fieldNum}, false);
        select.simpleFunction = indexPos && CanUseIndexOrder(select);
        select.simpleFunctionIndexPos = indexPos.value_or(0);
    }
}

void OrderByPrimaryKey(PreparedSelect& select) {
    const TDOVUDUIndexDefinition& primary = select.sources.Master().Cursor().GetIndexDefinition(kPrimaryIndexPos);
    const auto visible = select.fields.Visible();
    // Key parts that the result does not show are skipped: of a key A, B, C with only B and C
    // shown, the order becomes B, C. If none is shown, the order stays empty.
    for (int part = 0; part < primary.keyFieldCount; ++part) {
        const auto shown = std::ranges::find_if(
            visible, [&](const auto& column) { return ShowsMasterField(select, column, primary.keyFields[part]); });
        if (shown != visible.end()) {
            select.order.columns.push_back(
                {static_cast<std::size_t>(shown - visible.begin()), primary.keyDescendingFields[part]});
        }
    }
}

}  // namespace

void ChooseResultShape(PreparedSelect& select, bool wantLive) {
    if (select.shape == ResultShape::SingleRow) {
        CheckForSimpleFunction(select);
    }
    if (select.shape == ResultShape::Plain && select.mergeQueries.empty()) {
        // Without ORDER BY, the primary index is found.
        const std::optional<int> indexPos = CheckForLiveOrderBy(select);
        // Live rows stay in their table and are not sorted, so an ORDER BY needs an index that
        // gives its order.
        select.live = wantLive && CanReturnLiveResult(select) && (indexPos || !select.hasOrderBy);
        if (select.live) {
            select.orderByIndexPos = indexPos.value_or(kPrimaryIndexPos);
        } else if (select.topRows && select.hasOrderBy) {
            select.orderByIndexPos = indexPos;
        }
        select.masterKeyGivesOrder =
            select.hasOrderBy && CanUseIndexOrder(select) &&
            IndexGivesOrder(select, select.sources.Master().Cursor().GetIndexDefinition(kPrimaryIndexPos));
    }
    // Comes last, so that the tests above see just the order that was asked for.
    if (select.order.columns.empty()) {
        OrderByPrimaryKey(select);
    }
}

}  // namespace dovudu
