/*
 * Tests the administration of the server: refused names, the configuration file across a restart,
 * the log, sessions, procedures and scheduled events. Program plays the host program, whose
 * handlers the engine calls and whose log and run counter the tests read back. Administration adds
 * a console session on the administration port to the shop's client, so the same calls can be made
 * directly or over a connection. The last two tests need no server: one feeds IsDue with fixed
 * times, the other shortens a configuration file by hand.
 */
#include <atomic>
#include <mutex>

#include "engine/base/md5.h"
#include "engine/base/values/date_time.h"
#include "engine/base/values/numbers.h"
#include "engine/server/configuration.h"
#include "engine/server/schedule.h"
#include "engine/storage/cipher.h"
#include "server_test.h"
#include "tests/support/files/temp_folder.h"

namespace dovudu {
namespace {

using platform::Date;
using platform::Time;

// What the server's program keeps.
struct Program {
    // The handlers hold a pointer to this object, so it has to outlive the engine that calls them.
    EngineHandlers Handlers() {
        EngineHandlers handlers{.OnServerProcedure = [](TDOVUDUSession& session, const QString&) {
            bool abort = false;
            session.SendProcedureProgress("Half way", 50, abort);
            TDOVUDUParams& params = session.RemoteParams();
            // The list on the right is built before the assignment, so params[0] is still the
            // parameter the caller sent.
            params = {{"Caller", session.CurrentServerUser()},
                      {"Aborted", abort},
                      {"Data", params[0].AsValue().AsBytes().repeated(2)}};
        }};
        handlers.OnServerLogEvent = [this](const TLogRecord& record) {
            const std::lock_guard lock(mutex);
            log.push_back(record);
        };
        handlers.OnServerLogRecord = [this](int number) {
            // Log numbers start at 1, and at() throws for one outside the log. The record is
            // copied while the lock is held, since a push_back could move the log's storage.
            const std::lock_guard lock(mutex);
            return log.at(number - 1);
        };
        // Counts the run and returns true, as the counter is at least 1 after the increment.
        handlers.OnServerScheduledEvent = [this](const std::string&) { return ++eventRuns > 0; };
        return handlers;
    }

    std::mutex mutex;
    std::vector<TLogRecord> log;
    std::atomic<int> eventRuns = 0;
};

// Program has to be the first base: its mutex and log then exist before Handlers() is passed to
// ServerTest, and are destroyed only after the server is gone.
class Administration : protected Program, public ServerTest {
protected:
    Administration() : ServerTest(Handlers()) {
        shop.Server().Address(console, testing_support::Link::Sealed);
        console.RemotePort = server.GetAdminPort();
        console.Open();
    }

