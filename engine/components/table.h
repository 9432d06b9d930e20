#pragma once

#include <QString>
#include <QStringList>
#include <concepts>
#include <memory>

#include "engine/components/data/database_dataset.h"
#include "engine/components/table/definitions.h"
#include "platform/dataset/guards.h"

namespace dovudu {

struct TDOVUDUDataHeader;

// One table, in the order of one of its indexes.
//
//     TDOVUDUTable shades(company, "Shades");
//     shades.Open();
//     if (shades.FindKey(stockId, shade))
//         EditRow(shades, [&] { shades.Set(OnHold, shades.Get(OnHold) + qty); });
//     shades.SetRange({stockId});
//     for (auto& row : shades.Rows()) ...
//
// As a detail (SetMaster) it shows the rows whose leading index fields equal the master's fields.
class TDOVUDUTable : public TDOVUDUDBDataSet {
public:
    TDOVUDUTable();
    TDOVUDUTable(const TDOVUDUDatabase& database, const QString& tableName, const QString& indexName = {});
    // In the default session; `databaseName` may be a folder or "Memory".
    TDOVUDUTable(const QString& databaseName, const QString& tableName, const QString& indexName = {});
    ~TDOVUDUTable() override;

    // These change only while it is closed. A name with a folder sets the database name too.
    const QString& TableName() const { return tableName_; }
    void SetTableName(const QString& name);
    bool Exclusive() const { return exclusive_; }
    void SetExclusive(bool exclusive);
    bool ReadOnly() const;  // also when the table can only be opened so
    void SetReadOnly(bool readOnly);

    bool Exists();
    QString FullTableName() const;

    // The index: by name (empty is the primary one), or by its leading fields. A change cancels the range and keeps
    // the current row.
    QString IndexName() const { return byFields_ ? QString() : index_; }
    QString IndexFieldNames() const { return byFields_ ? index_ : QString(); }
    void SetIndexName(const QString& name) { SetIndex(name, false); }
    void SetIndexFieldNames(const QString& fields) { SetIndex(fields, !fields.isEmpty()); }
    int IndexFieldCount() const;
    platform::Field& IndexField(int position) const;
    int KeySize() const;
    QStringList GetIndexNames();

    // Searching. The values fill the leading fields of the index.
    // -------------------------------------------------------- Moves to the first row with this key; false, and no
    // move, when there is none.
    bool FindKey(const platform::Values& key);
    template <std::convertible_to<platform::Value>... Parts>
    bool FindKey(const Parts&... parts) {
        return FindKey(platform::Values{platform::Value(parts)...});
    }
    // Moves to the first row whose key is not below this one, or else the last.
    void FindNearest(const platform::Values& key);
    // Moves to the row on which another dataset of the same table stands.
    void GotoCurrent(TDOVUDUTable& other);

    // Ranges. Both ends are included; an empty end is open. Setting one moves to its first row.
    // ------------------------
    void SetRange(const platform::Values& start, const platform::Values& end);
    void SetRange(const platform::Values& key) { SetRange(key, key); }
    // The same, moving to the range's last row: the first is never read.
    void SetRangeOnLast(const platform::Values& start, const platform::Values& end);
    void CancelRange();  // the current row stays
    bool Ranged() const;

    // The same, with the key written field by field. Set... begins with an empty key, Edit... with the last one.
    void SetKey();
    void EditKey();
    bool GotoKey();
    void GotoNearest();
    void SetRangeStart();
    void SetRangeEnd();
    void EditRangeStart();
    void EditRangeEnd();
    void ApplyRange();
    // How many leading fields of the key being written count; 0 is all.
    int KeyFieldCount() const;
    void SetKeyFieldCount(int count);

    // Locks, of an open table -----------------------------------------------------------------------------------------
    void LockTable();
    void UnlockTable();
    bool TableIsLocked() const;
    bool RecordIsLocked();
    bool LockSemaphore(int number);
    bool UnlockSemaphore(int number);

    // Indexes built later, of an open table of this process that nobody else uses meanwhile (TDOVUDUCursor).
    void DeferIndex(const QString& name);
    void DeferTextIndex();
    int BuildDeferredIndexes(qint64 budget);
    // Of an open table of this process: how much of its records, and of its index pages, the session caches
    // (TDOVUDUCursor).
    void SetRecordCache(qint64 bytes);
    void SetIndexCache(qint64 bytes);

