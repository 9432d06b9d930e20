#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "engine/base/bytes.h"
#include "engine/base/enums.h"
#include "engine/base/errors.h"
#include "engine/base/types.h"
#include "platform/dataset/dataset.h"

namespace dovudu {

class TDOVUDUCursor;
class TriggerRecord;
struct CacheFailure;
enum class CacheResponse : Byte;
struct CursorRow;

struct TFilterOptions {
    bool caseInsensitive = false;
    bool noPartialCompare = false;  // a "*" at the end of a text is just a character
};

// How a delimited text file is laid out.
struct TextFormat {
    char delimiter = ',';
    bool headers = false;  // the first line names the fields
    QStringList fields;    // in column order; empty for all. An import skips the column of a name that is no field.
    QString dateFormat = "yyyy-mm-dd";
    QString timeFormat = "hh:mm:ss.zzz ampm";
    char decimalSeparator = '.';
};

enum TUpdateType { utInsert, utUpdate, utDelete };
enum TUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApplied };

// A dataset over a cursor of the engine: what tables and queries have in common. The errors of the engine pass through
// as EDOVUDUEngineError; misuse throws platform::DatasetError.
class TDOVUDUDataSet : public platform::Dataset {
public:
    ~TDOVUDUDataSet() override;

    using ProgressEvent = platform::Event<int>;                         // percent
    using SteppedProgressEvent = platform::Event<const QString&, int>;  // step, percent
    using LogEvent = platform::Event<const QString&>;

    ProgressEvent OnImportProgress, OnExportProgress, OnLoadFromStreamProgress, OnSaveToStreamProgress;
    ProgressEvent OnIndexProgress, OnCopyProgress, OnOptimizeProgress, OnAlterProgress;
    SteppedProgressEvent OnVerifyProgress, OnRepairProgress, OnUpgradeProgress;
    LogEvent OnVerifyLog, OnRepairLog, OnUpgradeLog;
    // A change of structure is about to lose data: cause, what is lost, whether to go on, whether to stop asking.
    platform::Event<DataLostCause, const QString&, bool&, bool&> OnDataLost;
    // A cached change was refused. The handler may mend the record and have it tried again.
    platform::Event<TriggerRecord&, const std::exception&, TUpdateType, TUpdateAction&> OnCachedUpdateError;

    TDOVUDUCursor* Handle() const { return handle_; }  // null while closed

    // A new row starts as a copy of the current one.
    bool CopyOnAppend() const { return copyOnAppend_; }
    void SetCopyOnAppend(bool copy) { copyOnAppend_ = copy; }
    // The fields are labelled with the descriptions that the table holds.
    bool AutoDisplayLabels() const { return autoDisplayLabels_; }
    void SetAutoDisplayLabels(bool automatic);
    // How many records one read of the disk, or one request to a server, takes in. Values below 1 are ignored.
    int LocalReadSize() const { return localReadSize_; }
    int RemoteReadSize() const { return remoteReadSize_; }
    void SetLocalReadSize(int records);
    void SetRemoteReadSize(int records);
    // A row sought by its bookmark is read by itself, not with the records that follow it in the file: for a walk that
    // reads a few rows lying far apart. Only a local table reads ahead in runs.
    bool BookmarkReadsAlone() const { return bookmarkReadsAlone_; }
    void SetBookmarkReadsAlone(bool alone);

    int RecordID() const;
    QString RecordHash() const;  // 32 hexadecimal digits
    // Writes what is cached and waits for the disk.
    void FlushBuffers();

    bool CanModify() const override;
    bool IsSequenced() const override;
    int CompareBookmarks(const platform::Bookmark& a, const platform::Bookmark& b) const override;

    // Filters ---------------------------------------------------------------------------------------------------------
    const TFilterOptions& FilterOptions() const { return filterOptions_; }
    void SetFilterOptions(TFilterOptions options);
    int FilterRecordCount();
    TDOVUDUOptimizeLevel FilterOptimizeLevel() const;
    double FilterExecutionTime() const { return filterExecutionTime_; }  // seconds
    // These move to a row that passes the filter, whether or not Filtered is on; false, and no move, without one.
    bool FindFirst() { return FindRecord(true, platform::Step::Next); }
    bool FindNext() { return FindRecord(false, platform::Step::Next); }
    bool FindPrior() { return FindRecord(false, platform::Step::Prior); }
    bool FindLast() { return FindRecord(true, platform::Step::Prior); }

