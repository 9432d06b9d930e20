#include "engine/components/table.h"

#include "engine/base/paths.h"
#include "engine/components/table/encoding.h"
#include "engine/remote/client/factories.h"
#include "engine/storage/session/database_manager.h"
#include "platform/core/ansi.h"
#include "platform/core/paths.h"

namespace dovudu {

TDOVUDUTable::TDOVUDUTable() = default;

TDOVUDUTable::TDOVUDUTable(const TDOVUDUDatabase& database, const QString& tableName, const QString& indexName)
    : index_(indexName) {
    SetDatabase(database);
    SetTableName(tableName);
}

TDOVUDUTable::TDOVUDUTable(const QString& databaseName, const QString& tableName, const QString& indexName)
    : index_(indexName) {
    SetDatabaseName(databaseName);
    SetTableName(tableName);
}

TDOVUDUTable::~TDOVUDUTable() {
    Shutdown();
}

void TDOVUDUTable::SetTableName(const QString& name) {
    if (name == tableName_)
        return;
    CheckInactive();
    const std::string path = ConvertSlashes(name.toStdString());
    if (const std::string folder(ExtractFilePath(path)); !folder.empty())
        SetDatabaseName(QString::fromStdString(folder));
    tableName_ = QString::fromStdString(std::string(ExtractFileName(path)));
}

void TDOVUDUTable::SetExclusive(bool exclusive) {
    if (exclusive != exclusive_)
        CheckInactive();
    exclusive_ = exclusive;
}

bool TDOVUDUTable::ReadOnly() const {
    return readOnly_ || (cursor_ && cursor_->Mode().readOnly);
}

void TDOVUDUTable::SetReadOnly(bool readOnly) {
    if (readOnly != readOnly_)
        CheckInactive();
    readOnly_ = readOnly;
}

bool TDOVUDUTable::Exists() {
    return Active() || (!tableName_.isEmpty() && UseDatabase()->Handle().TableExists(tableName_.toStdString()));
}

QString TDOVUDUTable::FullTableName() const {
    CheckActive();
    const TDOVUDUDatabase& database = *Database();
    return platform::JoinPath(database.Handle().IsRemote() ? database.RemoteDatabase() : database.Directory(),
                              tableName_);
}

std::unique_ptr<TDOVUDUCursor> TDOVUDUTable::CreateCursor(TDOVUDUDatabase& database, bool exclusive) const {
    if (tableName_.isEmpty())
        throw platform::DatasetError("Missing table name");
    std::unique_ptr<TDOVUDUCursor> cursor = NewCursor(database.Handle());
    cursor->SetTableName(tableName_.toStdString());
    cursor->Mode().exclusive = exclusive;
    cursor->Mode().readOnly = readOnly_;
    return cursor;
}

TDOVUDUCursor* TDOVUDUTable::CreateHandle() {
    databaseUse_ = UseDatabase();
    cursor_ = CreateCursor(*databaseUse_, exclusive_);
    cursor_->OpenCursor();
    ReadDefs(*cursor_);
    if (!index_.isEmpty())
        SelectIndex(*cursor_, index_, byFields_);
    return cursor_.get();
}

void TDOVUDUTable::PrepareCursor() {
    ApplyMasterRange();
    TDOVUDUDBDataSet::PrepareCursor();
}

void TDOVUDUTable::DestroyHandle() {
    keys_.reset();
    const DatabaseUse use = std::move(databaseUse_);
    if (const auto cursor = std::move(cursor_))
        cursor->CloseCursor();
}

// On the table's own cursor when it is open, else on one that is made for the purpose.
void TDOVUDUTable::WithCursor(bool open, bool exclusive, const CursorWork& work) {
    if (cursor_)
        return work(*cursor_);
    const DatabaseUse use = UseDatabase();
    const auto cursor = CreateCursor(*use, exclusive);
    if (open)
        cursor->OpenCursor();
    work(*cursor);
    cursor->CloseCursor();
}

void TDOVUDUTable::WithOpenCursor(const CursorWork& work) {
    Active() ? TDOVUDUDBDataSet::WithOpenCursor(work) : WithCursor(true, false, work);
}

void TDOVUDUTable::ReadDefs(const TDOVUDUCursor& cursor) {
    fieldDefs_ = DecodeFields(cursor);
    indexDefs_ = DecodeIndexes(cursor);
}

void TDOVUDUTable::UpdateDefs() {
    WithCursor(true, false, [this](const TDOVUDUCursor& cursor) { ReadDefs(cursor); });
}

QStringList TDOVUDUTable::GetIndexNames() {
    UpdateDefs();
    QStringList names;
    for (const TDOVUDUIndexDef& index : indexDefs_) {
        if (!index.name.isEmpty())
            names += index.name;
    }
    return names;
}

TableOptions TDOVUDUTable::Options() {
    TableOptions options;
    WithCursor(true, false, [&](TDOVUDUCursor& cursor) { options = DecodeOptions(cursor); });
    return options;
}

TDOVUDUDataHeader TDOVUDUTable::Header() {
    TDOVUDUDataHeader header;
    WithCursor(false, false, [&](TDOVUDUCursor& cursor) { header = cursor.GetDataHeader(); });
    return header;
}

bool TDOVUDUTable::Encrypted() {
    return Header().encrypted;
}

QString TDOVUDUTable::Description() {
    return platform::FromAnsi(Header().description);
}

QString TDOVUDUTable::VersionNum() {
    return QString::fromStdString(VersionToStr(Header().versionNum));
}

int TDOVUDUTable::UserMajorVersion() {
    return Header().userMajorVersion;
}

int TDOVUDUTable::UserMinorVersion() {
    return Header().userMinorVersion;
}

int TDOVUDUTable::LocaleID() {
    return Header().localeId;
}

int TDOVUDUTable::LastAutoIncValue() {
    return Header().lastAutoIncId;
}

platform::DateTime TDOVUDUTable::LastUpdated() {
    return platform::DateTime::FromDays(Header().lastUpdated);
}

TDOVUDUCursor& TDOVUDUTable::OpenHandle() const {
    CheckActive();
    return *Handle();
}

int TDOVUDUTable::PhysicalRecordCount() const {
    return OpenHandle().TotalRecordCount();
}

qint64 TDOVUDUTable::TableSize() const {
    return OpenHandle().GetTableSize();
}

void TDOVUDUTable::LockTable() {
    OpenHandle().LockTable();
}

void TDOVUDUTable::UnlockTable() {
    OpenHandle().UnlockTable();
}

void TDOVUDUTable::DeferIndex(const QString& name) {
    OpenHandle().DeferIndex(name.toStdString());
}

void TDOVUDUTable::DeferTextIndex() {
    OpenHandle().DeferTextIndex();
}

int TDOVUDUTable::BuildDeferredIndexes(qint64 budget) {
    return OpenHandle().BuildDeferredIndexes(budget);
}

void TDOVUDUTable::SetRecordCache(qint64 bytes) {
    OpenHandle().SetRecordCache(bytes);
}

void TDOVUDUTable::SetIndexCache(qint64 bytes) {
    OpenHandle().SetIndexCache(bytes);
}

bool TDOVUDUTable::TableIsLocked() const {
    return OpenHandle().TableIsLocked();
}

bool TDOVUDUTable::RecordIsLocked() {
    TDOVUDUCursor& cursor = OpenHandle();
    return SeatCursor() && cursor.RecordIsLocked();
}

bool TDOVUDUTable::LockSemaphore(int number) {
    return OpenHandle().LockSemaphore(number);
}

bool TDOVUDUTable::UnlockSemaphore(int number) {
    return OpenHandle().UnlockSemaphore(number);
}

}  // namespace dovudu
