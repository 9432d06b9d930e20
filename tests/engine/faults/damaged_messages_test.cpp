// Damaged messages to a server. A client's tour of the protocol is recorded on its way there, and then played again and
// again, some of its requests followed by damaged copies.

#include <filesystem>
#include <thread>

#include "engine/remote/client/factories.h"
#include "engine/remote/client/remote_session.h"
#include "engine/remote/server_administration.h"
#include "engine/server/server.h"
#include "fuzzer.h"
#include "sample_table.h"

namespace dovudu {
namespace {

using namespace testing_support;

// Longer than the fuzzer waits.
const Transfer kPatient{std::chrono::minutes(5)};

// The order matters: GetPriorRecord fills `record`, which then supplies the values for Find,
// Locate and SetRange, and the first block supplies the bookmark and rows that the later block
// calls take.
void Navigate(TDOVUDUCursor& table) {
    Bytes record(table.RecordSize());
    table.SetIndexName("ByName");
    table.SetToEnd();
    table.GetPriorRecord(record);
    table.SetToBookmark(table.GetBookmark());
    table.Find({record, 0, 3}, true);
    table.Locate(std::array{3, 4}, record);
    table.SetRange({record, 0, 2}, {record, 1});
    table.RecordCount();
    table.ResetRange();
    const int filter = table.AddFilter({.expression = SampleConditions()[1]});
    table.ActivateFilter(filter);
    RecordBlock block = table.ReadAbsoluteRecordBlock(2, 2);
    // `at` throws on an empty block, and an exception leaving the client's thread ends the
    // process, so the sample needs enough rows that pass this filter.
    table.ReadBookmarkRecordBlock(1, block.rows.at(0).bookmark, 2, true);
    table.RefreshRecordBlock(block.rows);
    table.DropFilter(filter);

    // One value for each field, left as constructed. The row is updated while it still stands,
    // then deleted, then added again.
    const std::vector<BlockFieldValue> values(table.FieldCount());
    table.UpdateRecordBlock(values, block.rows[0]);
    table.DeleteRecordBlock(block.rows);
    table.AddRecordBlock(values, block.rows[0]);
}

void Write(TDOVUDUCursor& table) {
    table.DatabaseManager().StartTransaction({"T"});
    AppendRows(table, {SampleRow(16)});
    CurrentRow(table);
    EditCurrentRow(table, 11, "slate");
    table.DatabaseManager().CommitTransaction(false);
    table.LockSemaphore(2);
    table.ActivateFilter(table.AddFilter({.expression = "Name = 'Tile 16'"}));
    const Bytes stream = table.SaveToStream();
    table.SetToRecordNumber(1);
    DeleteCurrentRow(table);
    table.LoadFromStream(stream);
}

void Query(TDOVUDUDatabaseManager& database) {
    const auto statement = NewStatement(database);
    statement->PrepareStatement("SELECT Name, Price + 1 FROM T WHERE Id > ? AND Name <> ? ORDER BY 2");
    // One parameter for each question mark, in their order. The integer is given as raw bytes: {1,
    // 0, 0, 0} is 1 on a little-endian machine.
    const StatementParameter parameters[] = {{.dataType = DataType::Integer, .isNull = false, .value = {1, 0, 0, 0}},
                                             {.dataType = DataType::String, .isNull = false, .value = {'x'}}};
    statement->ExecuteStatement(parameters).cursor->GetNextRecord({});
}

// Each step prepares the next. The table is created open so that a row can be appended, exported
// before it is emptied so that the import has a file to read, closed before it is altered, and
// renamed last because the backup and the restore still call it Small.
void Maintain(TDOVUDUDatabaseManager& database) {
    const auto table = NewCursor(database);
    table->SetTableName("Small");
    table->Mode().exclusive = true;
    TableStructure structure = StructureOf({FieldOf("A", DataType::String, 5)}, IndexOn("", {1}));
    table->CreateTable(structure, {.leaveOpen = true});
    AppendRows(*table, {{"a"}});
    table->AddSecondaryIndex(IndexOn("Down", {-1}));
    table->ExportTable({.fileName = "a.txt", .fields = {1}});
    table->EmptyTable();
    table->ImportTable({.fileName = "a.txt", .fields = {1}});
    table->CloseCursor();
    structure.fields[0].length = 6;
    table->AlterTable(structure, {}, true);
    table->RepairTable({});
    database.Backup("a.bkp", "", 0, {"Small"});
    database.Restore("a.bkp", {"Small"});
    table->RenameTable("Other");
}

// Runs on the client thread of RecordTour and talks to the listener there, not to the server
// itself. What the session sends up to its logout becomes the tour, so a call added here adds
// requests to replay.
void Tour(int port) {
    RemoteSessionManager session({{.address = "127.0.0.1", .port = port}, "Ann", "sesame", false, "key", false}, {});
    session.SetSettings({.lockRetries = 0, .lockWait = 0});
    session.Open();
    const auto database = session.OpenDatabase("Shop", "");
    const auto table = NewCursor(*database);
    table->SetTableName("T");
    table->OpenCursor();
    Navigate(*table);
    Write(*table);
    Query(*database);
    Maintain(*database);
}

Bytes Damaged(ConstByteSpan bytes, Dice& dice) {
    const std::string damaged = dice.DamageBytes(std::string(AsText(bytes)));
    return {damaged.begin(), damaged.end()};
}

// Damages one item and leaves the row of items whole, since a server hangs up on a broken one without looking further.
Bytes WithDamagedItem(ConstByteSpan data, Dice& dice) {
    std::vector<Bytes> items;
    for (Unpacker unpacker(data); !unpacker.AtEnd();) {
        items.push_back(unpacker.Read<Bytes>());
    }
    if (!items.empty()) {
        // The higher of two draws favours the later items: of four, the last is picked 7 times in
        // 16 and the first only once.
        Bytes& item = items[std::max(dice.Below(items.size()), dice.Below(items.size()))];
        const std::size_t size = item.size();
        item = Damaged(item, dice);
        // An item of up to eight bytes gets its old length back, cut or filled up with zeros, so
        // that a damaged number keeps its width. A longer one keeps the length the damage gave it.
        item.resize(size <= sizeof(double) ? size : item.size());
    }
    Packer packer;
    // for_each takes its function by value. Without std::ref the items would go into a copy, and
    // Take would find none of them.
    std::ranges::for_each(items, std::ref(packer));
    return packer.Take();
}

// Runs a server in this process and feeds it a recorded tour. RecordTour stands between client and
// server and notes the requests, PlayOn replays them in order, and Try sends damaged copies in
// between. played_ is the place in the tour, and line_ and welcome_ belong to the session being
// played.
class DamagedMessage : public FuzzTarget {
public:
    // The temporary TableUser is gone after its statement and leaves the sample's files in the
    // working folder, where Dial copies them from. User, database, rights and a running server
    // must all be there before RecordTour logs in.
    DamagedMessage() {
        FillSample(*TableUser(".").Create("T", SampleStructure()));
        administration_.AddUser({.name = "Ann", .password = "sesame"});
        administration_.AddDatabase({.name = "Shop", .path = shop_});
        administration_.AddDatabaseUser("Shop", "Ann", kAllDatabaseRights);
        server_.StartMainServer();
        RecordTour();
    }

