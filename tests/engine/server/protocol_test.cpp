#include <random>

#include "engine/remote/protocol/admin_requests.h"
#include "engine/remote/protocol/statement_requests.h"
#include "engine/server/server.h"
#include "engine/storage/engine_manager.h"
#include "server_test.h"
#include "tests/support/files/loopback_certificate.h"

namespace dovudu {
namespace {

const Transfer kPatient{std::chrono::seconds(60)};

TEST(Messages, HaveTheirSizesAndCompressionCodes) {
    EXPECT_EQ(EncodeMessage({1}, nullptr).size(), 32);
    EXPECT_EQ(EncodeMessage({1, Pack(7)}, nullptr).size(), 40);
    for (const auto& [size, code] : {std::pair(10, 60), {500, 61}, {5000, 6}})
        EXPECT_EQ(EncodeMessage({1, Bytes(size), 6}, nullptr)[20], code);

    TDOVUDUPassword cipher("key");
    const Bytes clear = EncodeMessage({1, Pack(7)}, nullptr), sealed = EncodeMessage({1, Pack(7)}, &cipher);
    EXPECT_TRUE(std::equal(clear.begin(), clear.begin() + 20, sealed.begin()));
    EXPECT_NE(clear, sealed);
    EXPECT_EQ(TranslateRequestConstant(1360), "REQUEST_DELETERECORDBLOCK");
    EXPECT_EQ(TranslateRequestConstant(840), "");
}

TEST(Messages, AreReadWholeFromPiecesAndNeverFromHalf) {
    const Socket listener = Socket::Listen({.address = "127.0.0.1"});
    const Socket reader = Socket::Connect({.address = "127.0.0.1", .port = listener.LocalPort()});
    const Bytes frame = EncodeMessage({7, Bytes(100, 1)}, nullptr);
    const std::jthread writer([&] {
        const Socket peer = listener.Accept();
        for (const Byte& byte : frame)
            peer.Send({&byte, 1}, kPatient.timeout);
        peer.Send(ConstByteSpan(frame).first(50), kPatient.timeout);
    });
    EXPECT_EQ(ReceiveMessage(reader, nullptr, kPatient).data, Bytes(100, 1));
    EXPECT_THROW(ReceiveMessage(reader, nullptr, kPatient), EDOVUDUSocketException);
}

class Protocol : public ServerTest {
protected:
    Socket Dial() {
        Socket socket = Socket::Connect({.address = "127.0.0.1", .port = server.GetMainPort()});
        socket.SecureAsClient(TlsContext::ForClient(testing_support::TestCertificate().certificateFile), "127.0.0.1",
                              kPatient.timeout);
        return socket;
    }

