/*
 * Opens the engine session and database, lends out pooled tables as Records, and nests
 * transactions. Reads go through Borrow, which decides whether a table must look for other
 * workstations' changes. Of nested Transaction scopes, the outermost alone starts, commits or
 * rolls back in the engine; the inner ones change the depth and may mark the whole as spoilt.
 * Actions deferred meanwhile run once the outermost has ended.
 */
#include "kovra/procs/company/database.h"

#include <QFileInfo>
#include <cassert>
#include <utility>

#include "engine/components/session.h"
#include "kovra/procs/company/table_pool.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

using dovudu::TDOVUDUSession;

constexpr char kRemoteDatabaseName[] = "Kovra Zandor";
constexpr char kPrivateFolder[] = "DbTemp";

// The folder is checked only without a server, since a remote session does not read its tables
// from there.
std::unique_ptr<TDOVUDUSession> OpenSession(const Connection& connection) {
    auto session = std::make_unique<TDOVUDUSession>("sKovra", TDOVUDUSession::Naming::Automatic);
    if (const auto& server = connection.server) {
        session->SessionType = dovudu::stRemote;
        session->RemoteAddress = server->address;
        session->RemotePort = server->port;
        session->RemoteUser = server->user;
        session->RemotePassword = server->password;
    } else {
        if (!QFileInfo(connection.folder).isDir())
            throw UserError("The specified path : " + connection.folder + " does not exist.");
        const QString privateFolder = JoinPath(connection.folder, kPrivateFolder);
        EnsureFolder(privateFolder);
        session->PrivateDir = privateFolder;
    }
    session->Open();
    if (!connection.tablePassword.isEmpty())
        session->AddPassword(connection.tablePassword);
    return session;
}

}  // namespace

// The session must be open before the database, and both before the pool. The members are declared
// in the same order, so they are destroyed the other way round, the pool first.
Database::Database(const Connection& connection) : connection_(connection) {
    connection_.folder = NormalizePath(connection.folder);
    session_ = OpenSession(connection_);
    database_ = std::make_unique<dovudu::TDOVUDUDatabase>(*session_, "Kovra", connection_.folder);
    if (connection_.server)
        database_->RemoteDatabase = kRemoteDatabaseName;
    database_->Open();
    pool_ = std::make_unique<TablePool>(*this);
}

// Defined here because the header merely declares the classes that the unique_ptrs own.
Database::~Database() = default;

// The table may still carry the range of an earlier borrower, so callers either set a new one or
// go through Whole.
Records Database::Borrow(const TableIndex& index) {
    PooledTable& pooled = pool_->Idle(index);
    Records records(pooled);
    // While a transaction runs nobody else writes, so one look for their changes serves all of it.
    if (!InTransaction() || pooled.refreshedIn != transactions_)
        pooled.table.Refresh();
    // Zero marks a refresh made outside a transaction. The count is already 1 in the first
    // transaction, so a table last refreshed before it is refreshed again.
    pooled.refreshedIn = InTransaction() ? transactions_ : 0;
    return records;
}

Records Database::Whole(const TableIndex& index) {
    Records records = Borrow(index);
    if (records.table_->table.Ranged())
        records.table_->table.CancelRange();
    return records;
}

Records Database::Find(const TableIndex& index, const Key& key) {
    Records records = Whole(index);
    records.onRow_ = records.table_->table.FindKey(static_cast<const Values&>(key));
    return records;
}

Records Database::All(const TableIndex& index) {
    Records records = Whole(index);
    records.First();
    return records;
}

Records Database::Range(const TableIndex& index, const Key& from, const Key& to) {
    Records records = Borrow(index);
    records.table_->table.SetRange(from, to);
    records.Settle(false);
    return records;
}

Records Database::Last(const TableIndex& index, const Key& key) {
    Records records = Borrow(index);
    records.table_->table.SetRangeOnLast(key, key);
    records.Settle(false);
    return records;
}

Records Database::Insert(const TableSchema& table, const Changes& values) {
    return Insert(table, values, nullptr);
}

Records Database::Insert(const TableSchema& table, const Changes& values,
                         const std::function<Changes(const Dataset&)>& more) {
    Records records = Whole(table);
    Dataset& data = *records.data_;
    data.Insert();
    Apply(values, data);
    if (more)
        Apply(more(data), data);
    data.Post();
    records.Settle(false);
    return records;
}

void Database::ChangeSettings(const TableSchema& table, const Changes& changes) {
    // Looks for the row inside the transaction, so that two workstations cannot both find none and
    // both add one.
    Transaction transaction(*this);
    if (Records row = All(table))
        row.Update(changes);
    else
        Insert(table, changes);
    transaction.Commit();
}

void Database::CloseIdleTables() {
    pool_->CloseIdle();
}

void Database::OutsideTransaction(std::function<void()> action) {
    if (InTransaction())
        deferred_.push_back(std::move(action));
    else
        action();
}

// Depth and count go up only after the engine has started, so a failed start leaves both as they
// were.
Transaction::Transaction(Database& database) : database_(database), outermost_(!database.InTransaction()) {
    if (outermost_) {
        database.Component().StartTransaction();
        ++database.transactions_;
        database.spoilt_ = false;
    }
    ++database.depth_;
}

// May throw, as a rollback or a deferred action can fail. More uncaught exceptions than at the
// start mean that this scope is being left by an error; a second one escaping then would end the
// program, so it is swallowed.
Transaction::~Transaction() noexcept(false) {
    if (ended_)
        return;
    if (std::uncaught_exceptions() == exceptions_) {
        End();
        return;
    }
    // Makes Commit of the outer scopes fail even if the error is caught on the way. The next
    // outermost scope clears it.
    database_.spoilt_ = true;
    try {
        End();
    } catch (const std::exception&) {
        // The error that is on its way is the one that the user needs to see.
    }
}

// If this throws, the scope has not ended yet, so the destructor still ends it and, for the
// outermost, rolls back.
void Transaction::Commit() {
    assert(!ended_);
    if (database_.spoilt_)
        throw UserError("The changes were not saved, because one of them failed.");
    if (outermost_)
        database_.Component().Commit();
    End();
}

void Transaction::End() {
    ended_ = true;
    --database_.depth_;
    if (!outermost_)
        return;
    // Taken out of the member with the depth already back at 0, so an action can open a
    // transaction and defer others without touching this list.
    const auto deferred = std::exchange(database_.deferred_, {});
    // After a successful Commit the engine is no longer in a transaction, so this rolls back only
    // what was left uncommitted.
    if (database_.Component().InTransaction())
        database_.Component().Rollback();
    for (const auto& action : deferred)
        action();
}

}  // namespace kovra
