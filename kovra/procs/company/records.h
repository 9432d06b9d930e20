#pragma once

#include <initializer_list>
#include <vector>

#include "kovra/schema/kinds.h"
#include "kovra/schema/table_schema.h"
#include "platform/dataset/dataset.h"

namespace kovra {

struct PooledTable;

// Values for the leading columns of an index.
struct Key : Values {
    Key() = default;
    Key(std::initializer_list<Value> values) : Values(values) {}
    Key(const TranKey& document) : Values{document.no, document.type} {}
    Key(const ShadeKey& shade) : Values{shade.stockId, shade.shade} {}
};

// A value for a column: {Shades.OnHold, 12.5}.
struct Change {
    template <typename T, StorableAs<T> From>
    Change(const Column<T>& column, From&& value) : column(column), value(T(std::forward<From>(value))) {}
    Change(const AnyColumn& column, const Field& source) : column(column), value(source.AsValue()) {}

    AnyColumn column;
    Value value;
};
using Changes = std::vector<Change>;

Changes operator+(Changes first, const Changes& second);

// What `row` holds in these columns, to be written to the columns of the same names in another row.
Changes CopyOf(const Dataset& row, std::initializer_list<AnyColumn> columns);
Changes CopyOf(const Dataset& row, const TableSchema& everyColumnOf);

// Sets the fields of a row that is being edited.
void Apply(const Changes& changes, Dataset& row);

// Rows of one table, on a cursor that is borrowed from the database until this goes out of scope. Nobody else moves it
// meanwhile, so rules may call one another freely. It stands on a row (true) or on none (false).
//
//     if (Records shade = company.Find(Shades, key))
//         shade.Update({{Shades.OnHold, shade.Get(Shades.OnHold) + qty}});
//     for (const Records& line : company.Range(TranDetail, order))
//         total += line.Get(TranDetail.LinePrice);
class Records {
public:
    Records(Records&& other) noexcept;
    Records& operator=(Records&& other) noexcept;
    ~Records();

    explicit operator bool() const { return onRow_; }

    // 0, "" or false when there is no row.
    template <typename T>
    T Get(const Column<T>& column) const {
        return onRow_ ? data_->Get(column) : T{};
    }
    bool IsNull(const AnyColumn& column) const { return !onRow_ || data_->IsNull(column); }

    // For what takes any dataset's current row. There must be one.
    operator const Dataset&() const { return Data(); }
    Dataset& Data() const;

    // Each gives whether there is a row afterwards.
    bool First();
    bool Last();
    bool Next();
    bool Prior();
    int Count() const { return data_->RecordCount(); }

    // Takes the row's lock ahead of an Update, so that a conflict shows before other work is done.
    void Lock();
    // Values worked out from the row are only safe from other workstations inside a Transaction.
    void Update(const Changes& changes);
    void Delete();     // the next row becomes current, else the last
    void DeleteAll();  // of a range

    // For a loop that leaves each row's key alone.
    struct Iterator {
        Records* records;

        Records& operator*() const { return *records; }
        void operator++() { records->Next(); }
        bool operator==(std::default_sentinel_t) const { return !*records; }
    };
    Iterator begin() { return {this}; }
    std::default_sentinel_t end() const { return {}; }

private:
    friend class Database;

    explicit Records(PooledTable& table);
    bool Settle(bool pastTheEnd);

    PooledTable* table_;
    Dataset* data_;
    bool onRow_ = false;
};

// The document that a row of Tran, TranDetail or the like belongs to, and the shade that a row names.
TranKey TranKeyOf(const Dataset& row);
ShadeKey ShadeKeyOf(const Dataset& row);

}  // namespace kovra
