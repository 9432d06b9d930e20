#pragma once

// Which items of a list may hold the words of a search, as the keys of the indexes of their texts tell, without
// reading the items.

#include <QStringList>
#include <optional>
#include <span>

#include "kovra/procs/company/datasets.h"
#include "kovra/procs/search/record_set.h"
#include "kovra/procs/search/search_column.h"

namespace kovra {

class Company;

// The items that may hold every word in one of the columns. None when a word may stand in a column of no index, or
// when so many items may hold them that reading each by itself would cost more than reading them all in order.
std::optional<RecordSet> ItemsThatMayHold(Company& company, CompanyTable& items, const QStringList& words,
                                          std::span<const SearchColumn> columns);

// Whether ItemsThatMayHold costs no more than reading a few items: where the pieces of the items' texts tell at once
// which items may hold each word, a word of a piece's length or more. Any other word is looked for in every key of the
// indexes of their texts, which costs as much as reading some items. Only a table of this workstation's is so told.
bool ItemsQuicklyTold(CompanyTable& items, const QStringList& words);

}  // namespace kovra