    static int Ask(const Socket& socket, const RequestInfo& request, Bytes data = {}) {
        SendFrame(socket, EncodeMessage({request.Code(), std::move(data)}, nullptr), kPatient);
        return ReceiveMessage(socket, nullptr, kPatient).code;
    }
};

TEST_F(Protocol, NothingIsServedBeforeALogin) {
    const Socket socket = Dial();
    EXPECT_EQ(Ask(socket, REQUEST_GETSERVERNAME), DOVUDU_REMOTENOLOGIN);
    EXPECT_EQ(Ask(socket, REQUEST_CONNECTPARAMS, Pack(kEngineVersion, ClientIdentity())), 0);
    EXPECT_EQ(Ask(socket, REQUEST_OPENDATADIR, Pack(std::string(TestServer::kDatabase), false)), DOVUDU_REMOTENOLOGIN);

    EXPECT_EQ(Ask(Dial(), REQUEST_CONNECTPARAMS, Pack(std::int64_t{30000}, ClientIdentity())), DOVUDU_REMOTEVERSION);
    const int victim = shop.Session().CurrentRemoteID();
    EXPECT_EQ(Ask(Dial(), REQUEST_RECONNECT, Pack(kEngineVersion, victim, ClientIdentity(), std::string())),
              DOVUDU_REMOTECONNECT);
}

TEST_F(Protocol, AMalformedMessageEndsOnlyItsConnection) {
    const Bytes good = EncodeMessage({REQUEST_CONNECTPARAMS.Code(), Pack(kEngineVersion, ClientIdentity())}, nullptr);
    const auto changed = [&](int offset, std::int32_t value) {
        Bytes frame = good;
        WriteLE<std::int32_t>(&frame[offset], value);
        return frame;
    };
    const Bytes bomb = EncodeMessage({REQUEST_CONNECTPARAMS.Code(), Bytes(1 << 20), 9}, nullptr);
    for (const Bytes& frame :
         {changed(0, 0), changed(16, -8), changed(16, 1 << 30), changed(23, 1000), changed(27, -1), bomb}) {
        const Socket socket = Dial();
        SendFrame(socket, frame, kPatient);
        EXPECT_THROW(ReceiveMessage(socket, nullptr, kPatient), EDOVUDUSocketException);
    }
    EXPECT_EQ(tally.RecordCount(), 1);
}

TEST_F(Protocol, HandlesAndSizesAreChecked) {
    auto stranger = shop.AnotherUser();
    RemoteConnection& theirs = ConnectionOf(stranger.session);
    EXPECT_EQ(EngineErrorOf([&] { theirs.Call(REQUEST_FREECURSOR, 1); }), DOVUDU_REMOTEINVREQUEST);
    EXPECT_EQ(EngineErrorOf([&] { theirs.Call(REQUEST_GETUSERNAMES); }), DOVUDU_REMOTEINVREQUEST);

    RemoteConnection& own = ConnectionOf(shop.Session());
    EXPECT_EQ(
        EngineErrorOf([&] { own.Exchange(REQUEST_APPENDRECORD, Pack(CursorCall{1}, RecordWrite{Bytes(3)}, true)); }),
        DOVUDU_REMOTEINVREQUEST);

    // Counting on from these would overflow.
    const Bytes find = Pack(CursorCall{1}, WireKey{{}, INT32_MAX, 1}, true);
    EXPECT_EQ(EngineErrorOf([&] { own.Exchange(REQUEST_FIND, find); }), DOVUDU_REMOTEINVREQUEST);
    const int statement = own.Call(REQUEST_CREATESTMT, 1);
    EXPECT_EQ(EngineErrorOf(
                  [&] { own.Call(REQUEST_PREPARESTMT, statement, "SELECT * FROM Tally", 1, INT32_MAX, false, -1); }),
              DOVUDU_REMOTEINVREQUEST);
    EXPECT_EQ(tally.RecordCount(), 1);
}

// Each request of a walk through the cursor's operations is sent again with bytes changed at random.
TEST_F(Protocol, DamagedRequestsNeverBringTheServerDown) {
    const CursorCall call{1};
    const Bytes record(tally.Handle()->RecordSize(), 1), key(tally.Handle()->BookmarkSize(), 1);
    const std::vector<BlockRow> rows{{record, key}};
    const std::pair<const RequestInfo*, Bytes> requests[] = {
        {&REQUEST_SETINDEXNAME, Pack(call, Byte{0})},
        {&REQUEST_SETTORECNO, Pack(call, 1)},
        {&REQUEST_SETTOBOOKMARK, Pack(call, key, true)},
        {&REQUEST_FIND, Pack(call, WireKey{key, 1}, true)},
        {&REQUEST_SETRANGE, Pack(call, WireKey{key, 0, 1}, WireKey{key, 1})},
        {&REQUEST_RESETRANGE, Pack(call)},
        {&REQUEST_LOCATE, Pack(call, std::vector{1}, record, LocateOptions())},
        {&REQUEST_GETCURRECORD, Pack(call, record)},
        {&REQUEST_APPENDRECORD, Pack(call, RecordWrite{record}, true)},
        {&REQUEST_MODIFYRECORD, Pack(call, RecordWrite{record}, true, true)},
        {&REQUEST_DELETERECORD, Pack(call, record, true)},
        {&REQUEST_ADDEXPRFILTER, Pack(call, FilterDefinition{"Count > 0"})},
        {&REQUEST_ACTIVATEFILTER, Pack(call, 1)},
        {&REQUEST_DROPFILTER, Pack(call, 1)},
        {&REQUEST_READBOOKMARKRECORDBLOCK, Pack(call, 1, key, true, 5)},
        {&REQUEST_READABSOLUTERECORDBLOCK, Pack(call, 1, 5)},
        {&REQUEST_DELETERECORDBLOCK, Pack(call, rows)},
        {&REQUEST_LOADFROMSTREAM, Pack(call, tally.Handle()->SaveToStream(), StreamMode::Records)},
    };
    std::mt19937 random(1);
    RemoteConnection& connection = ConnectionOf(shop.Session());
    for (int round = 0; round < 200; ++round) {
        for (auto [request, data] : requests) {
            data[random() % data.size()] = static_cast<Byte>(random());
            EngineErrorOf([&] { connection.Exchange(*request, data); });
        }
    }
    tally.Close();
    EXPECT_TRUE(tally.VerifyTable());
}

// Before its login a connection is ended when the connect timeout has passed since it came, whatever it sends
// meanwhile.
TEST(Arrivals, AConnectionThatDoesNotLogInIsEndedAtTheConnectTimeout) {
    const testing_support::TempFolder home;
    TDOVUDUServerManager server({.main = {"127.0.0.1"},
                                 .allowPlain = true,
                                 .configFileName = home.File("server.scf"),
                                 .configPassword = "key",
                                 .hashPassword = std::identity(),
                                 .verifyPassword = std::equal_to()},
                                {}, {});
    server.Configuration().Change([](ServerData& data) { data.config.connectTimeout = 1; });
    server.StartMainServer();
    const Socket stranger = Socket::Connect({.address = "127.0.0.1", .port = server.MainPort()});
    const ClientIdentity identity{.processName = "stranger"};
    SendFrame(stranger, EncodeMessage({REQUEST_CONNECTPARAMS.Code(), Pack(kEngineVersion, identity)}, nullptr),
              kPatient);
    EXPECT_EQ(ReceiveMessage(stranger, nullptr, kPatient).code, 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int answered = 0;
    try {
        while (std::chrono::steady_clock::now() < giveUp) {
            SendFrame(stranger, EncodeMessage({REQUEST_PING.Code()}, nullptr), kPatient);
            EXPECT_EQ(ReceiveMessage(stranger, nullptr, kPatient).code, DOVUDU_REMOTENOLOGIN);
            ++answered;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "The connection stood for 10 s";
    } catch (const EDOVUDUSocketException&) {
        EXPECT_GT(answered, 0);
    }
}

}  // namespace
}  // namespace dovudu
