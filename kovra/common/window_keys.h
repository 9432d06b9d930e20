#pragma once

// The windows that one feature folder opens in another.

#include "kovra/common/window_registry.h"
#include "kovra/schema/kinds.h"
#include "platform/dataset/value.h"

namespace kovra {

// Which row a record dialog edits. It gives back the id of the row.
struct RecordArgs {
    Value id;      // null, or one that no row has, for a new row
    QString text;  // the name that a new row starts with
};
using RecordKey = DialogKey<RecordArgs, int>;

struct CodeArgs {
    QString kind;  // a CodeKind
    RecordArgs record;
};

// A search that gives the id of the chosen row.
using SearchKey = DialogKey<Nothing, int>;

// The document that an editor or viewer opens on; without one, an editor starts a new document.
using DocumentKey = ChildKey<std::optional<TranKey>>;

struct LocationSearchArgs {
    int warehouseId = -1;  // to start the filter with
    int bayId = -1;        // to keep to
};

struct StockSearchArgs {
    bool textItems = false;  // offers the Text Item and Hold Item buttons
    int manCodeId = -1;      // -1 leaves the manufacturer filter as it was, 0 clears it
    bool lockManCode = false;
};

struct FoundStock {
    int stockId = 0;    // kTextItem for a text line
    int manCodeId = 0;  // of a text line, its kind
};

namespace Windows {

// Lists
inline constexpr DialogKey<CodeArgs, int> CodeRecord{"fCodesMnt"};
inline constexpr RecordKey BranchRecord{"fBranchMnt"};
inline constexpr RecordKey ClientRecord{"fClientMnt"};
inline constexpr DialogKey<LocationSearchArgs, int> WarehouseLocationSearch{"fSearchLocation"};
inline constexpr SearchKey BaySearch{"fSearchBay"};
inline constexpr SearchKey LocationCodeSearch{"fSearchLocCode"};
inline constexpr SearchKey ProblemCodeSearch{"fSearchProbCode"};

// Sales
inline constexpr DocumentKey Order{"fOrder"};

// Stock
inline constexpr RecordKey StockRecord{"fStockMnt"};
inline constexpr DialogKey<StockSearchArgs, FoundStock> StockSearch{"fSearchStock"};
inline constexpr DialogKey<int, QString> ShadeSearch{"fSearchShade"};  // takes the stock id

// Customers
inline constexpr RecordKey CustomerRecord{"fDebtorsMnt"};
inline constexpr SearchKey CustomerSearch{"fSearchDebtor"};
inline constexpr SearchKey ClientSearch{"fSearchClient"};

// Suppliers
inline constexpr RecordKey SupplierRecord{"fCreditorsMnt"};
inline constexpr SearchKey SupplierSearch{"fSearchCreditor"};

}  // namespace Windows
}  // namespace kovra