    TDOVUDUSession console{"Console"};
};

TEST_F(Administration, RefusesNamesThatAreEmptyTakenOrUnknown) {
    // Runs once on the engine's own administration and once over the console's connection; both
    // must give the same codes. The second round also relies on the first having left nothing
    // behind.
    for (ServerAdministration admin : {server, console.RemoteServer()}) {
        EXPECT_EQ(EngineErrorOf([&] { admin.AddUser({}); }), 11290);
        EXPECT_EQ(EngineErrorOf([&] { admin.AddUser({"ANN"}); }), 11292);
        EXPECT_EQ(EngineErrorOf([&] { admin.AddDatabase({"memory", "", shop.Folder().Path()}); }), 11293);
        // Tally.dat is a file, so no folder can exist below it. The next line then shows that the
        // refused database was not kept.
        EXPECT_EQ(EngineErrorOf([&] { admin.AddDatabase({"Bad", "", shop.Folder().File("Tally.dat/x")}); }), 11293);
        EXPECT_EQ(EngineErrorOf([&] { admin.GetDatabaseUser("Bad", "Ann"); }), 11294);
        EXPECT_EQ(EngineErrorOf([&] { admin.ModifyDatabaseUser("Shop", "Bob", 1); }), 11297);
        EXPECT_EQ(EngineErrorOf([&] { admin.DeleteProcedure("None"); }), 11300);
        EXPECT_EQ(EngineErrorOf([&] { admin.GetEvent("None"); }), 11306);
    }
}

TEST_F(Administration, TheConfigurationSurvivesARestartAndHoldsNoPassword) {
    console.RemoteServer().AddEvent(
        {.name = "Backup", .runType = rtWeekly, .days = {false, true}, .dayOfWeek = wdFriday});
    // Both timeouts are below what the server accepts: after the restart 30 reads as 60, and 0 as
    // 1.
    console.RemoteServer().ModifyConfig({.connectTimeout = 30, .transactionTimeout = 0, .blockedAddresses = {"10.*"}});
    Engine().SetActive(false);
    EXPECT_THAT(testing_support::ReadFile(shop.Server().ConfigFile()),
                ::testing::Not(::testing::HasSubstr(TestServer::kPassword)));
    // A start with the wrong password must fail without spoiling the file or the engine, because
    // the next start, with the right one, has to succeed.
    Engine().ServerConfigPassword = "wrong";
    EXPECT_THROW(Engine().SetActive(true), EDOVUDUEngineError);
    Engine().ServerConfigPassword = DefaultEncryptionPassword();
    Engine().SetActive(true);

    server = Engine().Server();
    EXPECT_EQ(server.GetConfig().connectTimeout, 60);
    EXPECT_EQ(server.GetConfig().transactionTimeout, 1);
    EXPECT_EQ(server.GetEvent("backup").dayOfWeek, wdFriday);
    // The client is given the server's address again before it opens the table on the restarted
    // engine.
    shop.Server().Address(shop.Session());
    tally.Open();
    EXPECT_EQ(tally.RecordCount(), 1);
}

TEST_F(Administration, WatchesAndEndsSessions) {
    ServerAdministration admin = console.RemoteServer();
    EXPECT_EQ(admin.GetLogRecord(1).eventType, leServerStart);
    EXPECT_EQ(admin.GetSessionInfo(1)->userName, TestServer::kUser);
    // The fixture leaves two sessions, the shop's and the console's. A number past the end gives
    // an empty result, not an error.
    EXPECT_FALSE(admin.GetSessionInfo(3));
    // This stops the main server only: the administration port goes on serving the console, which
    // is then the one session still connected.
    admin.StopMainServer();
    EXPECT_EQ(admin.GetUpTime(), -1);
    EXPECT_EQ(admin.GetConnectedSessionCount(), 1);
    admin.StartMainServer();
    // The shop's session outlived the stop and takes up its connection again here. Removing it, as
    // the next line does, ends it for good.
    tally.Refresh();
    EXPECT_TRUE(admin.RemoveSession(shop.Session().CurrentRemoteID()));
    EXPECT_EQ(EngineErrorOf([&] { tally.Refresh(); }), kErrorSessionEnded);
    TDOVUDUTable again(shop.Database(), "Tally");
    again.Open();
    // Opening the second table logged the shop in anew, which makes two sessions again with the
    // console's.
    EXPECT_EQ(admin.GetSessionCount(), 2);
}

TEST_F(Administration, ProceduresTakeAndGiveParameters) {
    TDOVUDUSession& session = shop.Session();
    // Answers the progress call that the procedure makes at 50 percent. The abort flag travels
    // back to the server, which returns it as "Aborted".
    session.OnRemoteProcedureProgress += [](const QString&, int percent, bool& abort) { abort = percent == 50; };
    session.RemoteParams() = {{"Data", QByteArray(50'000, 'x')}};
    server.AddProcedure({"Double"});
    // That the procedure exists is not enough; the user needs the right to execute it. The refused
    // call must leave the parameters alone, since the second call sends them.
    EXPECT_EQ(EngineErrorOf([&] { session.CallRemoteProcedure("Double"); }), DOVUDU_REMOTENOTAUTH);
    server.AddProcedureUser("Double", TestServer::kUser, kExecuteRight);
    session.CallRemoteProcedure("Double");
    EXPECT_EQ(session.RemoteParams()[0].AsValue(), TestServer::kUser);
    EXPECT_EQ(session.RemoteParams()[1].AsValue(), true);
    EXPECT_EQ(session.RemoteParams()[2].AsValue().AsBytes().size(), 100'000);
}

TEST_F(Administration, ADueEventRunsAndIsMarked) {
    // The distant end date and the last millisecond of the day as end time keep the event due at
    // whatever hour the test runs.
    server.AddEvent({.name = "Once", .endDate = 99'999, .endTime = Time(23, 59, 59, 999).Days()});
    // Waits for the mark and not for the handler, so the count is read when the run is complete.
    WaitUntil([&] { return server.GetEvent("Once").lastRun > 0; });
    EXPECT_EQ(eventRuns, 1);
}

TEST(Schedule, KnowsWhenEachKindIsDue) {
    const auto at = [](int day, int hour) { return platform::DateTime(Date(2024, 3, day), Time(hour, 0)).Days(); };
    struct Case {
        TEventRunType type;
        double lastRun, now;
        bool due;
    };
    // 4 March 2024 is a Monday.
    const Case cases[] = {
        {rtOnce, 0, at(4, 9), true},
        {rtOnce, 0, at(4, 18), false},
        {rtOnce, 0, at(3, 9), false},
        {rtOnce, at(4, 9), at(5, 9), false},
        {rtHourly, at(4, 9), at(4, 10), false},
        {rtHourly, at(4, 9), at(4, 11), true},
        {rtDaily, at(4, 9), at(5, 9), false},
        {rtDaily, at(4, 16), at(6, 9), true},
        {rtWeekly, at(4, 9), at(11, 9), false},
        {rtWeekly, at(4, 9), at(18, 9), true},
        {rtWeekly, 0, at(19, 9), false},
        {rtMonthly, 0, at(18, 9), false},
        {rtMonthly, 0, at(25, 9), true},
        {rtMonthly, at(25, 9), at(25, 10), false},
    };
    for (const Case& c : cases) {
        // One event for all cases: from 4 to 31 March, between 8:00 and 17:00, at an interval of
        // 2, on Mondays, and for the monthly type on the last Monday of March, the 25th. The
        // interval counts calendar days for rtDaily: a run on the 4th at 16:00 makes the 6th at
        // 9:00 due, though only 41 hours have passed.
        const ScheduledEvent event{"",
                                   "",
                                   c.type,
                                   at(4, 0),
                                   at(31, 0),
                                   Time(8, 0).Days(),
                                   Time(17, 0).Days(),
                                   2,
                                   {false, true},
                                   mdLastDayOfWeek,
                                   wdMonday,
                                   {false, false, true},
                                   c.lastRun};
        EXPECT_EQ(IsDue(event, DateTimeToTimeStamp(c.now)), c.due) << &c - cases;
    }
}

// A file of a build that kept no transaction timeout: the same file without its last item.
TEST(ServerConfiguration, AFileOfAnEarlierBuildReadsWithTheSettingsAddedSince) {
    const testing_support::TempFolder folder;
    const std::string name = folder.File("radivi.scf"), password = "configured";
    // Both values differ from the defaults, so the end of the test can tell a setting that was
    // read from one that was filled in.
    TDOVUDUServerConfiguration(name, password).Change([](ServerData& data) {
        data.config.connectTimeout = 120;
        data.config.transactionTimeout = 7;
    });
    EXPECT_EQ(TDOVUDUServerConfiguration(name, password).Config().transactionTimeout, 7);

    const std::string file = testing_support::ReadFile(name);
    Bytes content(file.begin(), file.end());
    TDOVUDUPassword(password).Decrypt(content);
    auto [digest, items] = Unpacker(content).Read<std::tuple<MD5Digest, Bytes>>();
    // Cuts 4 bytes and the two of the uint16, 6 in all. This relies on transactionTimeout being
    // packed last; with a setting added behind it, the wrong item would be cut.
    items.resize(items.size() - 4 - sizeof(std::uint16_t));
    // The digest is taken over the shortened items, so that it matches what the file now holds.
    content = Pack(MD5Buffer(items), items);
    content.resize(BlockOffset<std::size_t>(content.size(), 8));
    TDOVUDUPassword(password).Encrypt(content);
    testing_support::WriteFile(name, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));

    const ServerConfig config = TDOVUDUServerConfiguration(name, password).Config();
    EXPECT_EQ(config.connectTimeout, 120);
    EXPECT_EQ(config.transactionTimeout, ServerConfig().transactionTimeout);
}

}  // namespace
}  // namespace dovudu
