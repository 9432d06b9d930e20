/*
 * Builds, fills and checks a shop in which one transaction touches three tables. Rows are computed
 * from the sale's number alone, so the check makes them again and compares, with no list of what
 * was written. Total's single row has to exist before selling starts, since each sale edits it,
 * and the check takes from it how many sales to expect. Sales must therefore be numbered from 1
 * without gaps.
 */
#include "sales_shop.h"

#include <fmt/format.h>

namespace testing_support {
namespace {

constexpr int kLinesOfASale = 4;
const char* const kTables[] = {"Sales", "Lines", "Total"};

// The dashes vary the memo's length from 0 to 1499: sale 15 gets 1455, sale 16 gets 52.
Row Sale(int number) {
    return {std::to_string(number), fmt::format("sale{} {:->{}}", number, "", number * 97 % 1500)};
}

// Sale 1 has the Ids 4 to 7 and sale 2 has 8 to 11, so none repeat, while the items do.
Row Line(int sale, int line) {
    return {std::to_string(sale * kLinesOfASale + line), fmt::format("item {}", (sale * 31 + line * 7) % 50)};
}

}  // namespace

void CreateShop(TableUser& user) {
    using dovudu::DataType;
    const auto id = FieldOf("Id", DataType::Integer);
    dovudu::TableStructure sales =
        StructureOf({id, FieldOf("Note", DataType::Blob, 0, dovudu::SubType::Memo)}, IndexOn("", {1}));
    sales.textIndex = IndexOn("", {2});
    user.Create("Sales", sales);
    user.Create("Lines",
                StructureOf({id, FieldOf("Item", DataType::String, 200)}, IndexOn("", {1}), {IndexOn("ByItem", {2})}));
    AppendRows(*user.Create("Total", StructureOf({FieldOf("Sales", DataType::Integer)})), {{"0"}});
}

void Sell(TableUser& user, int firstSale, int lastSale, const std::function<void(int)>& acknowledge, bool toDisk) {
    const CursorPtr sales = user.Open("Sales"), lines = user.Open("Lines"), total = user.Open("Total");
    total->LockSemaphore(1);
    // The increment runs after the body, so a commit that throws is never acknowledged.
    for (int sale = firstSale; sale <= lastSale; acknowledge(sale++)) {
        user.Database().StartTransaction();
        total->SetToRecordNumber(1);
        EditCurrentRow(*total, 1, std::to_string(sale));
        AppendRows(*sales, {Sale(sale)});
        for (int line = 0; line < kLinesOfASale; ++line) {
            AppendRows(*lines, {Line(sale, line)});
        }
        user.Database().CommitTransaction(toDisk);
    }
}

ShopState InspectShop(const std::string& folder) {
    TableUser next(folder);
    ShopState state;
    for (const char* table : kTables) {
        state.sound &= FaultsOf(*next.Closed(table)).empty();
    }
    const std::vector<Row> saleRows = AllRows(*next.Open("Sales")), lineRows = AllRows(*next.Open("Lines"));
    state.sales = std::stoi(AllRows(*next.Open("Total")).at(0)[0]);
    state.whole = std::ssize(saleRows) == state.sales && std::ssize(lineRows) == state.sales * kLinesOfASale;
    // Stopping when `whole` is false keeps the indexes in range, but leaves `salesInOrder` true,
    // so look at both.
    for (int sale = 1; sale <= state.sales && state.whole; ++sale) {
        state.salesInOrder &= saleRows.at(sale - 1) == Sale(sale);
        for (int line = 0; line < kLinesOfASale; ++line) {
            state.salesInOrder &= lineRows.at((sale - 1) * kLinesOfASale + line) == Line(sale, line);
        }
    }
    return state;
}

}  // namespace testing_support
