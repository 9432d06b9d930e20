#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kovra/procs/company/records.h"

namespace dovudu {
class TDOVUDUDatabase;
class TDOVUDUSession;
}  // namespace dovudu

namespace kovra {

class TablePool;

struct RemoteServer {
    QString address;
    int port = 0;
    QString user;
    QString password;
};

struct Connection {
    QString folder;
    QString tablePassword;
    // With a server, the tables are those of its database "Kovra Zandor"; the folder still names the company.
    std::optional<RemoteServer> server;
};

// A folder of tables, open in an engine session of its own. A table is opened when first used and then kept open.
// Every read sees what other workstations have committed. It must outlive all Records and datasets made from it.
class Database {
public:
    explicit Database(const Connection& connection);  // throws when the folder or server cannot be reached
    virtual ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& Folder() const { return connection_.folder; }
    const QString& TablePassword() const { return connection_.tablePassword; }
    dovudu::TDOVUDUSession& Session() const { return *session_; }
    dovudu::TDOVUDUDatabase& Component() const { return *database_; }

    // A table passes for its primary index. A key may be shorter than the index.
    Records Find(const TableIndex& index, const Key& key);  // the first row with that key
    Records All(const TableIndex& index);
    Records Range(const TableIndex& index, const Key& key) { return Range(index, key, key); }
    Records Range(const TableIndex& index, const Key& from, const Key& to);
    Records Last(const TableIndex& index, const Key& key);  // the same range, on its last row
    bool Exists(const TableIndex& index, const Key& key) { return static_cast<bool>(Find(index, key)); }

    // Adds a row and stands on it. Columns left out get their defaults.
    Records Insert(const TableSchema& table, const Changes& values);
    // The same, with the values that `more` works out from the row as `values` leave it, before it is written.
    Records Insert(const TableSchema& table, const Changes& values, const std::function<Changes(const Dataset&)>& more);

    // One value of the row with this primary key; 0, "" or false when there is no such row.
    //     company.Lookup(Stock.Description, {stockId})
    template <typename T>
    T Lookup(const TableColumn<T>& column, const Key& key) {
        return Find(column.Table(), key).Get(column);
    }

    // One value of a table that holds one row: System, PrintControl, CogOptions, Regist.
    //     company.Setting(System.UseWarehouse)
    template <typename T>
    T Setting(const TableColumn<T>& column) {
        return All(column.Table()).Get(column);
    }
    // Writes to such a table, adding its row when it has none.
    void ChangeSettings(const TableSchema& table, const Changes& changes);

    // Lets go of the tables that are not borrowed, for work that needs one exclusively.
    void CloseIdleTables();

    bool InTransaction() const { return depth_ > 0; }
    // Runs `action` now, or when the running transaction has ended either way.
    void OutsideTransaction(std::function<void()> action);

private:
    friend class Transaction;

    Records Borrow(const TableIndex& index);
    Records Whole(const TableIndex& index);  // without a range

    Connection connection_;
    std::unique_ptr<dovudu::TDOVUDUSession> session_;
    std::unique_ptr<dovudu::TDOVUDUDatabase> database_;
    std::unique_ptr<TablePool> pool_;

    int depth_ = 0;              // of nested Transaction scopes
    unsigned transactions_ = 0;  // started so far
    bool spoilt_ = false;        // an inner scope ended with an error
    std::vector<std::function<void()>> deferred_;
};

// Makes the writes of a scope one. It joins the transaction that is running, or else starts one, which shuts out other
// writers and is rolled back unless committed. Read what the writes depend on inside it, and ask the user nothing.
//
// A joined scope may end uncommitted only if it wrote nothing, or by an exception, after which the whole cannot commit.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction() noexcept(false);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Of the outermost scope: writes everything through to the disk.
    void Commit();

private:
    void End();

    Database& database_;
    bool outermost_;
    bool ended_ = false;
    int exceptions_ = std::uncaught_exceptions();
};

}  // namespace kovra