    void Try(Dice& dice) override {
        // Once the loop ends at least one message has been played, so `played_ - 1` is a valid
        // index below.
        while (played_ == 0 || dice.OneIn(12)) {
            PlayOn(1 + dice.Below(6));
        }
        // Mostly a copy of the message just played, so that it meets the session in the state that
        // message left. One in twenty comes from anywhere in the tour, out of its order.
        Message message = tour_[dice.OneIn(20) ? dice.Below(tour_.size()) : played_ - 1];
        if (dice.OneIn(200)) {
            message = tour_[dice.OneIn(2) ? 0 : played_ - 1];
            message.senderLevel = dice.Below(2) * 6;
            return SendAndHangUp(Damaged(EncodeMessage(message, nullptr), dice));
        }
        Play({message.code, dice.OneIn(20) ? Damaged(message.data, dice) : WithDamagedItem(message.data, dice)});
        // Damaged settings may ask for hours of waiting for each lock.
        if (message.code == REQUEST_SESSIONPARAMS.Code()) {
            Play(message);
        }
    }

private:
    // With the database as it was in the beginning, and no session left from before.
    void Dial() {
        // Removes whichever session stands first until none is left. The folder is cleared only
        // afterwards, as a session may still have files open there.
        while (const auto session = administration_.GetSessionInfo(1)) {
            administration_.RemoveSession(session->sessionId);
        }
        std::filesystem::remove_all(shop_);
        std::filesystem::create_directory(shop_);
        for (const char* file : {"T.dat", "T.idx", "T.blb"}) {
            std::filesystem::copy(file, shop_);
        }
        line_ = Connect();
        // The new line carries no session yet. At 0, PlayOn starts with the tour's first message.
        played_ = 0;
    }