    // Transfer of the rows within range and filter. A query must be open; a table need not be. ------------------------
    void ImportTable(const QString& fileName, const TextFormat& format = {});
    void ExportTable(const QString& fileName, const TextFormat& format = {});
    void LoadFromStream(const QByteArray& stream);
    QByteArray SaveToStream();

    // Cached updates: the dataset works on a private copy of its rows until they are applied or cancelled. ------------
    void BeginCachedUpdates();
    void ApplyCachedUpdates();  // ends the caching also when it fails; what was applied by then stays
    void CancelCachedUpdates();
    bool CachingUpdates() const { return cache_ != nullptr; }
    bool CachedUpdatesModified() const { return cacheModified_; }

protected:
    TDOVUDUDataSet();

    using CursorWork = std::function<void(TDOVUDUCursor&)>;

    // An open cursor, which stays the derived class's own. DestroyHandle also follows a CreateHandle that threw.
    virtual TDOVUDUCursor* CreateHandle() = 0;
    virtual void DestroyHandle() = 0;
    // Runs `work` on the dataset's cursor, once a pending edit is settled.
    virtual void WithOpenCursor(const CursorWork& work);
    // Puts the index, range and master link aside while updates are cached; the result puts them back.
    virtual std::function<void()> SaveRangeAndFilterData() { return {}; }

    // Runs `work`, which may leave the cursor anywhere and change any row, and returns to the current row.
    void Reposition(const std::function<void()>& work);
    // Call it after moving the cursor past the Dataset interface.
    void CursorPlaced() { gap_.reset(); }
    // The cursor on the table itself, also while updates are cached.
    TDOVUDUCursor* TableHandle() const;

    platform::FieldDefs OpenCursor() override;
    void PrepareCursor() override;
    void CloseCursor() override;
    platform::RowPtr NewRow() const override;
    void RenewRow(platform::RowPtr& row) const override;
    void CopyRow(const platform::Row& from, platform::Row& to) const override;
    platform::Value ReadField(const platform::Row& row, const platform::Field& field) const override;
    bool ReadInteger(const platform::Row& row, const platform::Field& field, qint64& number) const override;
    bool ReadFloat(const platform::Row& row, const platform::Field& field, double& number) const override;
    bool ReadText(const platform::Row& row, const platform::Field& field, QString& text) const override;
    void WriteField(platform::Row& row, const platform::Field& field, const platform::Value& value) override;
    bool WriteInteger(platform::Row& row, const platform::Field& field, qint64 number) override;
    bool WriteFloat(platform::Row& row, const platform::Field& field, double number) override;
    bool WriteText(platform::Row& row, const platform::Field& field, const QString& text) override;
    void SeekEnd(platform::Step side) override;
    bool Seek(const platform::Bookmark& bookmark) override;
    void SeekRowNumber(int number) override;
    bool SeekValues(std::span<platform::Field* const> fields, const platform::Values& values,
                    platform::LocateOptions options) override;
    bool Fetch(platform::Row& row, platform::Step step) override;
    int RowNumber(const platform::Row& row) override;
    int CountRows() override;
    void RefreshCursor() override;
    void ApplyFilter() override;
    void InitRow(platform::Row& row, const platform::Row* current) override;
    void LockRow(platform::Row& row) override;
    void UpdateRow(platform::Row& row) override;
    void InsertRow(platform::Row& row) override;
    void CancelRow(platform::Row& row) override;
    void DeleteRow(platform::Row& row) override;

private:
    struct Cache;

    void DescribeFields();
    void ApplyReadSize();
    bool CountsAreFiltered() const;
    void CheckNotInGap() const;
    bool WriteStored(platform::Row& row, const platform::Field& field, DataType type, ConstByteSpan bytes);
    void Write(const CursorRow& row, const std::function<void(ByteSpan record)>& write);

    void SetFilters(bool active);
    void DropFilters();
    bool DoRecordFilter(ByteSpan record);
    bool FindRecord(bool restart, platform::Step direction);

    CacheResponse DoCacheError(const CacheFailure& failure);
    void EndCachedUpdates();

    TDOVUDUCursor* handle_ = nullptr;
    // Set when a bookmark's row has gone: the side of its gap on which the cursor stands.
    std::optional<platform::Step> gap_;
    bool copyOnAppend_ = false;
    bool autoDisplayLabels_ = false;
    int localReadSize_ = 1;
    int remoteReadSize_ = 1;
    bool bookmarkReadsAlone_ = false;

    TFilterOptions filterOptions_;
    std::vector<int> filters_;  // handles on the cursor
    double filterExecutionTime_ = 0;

    std::unique_ptr<Cache> cache_;
    bool cacheModified_ = false;
};

}  // namespace dovudu
