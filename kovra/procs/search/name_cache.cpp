/*
 * Serves names by id from memory, going to a table only for an id not yet known. Such an id passes
 * from a Slot or HasRow to Names::Of, which looks up its row or, after enough lookups, has
 * ReadWhole go through the table; both store through Keep. The columns of a table must all be
 * added before its first row is kept, since byId is laid out by their number.
 */
#include "kovra/procs/search/name_cache.h"

#include <algorithm>

#include "kovra/procs/company.h"

namespace kovra {

using platform::Value;

NameCache::Slot NameCache::Add(const TableColumn<QString>& name) {
    Names& names = names_[&name.Table()];
    names.columns.push_back(&name);
    return {company_, names, names.columns.size() - 1};
}

void NameCache::ForEachKnown(const TableColumn<QString>& name,
                             const std::function<void(int id, const Value& name)>& visit) const {
    const auto names = names_.find(&name.Table());
    if (names == names_.end())
        return;
    const auto& columns = names->second.columns;
    if (const auto slot = std::ranges::find(columns, &name); slot != columns.end())
        names->second.ForEachKnown(std::size_t(slot - columns.begin()), visit);
}

void NameCache::Forget() {
    for (auto& [table, names] : names_)
        names.Forget();
}

void NameCache::Names::ForEachKnown(std::size_t slot,
                                    const std::function<void(int id, const Value& name)>& visit) const {
    for (int id = 0; id < std::ssize(byIdKnown); ++id) {
        if (byIdKnown[id])
            visit(id, byId[std::size_t(id) * columns.size() + slot]);
    }
    for (const auto& [id, values] : others)
        visit(id, values[slot]);
}

// The columns and the open table stay, so the slots already given out go on working.
void NameCache::Names::Forget() {
    byId.clear();
    byIdKnown.clear();
    others.clear();
    held = lookups = 0;
    nextWholeRead = kFirstWholeRead;
}

const Value* NameCache::Names::Keep(int id, std::vector<Value> values) {
    ++held;
    // The first row kept may have an id below 16 * (1 + 64) = 1040 to go into byId; a larger one
    // goes into others and stays there, even when the limit grows past it.
    if (id >= 0 && (id < std::ssize(byIdKnown) || id < kIdsPerName * (held + kFirstWholeRead))) {
        if (id >= std::ssize(byIdKnown)) {
            // Growing may move the values, so a reference got from Slot::Of must not be held while
            // another id is looked up.
            byIdKnown.resize(id + 1);
            byId.resize(byIdKnown.size() * columns.size());
        }
        byIdKnown[id] = true;
        std::ranges::move(values, byId.begin() + std::size_t(id) * columns.size());
        return &byId[std::size_t(id) * columns.size()];
    }
    return (others[id] = std::move(values)).data();
}

const Value* NameCache::Names::Of(Company& company, int id) {
    if (const Value* known = Known(id))
        return known;
    if (++lookups == nextWholeRead)
        ReadWhole(company);
    if (const Value* known = Known(id))
        return known;
    if (!table) {
        table = std::make_unique<CompanyTable>(company, columns.front()->Table());
        table->Open();
    }
    // An id without a row is kept too, as nulls, so that it is not looked up again.
    return Keep(id, NamesIn(*table, table->FindKey(id)));
}

std::vector<Value> NameCache::Names::NamesIn(const platform::Dataset& row, bool found) const {
    std::vector<Value> values;
    for (const TableColumn<QString>* column : columns)
        values.push_back(found ? Value(row.Get(*column)) : Value());
    return values;
}

void NameCache::Names::ReadWhole(Company& company) {
    const TableSchema& schema = columns.front()->Table();
    Records all = company.All(schema);
    // nextWholeRead stays at the present count of lookups, which only grows, so no other whole
    // read is tried before Forget.
    if (!all)
        return;
    // At 64 lookups a table of up to 1024 rows is read; one of 5000 is put off to 128, 256 and
    // then 512, where the limit is 8192.
    if (all.Count() > lookups * kRowsPerLookup) {
        nextWholeRead = lookups * 2;
        return;
    }
    // In the order of the primary index, so that an id takes its first row, as a lookup does.
    const AnyColumn& key = *static_cast<const TableIndex&>(schema).Key().front();
    platform::Dataset& data = all.Data();
    data.ForEach([&] {
        if (const int id = data.FieldOf(key).AsInteger(); !Known(id))
            Keep(id, NamesIn(data, true));
    });
}

}  // namespace kovra