    // Structure. Opening reads the definitions from the table; UpdateDefs does so at any time.
    // -------------------------
    TDOVUDUFieldDefs& FieldDefs() { return fieldDefs_; }
    TDOVUDUIndexDefs& IndexDefs() { return indexDefs_; }
    void UpdateDefs();
    // As the table has them: change a copy for AlterTable. An encrypted table needs its password in the session.
    TableOptions Options();
    // These read the file's header, and need no password.
    bool Encrypted();
    QString Description();
    QString VersionNum();  // of the file format
    int UserMajorVersion();
    int UserMinorVersion();
    int LocaleID();
    int LastAutoIncValue();
    platform::DateTime LastUpdated();
    // Of an open table, whatever its range and filter.
    int PhysicalRecordCount() const;
    qint64 TableSize() const;

    // Maintenance of a closed table -----------------------------------------------------------------------------------
    // From FieldDefs and IndexDefs.
    void CreateTable(const TableOptions& options = {});
    void AlterTable(const TableOptions& options, bool suppressBackups = false);
    void DeleteTable();
    void RenameTable(const QString& newTableName);
    void OptimizeTable(const QString& indexName = {}, bool suppressBackups = false);
    bool VerifyTable();  // true when nothing is wrong
    bool RepairTable(bool forceIndexRebuild = false);
    void UpgradeTable();

    // Maintenance of a table that is closed, or open exclusively ------------------------------------------------------
    void EmptyTable();
    void AddIndex(TDOVUDUIndexDef index);
    void DeleteIndex(const QString& name);
    void DeleteAllIndexes();
    // This one also while others have it open.
    void CopyTable(const QString& newDatabaseName, const QString& newTableName, bool copyData = true);

    // Remembers index, range, filter and current row, and puts them back at the end of the scope; the controls stay
    // still meanwhile. For borrowing a table that others are looking at.
    class KeepView;

protected:
    TDOVUDUCursor* CreateHandle() override;
    void DestroyHandle() override;
    void PrepareCursor() override;
    void WithOpenCursor(const CursorWork& work) override;
    std::function<void()> SaveRangeAndFilterData() override;
    void WriteField(platform::Row& row, const platform::Field& field, const platform::Value& value) override;
    void MasterChanged() override;
    std::vector<platform::Field*> DetailFields() override;
    void KeyEditEnded(bool posted) override;

private:
    struct Key;
    struct Keys;
    struct KeyField;

    std::unique_ptr<TDOVUDUCursor> CreateCursor(TDOVUDUDatabase& database, bool exclusive) const;
    void WithCursor(bool open, bool exclusive, const CursorWork& work);
    void WithClosedTable(const CursorWork& work);
    void WithExclusiveTable(const CursorWork& work);
    void ReadDefs(const TDOVUDUCursor& cursor);
    void ChangeIndexes(const CursorWork& change);
    TDOVUDUDataHeader Header();
    TDOVUDUCursor& OpenHandle() const;

    void SetIndex(const QString& index, bool byFields);
    void SelectIndex(TDOVUDUCursor& cursor, const QString& index, bool byFields);
    Keys& OpenKeys();
    Key& EditedKey() const;
    void ClearKey(Key& key) const;
    void FillKey(Key& key, const platform::Values& values);
    const KeyField& IndexKeyField(int position);
    bool WriteKeyValue(Key& key, const KeyField& field, const platform::Value& value);
    void BeginKey(Key Keys::*which, bool clear);
    // With `toAnEndNext`, the caller moves to an end of the range straight after.
    void SetCursorRange(bool toAnEndNext = false);
    void ApplyMasterRange();
    std::function<void()> RememberRange();

    QString tableName_;
    QString index_;
    bool byFields_ = false;
    bool exclusive_ = false;
    bool readOnly_ = false;
    TDOVUDUFieldDefs fieldDefs_;
    TDOVUDUIndexDefs indexDefs_;
    DatabaseUse databaseUse_;
    std::unique_ptr<TDOVUDUCursor> cursor_;
    std::shared_ptr<Keys> keys_;
};

class TDOVUDUTable::KeepView {
public:
    explicit KeepView(TDOVUDUTable& table);
    ~KeepView() noexcept(false);

private:
    platform::KeepPlace place_;  // first, so that it goes back to the row once the view is restored
    std::function<void()> restore_;
    TDOVUDUTable& table_;
    int exceptions_ = std::uncaught_exceptions();
};

}  // namespace dovudu
