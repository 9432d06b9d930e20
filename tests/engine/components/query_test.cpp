/*
 * Checks how SQL text is split into statements and parameters, and how a query component runs it.
 * The parser is tested on its own, without a database; the other tests use the fixture's "Stock"
 * table and run once for each link. They go from binding values and opening results to scripts,
 * transactions, error events and master-detail links. Writes made through a query are checked by
 * refreshing the separately opened table.
 */
#include "shop_test.h"

namespace dovudu {
namespace {

TEST(Script, FindsStatementsAndParametersOutsideQuotesAndComments) {
    const auto script = ParseSQL(
        "SELECT ';:a', [x;:b] -- :c;\nFROM t WHERE a = :\"My \"\"P\"::INT /* :d; */;\n ;  UPDATE t SET a=:[b c]+:e_1; "
        "-- end");
    ASSERT_EQ(script.size(), 2);
    EXPECT_EQ(script[0].text, "SELECT ';:a', [x;:b] -- :c;\nFROM t WHERE a = ? /* :d; */");
    ASSERT_EQ(script[0].parameters.size(), 1);
    // A doubled quote inside a quoted name stands for one quote, and the "::INT" suffix becomes
    // the type and disappears from the text.
    EXPECT_EQ(script[0].parameters[0].name, "My \"P");
    EXPECT_EQ(script[0].parameters[0].type, FieldType::Integer);
    EXPECT_EQ(script[1].text, "  UPDATE t SET a=?+?");
    EXPECT_EQ(script[1].parameters[0].name + script[1].parameters[1].name, "b ce_1");
    EXPECT_EQ(std::pair(script[1].line, script[1].column), std::pair(3, 3));
    // A quote that is never closed must still end the scan and give one statement.
    EXPECT_EQ(ParseSQL("SELECT :\"").size(), 1);
}

using Query = ShopTest;

TEST_P(Query, ParametersShareOneValueByName) {
    TDOVUDUQuery query(database, "SELECT Name FROM Stock WHERE Bay = :N OR Id = :n OR Name = :Name ORDER BY Name");
    // Each place is an entry; those of one name share one value, held by the first.
    ASSERT_EQ(query.ParamCount(), 3);
    EXPECT_EQ(&query.Params()[0], &query.Params()[1]);
    // Names match without regard to case, and the spelling met first is the one reported.
    EXPECT_EQ(query.Params()[1].Name(), "N");
    EXPECT_EQ(query.Params()[2].Name(), "Name");
    query.Params()[1].SetValue(4);
    EXPECT_EQ(query.ParamByName("n").AsValue(), platform::Value(4));
    query.Prepare();
    query.SetParam("N", 1).SetParam("Name", "Oak' OR '1'='1").Open();
    // The value with quotes is compared as plain text and matches no name. Cork comes from Bay = 1
    // and Slate from Id = 1; had the text become SQL, five rows would appear.
    EXPECT_EQ(Names(query), "Cork Slate");
    query.Close();
    query.SetParam("N", 3).Open();
    // The prepared query runs again with a new N and keeps its Name value: Sisal has Bay 3, Oak
    // has Id 3.
    EXPECT_EQ(Names(query), "Oak Sisal");
    ExpectRefusal([&] { query.ParamByName("Other"); }, "Parameter 'Other' not found");

    const QString story(600, 'x');
    const TDOVUDUParams params{{"Notes", story}, {"Qty", 2.5}};
    // Three rows of bay 2 plus one row by Id give 4. A parameter missing from the list, such as
    // Unset, is bound as null. The order matters: Slate must get its notes before its bay is
    // cleared.
    EXPECT_EQ(
        database.Execute(
            "UPDATE Stock SET Notes = :Notes WHERE Bay = 2; UPDATE Stock SET Qty = :Qty, Bay = :Unset WHERE Id = 1",
            &params),
        4);
    stock.Refresh();
    EXPECT_EQ(stock.Get(Notes), story);
    EXPECT_EQ(stock.Get(Qty), 2.5);
    EXPECT_TRUE(stock.IsNull(Bay));
}

TEST_P(Query, OnlyALiveResultWritesThrough) {
    // The result that is not live goes first, so the table still holds the default Qty of 1 when
    // the live one starts.
    for (const bool live : {false, true}) {
        TDOVUDUQuery query(database, "SELECT Name, Qty, Qty * 2 AS Twice FROM Stock WHERE Bay = 2");
        query.SetRequestLive(live);
        query.Open();
        EXPECT_EQ(query.ResultIsLive(), live);
        EXPECT_EQ(query.RecordCount(), 3);
        platform::EditRow(query, [&] { query.Set(Qty, 4.0); });
        // A live row recalculates Twice from the new Qty, 4 * 2 = 8; a result that is not live
        // keeps the 2 worked out when it was built.
        EXPECT_EQ(query.FieldByName("Twice").AsFloat(), live ? 8 : 2);
        EXPECT_TRUE(query.Locate(Name, {"Jute"}));
        query.SetFilter("Qty > 1");
        query.SetFiltered(true);
        EXPECT_EQ(Names(query), "Slate");
        stock.Refresh();
        EXPECT_EQ(stock.Get(Qty), live ? 4 : 1);
    }
}

TEST_P(Query, AFailedScriptRollsBackOnlyItsOwnTransaction) {
    TDOVUDUQuery query(database, "START TRANSACTION; DELETE FROM Stock;\nSELECT FROM");
    try {
        query.ExecSQL();
        FAIL();
    } catch (const EDOVUDUEngineError& error) {
        EXPECT_EQ(error.Context().line, 2);
    }
    // The script began this transaction itself, so its failure on the second line also undoes the
    // DELETE that had succeeded.
    EXPECT_FALSE(database.InTransaction());
    stock.Refresh();
    EXPECT_EQ(stock.RecordCount(), 5);

    database.StartTransaction();
    EXPECT_THROW(query.ExecSQL(), EDOVUDUEngineError);
    // Now the transaction was begun by the caller, so the failing script must leave it open.
    EXPECT_TRUE(database.InTransaction());
}

TEST_P(Query, TheErrorEventRetriesSkipsOrAborts) {
    TDOVUDUQuery query(database, "DELETE FROM Nothing; DELETE FROM Stock WHERE Id = 1");
    // Answers are taken from the back: the first run retries, fails again and continues to the
    // DELETE that removes one row; the second run aborts. The empty list at the end proves that
    // the event came three times.
    std::vector answers{aaAbort, aaContinue, aaRetry};
    query.OnQueryError += [&](const std::exception&, TAbortAction& action) {
        action = answers.back();
        answers.pop_back();
    };
    query.ExecSQL();
    EXPECT_EQ(query.RowsAffected(), 1);
    EXPECT_THROW(query.ExecSQL(), platform::Abort);
    EXPECT_TRUE(answers.empty());
    query.SetSQL(" -- nothing");
    ExpectRefusal([&] { query.Open(); }, "No SQL statement available");
}

TEST_P(Query, ADetailRunsAgainForEachMaster) {
    TDOVUDUQuery query(database, "SELECT Name FROM Stock WHERE Bay = :Bay AND Id >= :From ORDER BY Name");
    query.SetMaster(&stock);
    query.SetParam("From", 2).Open();
    // Bay is not set here, so it comes from the master's current row, while From keeps its own
    // value. Slate has bay 2 but Id 1, and so is left out.
    EXPECT_EQ(Names(query), "Jute Oak");
    stock.Next();
    EXPECT_EQ(Names(query), "Cork");
}

TEST_P(Query, ReportsItsWorkAndLetsGoOfItsTables) {
    TDOVUDUQuery query(database, "SELECT Name FROM Stock ORDER BY Name");
    int percent = 0;
    query.OnQueryProgress += [&](int done, bool&) { percent = done; };
    query.SetGeneratePlan(true);
    query.SetMaxRowCount(2);
    query.ExecSQL();
    EXPECT_EQ(query.RecordCount(), 2);
    EXPECT_EQ(percent, 100);
    EXPECT_TRUE(query.Plan().contains("4.52 Build 1"));
    query.SaveToTable("Test", "Saved");
    TDOVUDUTable saved(database, "Saved");
    saved.Open();
    // The saved table holds the two rows the limit let through, not the five of the source.
    EXPECT_EQ(saved.RecordCount(), 2);

    query.Close();
    stock.Close();
    // Deleting "Stock" works only when nothing holds it open, so this shows that the closed query
    // has released it.
    stock.DeleteTable();
}

INSTANTIATE_TEST_SUITE_P(, Query, testing_support::kEveryLink, testing_support::LinkName);

}  // namespace
}  // namespace dovudu
