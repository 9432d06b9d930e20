/*
 * Drives the component layer from the outside: settings, sessions, databases made for a folder,
 * custom functions, conversions and triggers. The engine is one object shared by all these tests,
 * so a test that changes it must begin from a known state and put back what it altered. Some
 * settings can change only while the engine is inactive, which is why several tests switch it off
 * first.
 */
#include "engine/base/scope_exit.h"
#include "engine/storage/session/session_manager.h"
#include "shop_test.h"

namespace dovudu {
namespace {

using platform::DatasetError;
using Text = const QString&;

TEST(Engine, SettingsFollowTheirRules) {
    TDOVUDUEngine& engine = Engine();
    engine.SetActive(false);
    engine.TableDataExtension = "abc";
    EXPECT_EQ(engine.TableDataExtension(), ".abc");
    EXPECT_THROW(engine.TableDataExtension = "", DatasetError);
    engine.TableDataExtension = ".dat";
    // 101 is out of range, and the setting falls back to 1 instead of throwing.
    engine.TableFilterIndexThreshhold = 101;
    EXPECT_EQ(engine.TableFilterIndexThreshhold(), 1);

    TDOVUDUSession session("Work");
    // A timeout below the minimum is raised to it without an error, so 10 reads back as 60.
    session.RemoteTimeout = 10;
    EXPECT_EQ(session.RemoteTimeout(), 60);
    session.Open();
    // The lock wait may change while the session is open and reaches the running session at once,
    // whereas the port below is fixed until it closes.
    session.LockWaitTime = 5;
    EXPECT_EQ(session.Handle().Settings().lockWait, 5);
    EXPECT_THROW(session.RemotePort = 1, DatasetError);
    EXPECT_THROW(engine.LockFileName = "other", DatasetError);
    engine.LockFileName = "dovudu.lck";
    // Names of sessions are compared without regard to case, so this one clashes with "Work".
    EXPECT_THROW(TDOVUDUSession("work"), DatasetError);
    // Switching the engine off closes the sessions that are still open.
    engine.SetActive(false);
    EXPECT_FALSE(session.Active());
}

TEST(Engine, AFolderServesAsADatabaseForAsLongAsItIsUsed) {
    const testing_support::TempFolder folder;
    TDOVUDUSession session("Work");
    // Without kept connections, the database made for the folder goes as soon as no table needs
    // it, so none is left after CreateTable.
    session.KeepConnections = false;
    TDOVUDUTable table;
    table.SetSessionName("work");
    // The table's name carries the folder with it, and the backslash serves as a separator.
    table.SetTableName(QString::fromStdString(folder.Path() + "\\Rates"));
    table.FieldDefs().Add({"Rate", FieldType::Float});
    table.CreateTable();
    EXPECT_TRUE(std::filesystem::exists(folder.File("Rates.dat")));
    EXPECT_TRUE(session.Databases().empty());
    table.Open();
    EXPECT_EQ(table.FullTableName().toStdString(), folder.File("Rates"));
    // The table is open, yet the database serving it is not listed among the named ones.
    EXPECT_TRUE(session.GetDatabaseNames().isEmpty());
    // A path cannot be the name of a declared database.
    EXPECT_THROW(TDOVUDUDatabase(session, "/a/folder"), DatasetError);
    session.Close();
    EXPECT_FALSE(table.Active());
}

TEST(Engine, CustomFunctionsServeSqlAndFilters) {
    Engine().SetActive(false);
    Engine().Functions = {{"Twice", FieldType::String, {FieldType::String}},
                          {"Half", FieldType::Float, {FieldType::Integer}}};
    // The handler gets the function's name in capitals, whatever the case it was registered or
    // called in, so it must compare with "HALF". Any other name is taken to be Twice.
    Engine().SetHandlers({.OnCustomFunction = [](Text name, const TDOVUDUParams& params) -> platform::Value {
        const platform::Value& value = params[0].AsValue();
        return name == "HALF" ? platform::Value(value.AsInteger() / 2.0) : value.AsString().repeated(2);
    }});
    // Declared before the database and the query, the guard runs after both are gone, so nothing
    // still uses the functions when they are removed.
    const ScopeExit restore([] {
        Engine().SetActive(false);
        Engine().Functions = {};
        Engine().SetHandlers({});
    });
    testing_support::TestDatabase shop;
    // Opening the query runs the three statements in turn and shows the rows of the last. Half(3)
    // is 1.5, which selects the row, and Twice makes "abab" from "ab".
    TDOVUDUQuery query(shop.Database(),
                       "CREATE TABLE T (N INTEGER, S VARCHAR(5)); INSERT INTO T VALUES (3, 'ab'); SELECT Twice(S) AS "
                       "Name FROM T WHERE Half(N) = 1.5");
    query.Open();
    EXPECT_EQ(query.Get(Name), "abab");
}

TEST(Engine, WritesAndReadsTheTextFormsOfSql) {
    TDOVUDUEngine& engine = Engine();
    const platform::DateTime moment = engine.AnsiStrToDateTime("2024-03-05 01:05:07 PM");
    EXPECT_EQ(moment.DatePart(), platform::Date(QDate(2024, 3, 5)));
    EXPECT_EQ(engine.DateTimeToAnsiStr(moment, true), "2024-03-05 13:05:07");
    // This day lies before 1899-12-30, so it checks that a date before the zero day survives both
    // directions.
    EXPECT_EQ(engine.DateToAnsiStr(engine.AnsiStrToDate("1899-12-29")), "1899-12-29");
    EXPECT_EQ(engine.TimeToAnsiStr(engine.AnsiStrToTime("00:30"), false), "12:30 AM");
    // 12.5 / 3 is 4.16666..., and currency keeps four decimals, rounded.
    EXPECT_EQ(engine.CurrToAnsiStr(engine.AnsiStrToCurr("12.5") / 3), "4.1667");
    EXPECT_THROW(engine.AnsiStrToBoolean("yes"), EConvertError);
}

TEST(Engine, ListsWordsAndLocales) {
    TDOVUDUEngine& engine = Engine();
    QStringList stopWords;
    QString spaces, letters;
    engine.GetDefaultTextIndexParams(stopWords, spaces, letters);
    EXPECT_TRUE(stopWords.contains("the", Qt::CaseInsensitive));
    const auto words = [&](bool occurrences) {
        return engine.BuildWordList("", "", "the cat's hat, the", spaces, letters, occurrences, false);
    };
    using Words = std::vector<std::pair<QString, int>>;
    // Without counting, the words come in the order of the text, each with its offset from 0. The
    // apostrophe is dropped from "cats" but still takes up a place in the text, so "hat" starts at
    // 10.
    EXPECT_EQ(words(false), (Words{{"the", 0}, {"cats", 4}, {"hat", 10}, {"the", 15}}));
    // When counting, each word comes once, in alphabetical order, with the number of times it
    // occurs.
    EXPECT_EQ(words(true), (Words{{"cats", 1}, {"hat", 1}, {"the", 2}}));

    engine.SetActive(false);
    // The list of locales needs an active engine.
    EXPECT_THROW(engine.GetLocaleNames(), DatasetError);
    engine.SetActive(true);
    EXPECT_EQ(engine.GetLocaleNames().front(), "ANSI Standard");
    EXPECT_TRUE(engine.IsValidLocaleConstant(engine.ConvertIDToLocaleConstant(0)));
    EXPECT_FALSE(engine.IsValidLocale(-5));
}

using Triggers = ShopTest;

TEST_P(Triggers, ChangeRefuseAndWatchWrites) {
    QStringList seen;
    // The trigger on insert changes the record before it is stored, so the update that follows
    // sees "stamped" as the old value.
    Engine().SetHandlers({
        .BeforeInsertTrigger = [](TDOVUDUDatabase&, Text,
                                  TriggerRecord& record) { record.SetFieldValue("Notes", "stamped"); },
        .AfterUpdateTrigger =
            [&](TDOVUDUDatabase& own, Text table, TriggerRecord& record) {
                // Opened on the database handed to the trigger, this table sees the transaction's
                // own work: the count of 6 includes the row appended but not yet committed.
                TDOVUDUTable rows(own, table);
                rows.Open();
                seen << record.OldValue("Notes").AsString() << record.FieldValue("Notes").AsString()
                     << QString::number(rows.RecordCount());
            },
        .BeforeDeleteTrigger = [](TDOVUDUDatabase&, Text, TriggerRecord&) { throw std::runtime_error("Keep it"); },
        .CommitTrigger = [&](TDOVUDUDatabase&) { seen << "commit"; },
    });
    database.StartTransaction();
    stock.AppendRecord({{}, "Elm"});
    platform::EditRow(stock, [&] { stock.Set(Notes, "edited"); });
    database.Commit();
    EXPECT_EQ(seen.join(' ').toStdString(), "stamped edited 6 commit");
    // What a trigger throws comes out as an engine error that keeps the original text, and the row
    // stays.
    EXPECT_THAT([&] { stock.Delete(); },
                ::testing::ThrowsMessage<EDOVUDUEngineError>(::testing::ContainsRegex("11314.*Keep it")));
    EXPECT_EQ(stock.RecordCount(), 6);
}

TEST_P(Triggers, AnErrorEventMendsTheRecordOrEndsSilently) {
    Engine().SetHandlers({.OnInsertError = [](TDOVUDUDatabase&, Text, TriggerRecord& record, const std::exception&,
                                              platform::ErrorAction& action) {
        // The action is chosen from the name before the next line changes it. A retry works
        // because the record now has a name that is free; sent again as it was, it would fail in
        // the same way.
        action = record.FieldValue("Name") == "Oak" ? platform::ErrorAction::Retry : platform::ErrorAction::Abort;
        record.SetFieldValue("Name", "Oak 2");
    }});
    stock.AppendRecord({{}, "Oak"});
    EXPECT_EQ(stock.Get(Name), "Oak 2");
    // For any other name the handler answers with Abort, which reaches the caller as an exception
    // of its own type and not as the engine's error.
    EXPECT_THROW(stock.AppendRecord({{}, "Cork"}), platform::Abort);
}

// Runs each trigger test once for every kind of link, so local and remote databases must behave
// alike.
INSTANTIATE_TEST_SUITE_P(, Triggers, testing_support::kEveryLink, testing_support::LinkName);

}  // namespace
}  // namespace dovudu