    // Answers the reply. Whatever the server asks in between is answered with nothing.
    Message Exchange(const Message& request, const Socket* listener = nullptr) {
        // The request is sent once, in the loop's first clause; then replies are read until one is
        // not a callback. As kPatient outlasts the fuzzer's 60 seconds, a silent server shows as a
        // hang.
        for (SendFrame(line_, EncodeMessage(request, nullptr), kPatient);;) {
            const Message reply = ReceiveMessage(line_, nullptr, kPatient);
            if (listener != nullptr) {
                SendFrame(*listener, EncodeMessage(reply, nullptr), kPatient);
            }
            if (reply.code != DOVUDU_REMOTECALLBACK) {
                return reply;
            }
            const auto type = Unpacker(reply.data).Read<std::uint16_t>();
            if (type == kPasswordCallback.type || type == kFilterCallback.type || type == kAbortProgressCallback.type ||
                type == kDataLostCallback.type) {
                SendFrame(line_, EncodeMessage({REQUEST_CALLBACKRESPONSE.Code()}, nullptr), kPatient);
            }
        }
    }

    void RecordTour() {
        Dial();
        const Socket listener = Socket::Listen({.address = "127.0.0.1"});
        const std::jthread client([&] { Tour(listener.LocalPort()); });
        const Socket peer = listener.Accept();
        // The logout is neither recorded nor passed on, so a replayed tour does not end its own
        // session. On the way out `peer` goes before `client`, whose destructor joins the thread.
        for (Message request; (request = ReceiveMessage(peer, nullptr, kPatient)).code != REQUEST_LOGOUT.Code();) {
            Exchange(tour_.emplace_back(request), &peer);
        }
    }

    // Takes the session up again when the server has hung up.
    Bytes Play(const Message& request) {
        // A hang-up is a permitted answer: the request is not sent again, and the caller gets
        // empty data. An unknown error or a refused reconnect becomes a logic_error, which leaves
        // Try and so is a finding.
        try {
            const Message reply = Exchange(request);
            if (reply.code == DOVUDU_REMOTEUNKNOWN) {
                throw std::logic_error(fmt::format("{} met {}", TranslateRequestConstant(request.code),
                                                   Unpacker(reply.data).Read<ErrorContext>().message));
            }
            return reply.data;
        } catch (const EDOVUDUSocketException&) {
            line_ = Connect();
            const Bytes items = Pack(kEngineVersion, welcome_.sessionId, ClientIdentity(), welcome_.uniqueId);
            if (Exchange({REQUEST_RECONNECT.Code(), items}).code != 0) {
                throw std::logic_error("The session is lost");
            }
            return {};
        }
    }

    void PlayOn(int count) {
        for (; count > 0; --count) {
            // A fresh start plays the first message here and the second one below, so one pass can
            // play two, and the tour must hold at least that many.
            if (played_ == 0 || played_ == tour_.size()) {
                Dial();
                welcome_ = Unpacker(Play(tour_[played_++])).Read<Welcome>();
            }
            Play(tour_[played_++]);
        }
    }

    // On a line of its own: after a damaged frame nobody knows where the next one begins.
    void SendAndHangUp(ConstByteSpan frame) {
        const Socket line = Connect();
        SendFrame(line, frame, kPatient);
        // Leaves the server a moment with the frame before the line goes out of scope. No reply is
        // read.
        line.WaitForData(std::chrono::milliseconds(2));
    }

    Socket Connect() { return Socket::Connect({.address = "127.0.0.1", .port = server_.MainPort()}); }

    const std::string shop_ = std::filesystem::absolute("shop");
    // The messages themselves are damaged, as they would be inside TLS.
    TDOVUDUServerManager server_{{.main = {"127.0.0.1"},
                                  .encryptionPassword = "key",
                                  .allowPlain = true,
                                  .configFileName = "server.scf",
                                  .configPassword = "key",
                                  .hashPassword = std::identity(),
                                  .verifyPassword = std::equal_to()},
                                 {},
                                 {}};
    // Keeps a pointer to server_, so it must be declared after it.
    ServerAdministration administration_{&server_};
    std::vector<Message> tour_;
    Socket line_;
    Welcome welcome_;
    std::size_t played_ = 0;
};

TEST(Damaged, Messages) {
    Fuzz<DamagedMessage>(3000);
}

}  // namespace
}  // namespace dovudu
