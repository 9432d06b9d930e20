/*
 * Checks what becomes of sessions, transactions, edits and locks when clients compete or a
 * connection fails. The tests cut the line, stop the server or remove a session, and then look at
 * what the client's next request gets. A session cut outside a transaction is taken up again with
 * its state; one cut inside a transaction is rolled back, and the client is told so until it ends
 * the transaction. A removed session is gone, and its tables must be opened anew. The shop's table
 * starts with one row whose Count is 0.
 */
#include "server_test.h"

namespace dovudu {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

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
                // The refresh has to follow StartTransaction, so that the count is read while no
                // other client can write. Read earlier, two clients could both see 4 and both
                // write 5.
                table.Refresh();
                // AppendRecord leaves the table on its new row, so each round has to return to the
                // one that holds the count.
                table.First();
                platform::EditRow(table, [&] { table.Set(Count, table.Get(Count) + 1); });
                table.AppendRecord({round});
                user.database.Commit(false);
            }
        });
    }
    // Destroying a jthread joins it, so all clients are done before anything is counted: 50 * 10
    // makes a Count of 500, and 501 rows with the one from the start.
    clients.clear();
    tally.Refresh();
    EXPECT_EQ(tally.Get(Count), kClients * kRounds);
    EXPECT_EQ(tally.RecordCount(), kClients * kRounds + 1);
    EXPECT_EQ(server.GetSessionCount(), 1);
}

TEST_F(Connection, ACutLineResumesInTheMiddleOfAnEdit) {
    int asked = 0;
    // Agrees to the first two reconnects, after the cut and after the restart. The third time it
    // declines and sets stopAsking, so the second refused Refresh aborts without asking again and
    // asked stays at 3.
    shop.Session().OnRemoteReconnect +=
        [&](bool& proceed, bool& stopAsking) { stopAsking = !(proceed = ++asked <= 2); };
    tally.Edit();
    tally.Set(Count, 5);
    ConnectionOf(shop.Session()).ChaosDisconnect();
    // The edit began before the cut, so Post only succeeds if the server kept the session and its
    // edit.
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

// The transaction went back when the line was cut, so what the client writes next would be outside it: until its
// program ends the transaction, the session is refused every request that reads or writes a table.
TEST_F(Connection, ACutLineInATransactionIsToldThatTheTransactionWasRolledBack) {
    shop.Database().StartTransaction();
    platform::EditRow(tally, [&] { tally.Set(Count, 5); });
    ConnectionOf(shop.Session()).ChaosDisconnect();
    EXPECT_EQ(EngineErrorOf([&] { tally.AppendRecord({6}); }), kErrorTransactionLost);
    // The refused append leaves the table in the middle of an insert, which has to be cancelled
    // before the next attempt.
    tally.Cancel();
    EXPECT_EQ(EngineErrorOf([&] { tally.AppendRecord({7}); }), kErrorTransactionLost);
    tally.Cancel();
    EXPECT_EQ(EngineErrorOf([&] { shop.Database().Execute("DELETE FROM Tally"); }), kErrorTransactionLost);
    EXPECT_EQ(EngineErrorOf([&] { tally.Refresh(); }), kErrorTransactionLost);
    // The server has rolled back, but the client's transaction stays open until its program ends
    // it.
    EXPECT_TRUE(shop.Database().InTransaction());
    shop.Database().Rollback();
    EXPECT_FALSE(shop.Database().InTransaction());
    tally.Refresh();
    tally.First();
    // The 5 written before the cut is gone, and neither 6 nor 7 was added.
    EXPECT_EQ(tally.Get(Count), 0);
    EXPECT_EQ(tally.RecordCount(), 1);

    // A commit ends it too, and is refused; so is an SQL one, while an SQL rollback ends it as the call does.
    for (const char* ending : {"COMMIT", "ROLLBACK"}) {
        SCOPED_TRACE(ending);
        shop.Database().Execute("START TRANSACTION");
        shop.Database().Execute("UPDATE Tally SET \"Count\" = 8");
        ConnectionOf(shop.Session()).ChaosDisconnect();
        EXPECT_EQ(EngineErrorOf([&] { shop.Database().Execute("UPDATE Tally SET \"Count\" = 9"); }),
                  kErrorTransactionLost);
        EXPECT_EQ(EngineErrorOf([&] { shop.Database().Execute(ending); }),
                  ending == std::string("COMMIT") ? kErrorTransactionLost : 0);
        EXPECT_FALSE(shop.Database().InTransaction());
    }
    shop.Database().StartTransaction();
    platform::EditRow(tally, [&] { tally.Set(Count, 7); });
    ConnectionOf(shop.Session()).ChaosDisconnect();
    EXPECT_EQ(EngineErrorOf([&] { shop.Database().Commit(); }), kErrorTransactionLost);
    EXPECT_FALSE(shop.Database().InTransaction());
    // A new transaction works as usual. It adds 7 to what it reads, so the result of 7 also proves
    // that the 7 from the lost transaction was not saved; otherwise it would be 14.
    shop.Database().StartTransaction();
    tally.Refresh();
    tally.First();
    platform::EditRow(tally, [&] { tally.Set(Count, tally.Get(Count) + 7); });
    shop.Database().Commit();
    tally.Refresh();
    tally.First();
    EXPECT_EQ(tally.Get(Count), 7);
    EXPECT_EQ(tally.RecordCount(), 1);
}

TEST_F(Connection, AWriteWhoseReplyIsLostIsNotSentAgain) {
    const int id = shop.Session().CurrentRemoteID();
    // The trigger cuts the connection when the row is already in the table but the reply has not
    // gone out. The client cannot know whether the write took place, so it must report the loss.
    Engine().SetHandlers({.AfterInsertTrigger = [&](auto&&...) { server.DisconnectSession(id); }});
    tally.Append();
    tally.Set(Count, 1);
    EXPECT_EQ(EngineErrorOf([&] { tally.Post(); }), DOVUDU_REMOTECOMMLOST);
    tally.Cancel();
    // The first row and the new one; a repeated request would have made three.
    EXPECT_EQ(tally.RecordCount(), 2);
}

TEST_F(Connection, AnAbandonedSessionIsRolledBackAndItsLocksFreedAtOnce) {
    auto leaver = shop.AnotherUser();
    TDOVUDUTable theirs(leaver.database, "Tally");
    theirs.Open();
    leaver.database.StartTransaction();
    platform::EditRow(theirs, [&] { theirs.Set(Count, 9); });
    ConnectionOf(leaver.session).ChaosDisconnect();
    // The server notices the cut in its own time, and only then frees the lock that the edit below
    // needs. The session itself is kept for now, so there are still two.
    WaitUntil([&] { return server.GetConnectedSessionCount() == 1; });
    EXPECT_EQ(server.GetSessionCount(), 2);
    EXPECT_EQ(EngineErrorOf([&] { platform::EditRow(tally, [&] { tally.Set(Count, 1); }); }), 0);

    // Swept away, the session is no more; the client is told so, and what it was in the middle of. Its commit ends
    // the transaction all the same.
    server.ModifyConfig({.deadSessionInterval = 0, .deadSessionExpires = 0});
    WaitUntil([&] { return server.GetSessionCount() == 1; });
    EXPECT_THAT(MessageOf([&] { leaver.database.Commit(); }),
                AllOf(HasSubstr("# 11317 "), HasSubstr("without a connection for longer than the server holds one"),
                      HasSubstr("nothing of it was saved")));
    EXPECT_FALSE(leaver.database.InTransaction());
    // This table belonged to the session that was swept away. A new one on the same database logs
    // in again, and reads the 1 written by the shop and not the leaver's 9.
    EXPECT_EQ(EngineErrorOf([&] { theirs.Refresh(); }), kErrorSessionEnded);
    TDOVUDUTable again(leaver.database, "Tally");
    again.Open();
    EXPECT_EQ(again.Get(Count), 1);
}

// Told what happened, not that the server was restarted; only a transaction that was open is told as lost.
TEST_F(Connection, AWorkstationWhoseSessionTheAdministratorRemovedIsToldSo) {
    auto clerk = shop.AnotherUser();
    TDOVUDUTable theirs(clerk.database, "Tally");
    theirs.Open();
    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "between transactions");
        if (inTransaction) {
            clerk.database.StartTransaction();
            platform::EditRow(theirs, [&] { theirs.Set(Count, 9); });
        }
        // The id is asked for in each round, because reopening the table at the end of a round
        // starts a new session.
        EXPECT_TRUE(server.RemoveSession(clerk.session.CurrentRemoteID()));
        const std::string told = MessageOf([&] { theirs.Refresh(); });
        EXPECT_THAT(told, AllOf(HasSubstr("# 11317 "), HasSubstr("at its administrator's request"),
                                Not(HasSubstr("restarted"))));
        EXPECT_EQ(told.find("nothing of it was saved") != std::string::npos, inTransaction);
        if (inTransaction)
            clerk.database.Rollback();
        // Refresh cannot bring back a removed session; closing and opening the table does.
        theirs.Close();
        theirs.Open();
        EXPECT_EQ(theirs.Get(Count), 0);
    }
}

