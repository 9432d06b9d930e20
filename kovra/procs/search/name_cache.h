#pragma once

// The names that a list of documents shows of the rows that their ids name (a customer's company, a staff code's
// description), kept by id: a search passes the same few names thousands of times, so each row that they come from is
// read once, with all of its names.

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "kovra/procs/company/datasets.h"

namespace kovra {

class Company;

class NameCache {
    struct Names;

public:
    explicit NameCache(Company& company) : company_(company) {}

    // Where one column's names are kept. It stays valid as long as the cache, and as further names are added.
    class Slot {
    public:
        // The id's row's name, or null where the id names no row. A known one is read here, in the caller's code.
        const platform::Value& Of(int id) const {
            const platform::Value* known = names_->Known(id);
            return (known ? known : names_->Of(*company_, id))[slot_];
        }

    private:
        friend class NameCache;
        Slot(Company& company, Names& names, std::size_t slot) : company_(&company), names_(&names), slot_(slot) {}

        Company* company_;
        Names* names_;
        std::size_t slot_;
    };

    // Keeps the `name` of each row that is asked for, beside the other names of its table.
    Slot Add(const TableColumn<QString>& name);
    // Whether the id names a row of the table, whatever its names hold (an empty name is still a row's), without
    // copying a name: a long list asks it of every row, and the copy of a kept name misses the processor's cache.
    // The table's names must have been added.
    bool HasRow(const TableSchema& table, int id) {
        Names& names = names_.at(&table);
        const platform::Value* known = names.Known(id);
        return !(known ? known : names.Of(company_, id))->IsNull();
    }
    // Gives each kept name of that column, by id; a null one for an id that names no row.
    void ForEachKnown(const TableColumn<QString>& name,
                      const std::function<void(int id, const platform::Value& name)>& visit) const;
    // Forgets every name kept, so that each is read again when it is asked for.
    void Forget();

private:
    // The names of one table's rows, by id. Once a search has come upon many of its rows, the table is read whole, in
    // one pass, rather than a row at a time; an id that it did not have then is still looked up when it comes.
    struct Names {
        static constexpr int kFirstWholeRead = 64;  // rows looked up one at a time before the table's size is asked
        static constexpr int kRowsPerLookup = 16;   // a whole read is worth it for a table this many times larger
        static constexpr int kIdsPerName = 16;      // at most this many places in `byId` for each row it holds

        std::vector<const TableColumn<QString>*> columns;
        // By id, in the order of the columns; nulls for no row. A long list asks for a name in each of its rows, and
        // most ids are small numbers: those are kept side by side, by id, which the processor's cache serves far
        // better than the nodes of a map. Any other id is kept in `others`.
        std::vector<platform::Value> byId;  // columns.size() values for each id below byIdKnown.size()
        std::vector<bool> byIdKnown;
        std::unordered_map<int, std::vector<platform::Value>> others;
        // The ids met one at a time are looked up in a table of the cache's own, which stays open: a borrowed one is
        // refreshed as it is lent, a look at the file before each lookup, where a lookup sees every commit made before
        // it as it starts anyway.
        std::unique_ptr<CompanyTable> table;
        int held = 0;
        int lookups = 0;
        int nextWholeRead = kFirstWholeRead;

        void ForEachKnown(std::size_t slot,
                          const std::function<void(int id, const platform::Value& name)>& visit) const;
        void Forget();
        // The first of the id's values, or null while it is not known.
        const platform::Value* Known(int id) const {
            if (id >= 0 && id < std::ssize(byIdKnown) && byIdKnown[id])
                return &byId[std::size_t(id) * columns.size()];
            const auto known = others.find(id);
            return known == others.end() ? nullptr : known->second.data();
        }
        const platform::Value* Keep(int id, std::vector<platform::Value> values);
        const platform::Value* Of(Company& company, int id);
        std::vector<platform::Value> NamesIn(const platform::Dataset& row, bool found) const;
        void ReadWhole(Company& company);
    };

    Company& company_;
    std::map<const TableSchema*, Names> names_;  // its elements stay where they are, for the slots that use them
};

}  // namespace kovra
