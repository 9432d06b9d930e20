#include "kovra/procs/search/item_words.h"

#include <algorithm>

#include "engine/components/data/key_walks.h"
#include "kovra/procs/search/document_words.h"

namespace kovra {

std::optional<RecordSet> ItemsThatMayHold(Company& company, CompanyTable& items, const QStringList& words,
                                          std::span<const SearchColumn> columns) {
    // An item found through the indexes is read by itself, which costs as much as reading this many in order.
    constexpr int kRowsPerLoneRead = 8;
    DocumentWords found(company, items, [](const auto&, const auto&) {});
    std::optional<RecordSet> read = found.MayHold(words, columns);
    if (!read || read->Count() > items.RecordCount() / kRowsPerLoneRead)
        return std::nullopt;
    return read;
}

bool ItemsQuicklyTold(CompanyTable& items, const QStringList& words) {
    const std::optional<std::size_t> length = dovudu::PieceLengthOf(items);
    return length && std::ranges::all_of(words, [&](const QString& word) { return word.size() >= qsizetype(*length); });
}

}  // namespace kovra