// Pings keep a connection, not a transaction: a program that hangs in one may go on pinging. A connection outside a
// transaction is held as long as before.
TEST_F(Connection, AWorkstationThatOnlyPingsInATransactionHoldsNoWriterBack) {
    ServerConfig config;
    config.transactionTimeout = 1;
    server.ModifyConfig(config);
    auto idler = shop.AnotherUser();
    TDOVUDUTable theirs(idler.database, "Tally");
    theirs.Open();
    ConnectionOf(idler.session).SetOptions({.pingInterval = std::chrono::milliseconds(5)});
    idler.database.StartTransaction();
    // The uncommitted row holds up other writers. The shop's append below can only go through once
    // the server has ended this transaction, although the pings go on.
    theirs.AppendRecord({9});
    tally.AppendRecord({1});
    EXPECT_EQ(EngineErrorOf([&] { idler.database.Commit(); }), kErrorTransactionLost);

    // The pause is longer than the transaction timeout, yet the idler stays connected because it
    // is no longer in a transaction.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(server.GetConnectedSessionCount(), 2);
    theirs.Refresh();
    // The first row and the shop's; the idler's went with its transaction.
    EXPECT_EQ(theirs.RecordCount(), 2);
}

TEST_F(Connection, AFailingHandlerLeavesTheLineInStep) {
    // Throws in the middle of an export. The exception must reach the caller, and the call after
    // it must still get its own answer.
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
    // The cut must be seen by the server before the pings begin, or the next wait could be
    // satisfied by the old connection.
    WaitUntil([&] { return server.GetConnectedSessionCount() == 0; });
    ConnectionOf(shop.Session()).SetOptions({.pingInterval = std::chrono::milliseconds(5)});
    WaitUntil([&] { return server.GetConnectedSessionCount() == 1; });
    // The lock is still held, so the ping resumed the old session and did not start a new one.
    EXPECT_TRUE(tally.TableIsLocked());
}

}  // namespace
}  // namespace dovudu
