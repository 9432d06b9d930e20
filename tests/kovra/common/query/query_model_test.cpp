/*
 * Checks the query model without a window or a database. ToSql writes a model as text and FromSql
 * reads it back, giving nothing for text that the model cannot hold. IsSelectOnly and IsPlainName
 * are separate checks on text and names.
 */
#include "kovra/common/query/query_model.h"

#include <gtest/gtest.h>

namespace testing_support {
namespace {

using namespace kovra::query;

// Uses nearly every part of the model at once. Tran goes by its alias t, while Debtors has none
// and its fields carry the full name. A join is kept with the table it brings in, here Debtors.
QueryModel TwoTables() {
    QueryModel model;
    model.select.tables = {
        {.name = "Tran", .alias = "t"},
        {.name = "Debtors", .join = JoinKind::Left, .on = {{{"t", "DebCredId"}, {"Debtors", "DebtorId"}}}}};
    model.select.columns = {
        {{"t", "TranNo"}, "", "No"}, {{"Debtors", "Name"}, "", ""}, {{"t", "TranTotal"}, "SUM", "Total"}};
    model.select.criteria = {{{"t", "TranType"}, "=", "'IN'", nullptr}, {{"t", "TranTotal"}, ">=", "100", nullptr}};
    model.select.groupBy = {{"t", "TranNo"}, {"Debtors", "Name"}};
    model.orderBy = {{{"Debtors", "Name"}, true}};
    return model;
}

TEST(QueryModel, WritesSqlAndReadsItBack) {
    const QueryModel model = TwoTables();
    const QString sql = ToSql(model);
    EXPECT_EQ(sql,
              "SELECT t.TranNo AS No, Debtors.Name, SUM(t.TranTotal) AS Total\n"
              "FROM Tran t LEFT OUTER JOIN Debtors ON t.DebCredId = Debtors.DebtorId\n"
              "WHERE t.TranType = 'IN'\n  AND t.TranTotal >= 100\n"
              "GROUP BY t.TranNo, Debtors.Name\n"
              "ORDER BY Debtors.Name DESC");
    const auto back = FromSql(sql);
    ASSERT_TRUE(back);
    // Comparing the whole model catches any part that the text lost, such as the alias, the join
    // or the descending order.
    EXPECT_EQ(*back, model);
}

TEST(QueryModel, UnionsAndSubqueriesComeBack) {
    QueryModel model;
    model.select.tables = {{.name = "Debtors"}};
    model.select.columns = {{{"", "Name"}, "", ""}};
    // FromSql builds a subquery object of its own, so the models can only be equal if subqueries
    // are compared by content and not by pointer.
    auto sub = std::make_shared<QuerySelect>();
    sub->tables = {{.name = "Tran"}};
    sub->columns = {{{"", "DebCredId"}, "", ""}};
    sub->criteria = {{{"", "TranType"}, "LIKE", "'I%'", nullptr}};
    model.select.criteria = {{{"", "DebtorId"}, "IN", "", sub}};
    QuerySelect second;
    second.tables = {{.name = "Creditors"}};
    second.columns = {{{"", "Name"}, "", ""}};
    second.unionAll = true;
    model.unions = {second};
    const QString sql = ToSql(model);
    const auto back = FromSql(sql);
    ASSERT_TRUE(back) << sql.toStdString();
    EXPECT_EQ(*back, model) << sql.toStdString();
}

TEST(QueryModel, WhatItCannotShowIsLeftAlone) {
    // Each text has one thing the model has no place for, such as a parameter, an OR in brackets
    // or a second statement. The last merely lacks its table.
    for (const char* sql : {"SELECT Name || 'x' FROM Debtors", "SELECT * FROM Debtors WHERE Name = :Name",
                            "SELECT * FROM Debtors WHERE (A = 1 OR B = 2)", "SELECT TOP 5 * FROM Debtors",
                            "DELETE FROM Debtors", "SELECT * FROM Debtors; DELETE FROM Debtors", "SELECT * FROM"}) {
        EXPECT_FALSE(FromSql(sql)) << sql;
    }
    EXPECT_TRUE(FromSql("select * from Debtors"));
}

TEST(QueryModel, OnlyOneSelectRuns) {
    // Neither a semicolon within quotes nor a single one at the end starts a second statement.
    EXPECT_TRUE(IsSelectOnly("SELECT Name FROM Debtors WHERE Name = 'a;b';"));
    // Parameters may run here, although FromSql turns them down.
    EXPECT_TRUE(IsSelectOnly("SELECT Name FROM Debtors WHERE DebtorId = :Id"));
    // SELECT INTO is refused as well, because it writes a table.
    for (const char* sql : {"DELETE FROM Debtors", "SELECT * INTO Copy FROM Debtors",
                            "SELECT * FROM Debtors; DROP TABLE Debtors", "UPDATE Debtors SET Name = ''", "", "garbage"})
        EXPECT_FALSE(IsSelectOnly(sql)) << sql;
}

TEST(QueryModel, NamesArePlain) {
    // Digits and the underscore are allowed, but a digit may not come first, and an empty name is
    // refused.
    EXPECT_TRUE(IsPlainName("Tran_2"));
    for (const char* name : {"", "2x", "a b", "a;", "a.b", "x--"})
        EXPECT_FALSE(IsPlainName(name)) << name;
}

}  // namespace
}  // namespace testing_support
