#include "server_test.h"

namespace dovudu {
namespace {

using Connection = ServerTest;

TEST_F(Connection, FiftyClientsLoseNothing) {
    constexpr int kClients = 50, kRounds = 10;
    std::vector<std::jthread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&] {
            auto user = shop.AnotherUser();
            TDOVUDUTable table(user.database, "Tally");
            table.Open();
            for (int round = 0; round < kRounds; ++round) {
                user.database.StartTransaction();
                table.Refresh();
                table.First();
                platform::EditRow(table, [&] { table.Set(Count, table.Get(Count) + 1); });
                table.AppendRecord({round});
                user.database.Commit(false);
            }
        });
    }
    clients.clear();
    tally.Refresh();
    EXPECT_EQ(tally.Get(Count), kClients * kRounds);
    EXPECT_EQ(tally.RecordCount(), kClients * kRounds + 1);
    EXPECT_EQ(server.GetSessionCount(), 1);
}

TEST_F(Connection, ACutLineResumesInTheMiddleOfAnEdit) {
    int asked = 0;
    shop.Session().OnRemoteReconnect +=
        [&](bool& proceed, bool& stopAsking) { stopAsking = !(proceed = ++asked <= 2); };
    tally.Edit();
    tally.Set(Count, 5);
    ConnectionOf(shop.Session()).ChaosDisconnect();
    tally.Post();
    server.StopMainServer();
    server.StartMainServer();
    tally.Refresh();
    EXPECT_EQ(tally.Get(Count), 5);

    ConnectionOf(shop.Session()).ChaosDisconnect();
    EXPECT_THROW(tally.Refresh(), platform::Abort);
    EXPECT_THROW(tally.Refresh(), platform::Abort);
    EXPECT_EQ(asked, 3);
}

// The transaction went back when the line was cut, so what the client writes next would be outside it.
TEST_F(Connection, ACutLineInATransactionIsToldThatTheTransactionWasRolledBack) {
    shop.Database().StartTransaction();
    platform::EditRow(tally, [&] { tally.Set(Count, 5); });
    ConnectionOf(shop.Session()).ChaosDisconnect();
    EXPECT_EQ(EngineErrorOf([&] { tally.AppendRecord({6}); }), kErrorTransactionLost);
    tally.Cancel();
    EXPECT_FALSE(shop.Database().InTransaction());
    tally.Refresh();
    tally.First();
    EXPECT_EQ(tally.Get(Count), 0);
    EXPECT_EQ(tally.RecordCount(), 1);

    shop.Database().StartTransaction();
    platform::EditRow(tally, [&] { tally.Set(Count, 7); });
    shop.Database().Commit();
    tally.Refresh();
    tally.First();
    EXPECT_EQ(tally.Get(Count), 7);
}

TEST_F(Connection, AWriteWhoseReplyIsLostIsNotSentAgain) {
    const int id = shop.Session().CurrentRemoteID();
    Engine().SetHandlers({.AfterInsertTrigger = [&](auto&&...) { server.DisconnectSession(id); }});
    tally.Append();
    tally.Set(Count, 1);
    EXPECT_EQ(EngineErrorOf([&] { tally.Post(); }), DOVUDU_REMOTECOMMLOST);
    tally.Cancel();
    EXPECT_EQ(tally.RecordCount(), 2);
}

TEST_F(Connection, AnAbandonedSessionIsRolledBackAndItsLocksFreedAtOnce) {
    auto leaver = shop.AnotherUser();
    TDOVUDUTable theirs(leaver.database, "Tally");
    theirs.Open();
    leaver.database.StartTransaction();
    platform::EditRow(theirs, [&] { theirs.Set(Count, 9); });
    ConnectionOf(leaver.session).ChaosDisconnect();
    WaitUntil([&] { return server.GetConnectedSessionCount() == 1; });
    EXPECT_EQ(server.GetSessionCount(), 2);
    EXPECT_EQ(EngineErrorOf([&] { platform::EditRow(tally, [&] { tally.Set(Count, 1); }); }), 0);

    // Swept away, the session is no more; the client is told so, and what it was in the middle of.
    server.ModifyConfig({.deadSessionInterval = 0, .deadSessionExpires = 0});
    WaitUntil([&] { return server.GetSessionCount() == 1; });
    EXPECT_EQ(EngineErrorOf([&] { leaver.database.Commit(); }), kErrorSessionEnded);
    EXPECT_EQ(EngineErrorOf([&] { theirs.Refresh(); }), kErrorSessionEnded);
    TDOVUDUTable again(leaver.database, "Tally");
    again.Open();
    EXPECT_EQ(again.Get(Count), 1);
}

TEST_F(Connection, AFailingHandlerLeavesTheLineInStep) {
    tally.OnExportProgress += [](int) { throw std::runtime_error("No more"); };
    EXPECT_THAT([&] { tally.ExportTable("a.txt"); }, ::testing::ThrowsMessage<std::runtime_error>("No more"));
    EXPECT_EQ(tally.RecordCount(), 1);
}

TEST_F(Connection, PingsAndTracesNameTheirRequests) {
    std::vector<std::string> requests;
    shop.Session().OnRemoteTrace += [&](const TTraceRecord& step) { requests.push_back(step.remoteRequestName); };
    shop.Session().RemoteTrace = true;
    tally.LockTable();
    EXPECT_THAT(requests, ::testing::Contains("REQUEST_LOCKTABLE"));
    EXPECT_EQ(shop.Session().GetRemoteEngineVersion(), TDOVUDUEngine::EngineVersion);

    // A ping finds the line cut and takes the session up again by itself.
    ConnectionOf(shop.Session()).ChaosDisconnect();
    WaitUntil([&] { return server.GetConnectedSessionCount() == 0; });
    ConnectionOf(shop.Session()).SetOptions({.pingInterval = std::chrono::milliseconds(5)});
    WaitUntil([&] { return server.GetConnectedSessionCount() == 1; });
    EXPECT_TRUE(tally.TableIsLocked());
}

}  // namespace
}  // namespace dovudu
