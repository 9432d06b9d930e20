/*
 * Gives the component tests a common starting point: a fresh database for the link under test,
 * with a small table open on its first row. The constructor defines, creates and fills the table,
 * and the helpers turn its rows and refusals into plain text to compare. Tests change the table
 * freely, since each one builds its own.
 */
#pragma once

#include <gmock/gmock.h>

#include "tests/support/session/test_database.h"

namespace dovudu {

using platform::Column;
using platform::FieldType;
using testing_support::EngineErrorOf;

inline constexpr Column<int> Id{"Id"};
inline constexpr Column<QString> Name{"Name"};
inline constexpr Column<int> Bay{"Bay"};
inline constexpr Column<double> Qty{"Qty"};
inline constexpr Column<QString> Notes{"Notes"};

// A database with the open table "Stock":
//
//     Id   1      2       3      4      5
//     Name Slate  Cork    Oak    Sisal  Jute
//     Bay  2      1       2      3      2
class ShopTest : public ::testing::TestWithParam<testing_support::Link> {
protected:
    ShopTest() {
        // Id is left empty on append so that AutoInc numbers the rows 1 to 5, and Qty is omitted
        // so that its default of 1 applies.
        stock.FieldDefs() = {
            {"Id", FieldType::AutoInc},
            {.name = "Name", .dataType = FieldType::String, .size = 20, .required = true, .description = "Product"},
            {"Bay", FieldType::Integer},
            {.name = "Qty", .dataType = FieldType::Float, .defaultValue = "1"},
            {"Notes", FieldType::Memo}};
        stock.IndexDefs() = {
            {"ByName", "Name", ixUnique | ixCaseInsensitive}, {"", "Id", ixPrimary}, {"ByBay", "Bay;Name"}};
        stock.CreateTable();
        stock.Open();
        for (const auto& [name, bay] : {std::pair("Slate", 2), {"Cork", 1}, {"Oak", 2}, {"Sisal", 3}, {"Jute", 2}})
            stock.AppendRecord({{}, name, bay});
        // Appending leaves the cursor on the last row; the tests count on starting at Slate.
        stock.First();
    }
    ~ShopTest() override { Engine().SetHandlers({}); }

    // The names of the visible rows, in their order, without moving.
    static std::string Names(platform::Dataset& rows) {
        QStringList names;
        rows.ForEach([&] { names += rows.Get(Name); });
        return names.join(' ').toStdString();
    }

    template <typename Action>
    static void ExpectRefusal(const Action& action, const std::string& message) {
        // The message must match in full, and the exception must be a DatasetError or derived from
        // it.
        EXPECT_THAT(action, ::testing::ThrowsMessage<platform::DatasetError>(message));
    }

    QString File(const char* name) const { return QString::fromStdString(shop.Folder().File(name)); }

    // The order of these members matters: the database reference and the table are built from the
    // shop, and the table is destroyed before it.
    testing_support::TestDatabase shop{GetParam()};
    TDOVUDUDatabase& database = shop.Database();
    TDOVUDUTable stock{database, "Stock"};
};

}  // namespace dovudu
