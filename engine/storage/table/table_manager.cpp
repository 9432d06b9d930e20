// A table's files: opening, creating, closing, and writing or dropping what their caches hold.

#include "engine/storage/table/table_manager.h"

#include <cassert>
#include <chrono>
#include <thread>

#include "engine/base/scope_exit.h"
#include "engine/storage/files/atomic_write.h"
#include "engine/storage/locks/journal_marks.h"
#include "engine/storage/session/local_database_manager.h"
#include "engine/storage/session/table_swap.h"
#include "engine/storage/table/repair_log.h"

namespace dovudu {
namespace {

// An exclusive table writes its changes when they have grown to this size, and when it is closed.
constexpr std::int64_t kLargestUnwritten = 8 * 1024 * 1024;
// A query's temporary result, which goes when it is closed, is written only past this: until then it is read back from
// memory.
constexpr std::int64_t kLargestUnwrittenResult = 32 * 1024 * 1024;

TableFiles FilesOf(const TDOVUDUTableManager& table) {
    const EngineSettings& settings = EngineManager().settings;
    TableFiles files =
        table.Database().FilesOf(table.TableName(), table.Temporary() ? settings.tempExtensions : settings.extensions);
    files.data.tableName = files.index.tableName = files.blob.tableName = table.ProperTableName();
    return files;
}

}  // namespace

TDOVUDUTableManager::TDOVUDUTableManager(LocalDatabaseManager& database, std::string tableName,
                                         TableOpenOptions options)
    : database_(database),
      tableName_(std::move(tableName)),
      options_(std::move(options)),
      data_(*this),
      index_(MakeIndexFile(*this)),
      blobs_(*this),
      rowLocks_(data_.File()) {}

TDOVUDUTableManager::~TDOVUDUTableManager() {
    ReleaseLocks();
}

TDOVUDUSessionManager& TDOVUDUTableManager::Session() const {
    return database_.Session();
}

const std::string& TDOVUDUTableManager::ProperTableName() const {
    return options_.errorTableName.empty() ? tableName_ : options_.errorTableName;
}

void TDOVUDUTableManager::Raise(int code, ErrorContext context) const {
    context.databaseName = database_.GetProperDatabaseName();
    context.tableName = ProperTableName();
    RaiseError(code, std::move(context));
}

void TDOVUDUTableManager::OpenTable() {
    const TableFiles files = FilesOf(*this);
    const FileAccess access = Exclusive() ? FileAccess::Exclusive : FileAccess::Shared;
    data_.OpenFile(files.data, access);
    OpenIndexFile(files.index, access);
    if (HasBlobs()) {
        blobs_.MendVersion(options_.mendBlobVersion);
        blobs_.OpenFile(files.blob, access);
    }
    readOnly_ = database_.ReadOnly();
    ForEachOpenFile([&](TDOVUDUBufferedFile& file) {
        readOnly_ |= file.File().ReadOnly();
        markedReadOnly_ |= file.File().MarkedReadOnly();
    });
    if (!Exclusive() && !markedReadOnly_) {
        slot_ = &database_.Locks().AddTable(tableName_);
        // The headers were read without a lock, perhaps halfway through someone's write.
        slot_->ReadLock();
        // A writer of another lock file is waited for, or settled, before the headers are read again; one that wrote
        // meanwhile, which the read lock here does not keep out, has them read once more.
        SettleCommitUnderWay();
        FreeBuffers(!readOnly_ && database_.RecoverJournals(*this));
        for (bool underWay = false; data_.CheckForChanges(&underWay) || SettleCommitUnderWay(underWay);) {
            FreeBuffers(true);
        }
    } else if (!readOnly_ && !Temporary() && database_.RecoverJournals(*this)) {
        FreeBuffers(true);
    }
    const ScopeExit unlock([&] { ReadUnlockTable(); });
    if (options_.headerChecks) {
        ForEachOpenFile([](TDOVUDUBufferedFile& file) { file.CheckHeader(); });
    }
    if (Temporary()) {
        MarkFilesTemporary();
    }
}

// Only a file that is missing or too short to hold its definitions is replaced; any other failure may pass. A repair,
// or a verification, that meets one cut short takes it for a header that cannot be read: it reports the damage and
// keeps the definitions that are left, rather than drop the table's indexes unannounced.
void TDOVUDUTableManager::OpenIndexFile(const FileName& name, FileAccess access) {
    const bool missing = !FileExists(name);
    const bool cutShort = !missing && TDOVUDUEngineFile(name, access).GetSize() < kIndexFileHeaderSize;
    const bool lost = missing || (cutShort && !options_.replaceIndexHeader);
    if (lost && !database_.ReadOnly() && !data_.File().ReadOnly()) {
        // Made under a name of its own and on the disk before it takes the index file's name, as a new table's data
        // file is: a loss of power while it is written then leaves the file missing, or cut short, and so lost again,
        // never a torn header under the name, which would pass for another version's file.
        FileName made = name;
        made.path += kMadeBesideExtension;
        index_->CreateFile(made);
        index_->EditIndexDefinition(kPrimaryIndexPos) = AutoPrimaryIndexDefinition();
        index_->EditIndexDefinition(kTextIndexPos) = EmptyTextIndexDefinition();
        AtomicWrite write;
        index_->WriteChanges(write);
        write.Complete(true);
        index_->CloseFile();
        // Nobody has the one cut short open, or it could not be deleted. Another session that found the file lost at
        // the same moment may have given its own the name first: that one is the same.
        if (!missing) {
            DeleteFile(name);
        }
        try {
            RenameFile(made, name.path);
        } catch (const EDOVUDUEngineError&) {
            if (!FileExists(name)) {
                throw;
            }
            DiscardFile(made);
        }
        // The name counts once it is on the disk as well: a commit written into the file and flushed could otherwise
        // go with the name at a loss of power.
        SyncFolder(database_.Directory(), database_.InMemory());
        missingIndex_ = true;
    }
    if (options_.replaceIndexHeader) {
        indexHeaderReplaced_ = index_->OpenReplacingHeader(name, access, cutShort);
    } else {
        index_->OpenFile(name, access);
    }
}

void TDOVUDUTableManager::CreateTable(const TableStructure& structure, bool deleteOnClose, bool beside) {
    TableFiles files = FilesOf(*this);
    if (beside) {
        HoldNameBeside(files);
        files.data.path += kMadeBesideExtension;
    }
    beside_ = beside;
    // Whatever can be refused comes before a table that is being replaced is touched.
    data_.File().OpenFile(files.data, beside ? FileAccess::CreateAlways : FileAccess::ExclusiveOrCreate);
    if (data_.File().ReadOnly()) {
        Raise(DOVUDU_OSEACCES);
    }
    bool touched = data_.File().GetSize() == 0;
    const ScopeFailure removeFiles([&] {
        if (touched) {
            MarkFilesTemporary();
        }
    });
    TakePassword(structure.settings);
    data_.EditHeader().indexPageSize = structure.settings.indexPageSize;
    data_.EditHeader().blobBlockSize = structure.settings.blobBlockSize;
    UpdateDataHeader(structure.settings);
    data_.AddFields(structure.fields);
    index_->AddPrimaryIndex(structure.primaryIndex);
    for (const TDOVUDUIndexDefinition& index : structure.secondaryIndexes) {
        index_->AddSecondaryIndex(index);
    }
    index_->EditIndexDefinition(kTextIndexPos) = structure.textIndex;

    touched = true;
    data_.CreateFile(files.data);
    index_->CreateFile(files.index);
    if (HasBlobs()) {
        blobs_.CreateFile(files.blob);
    }
    ForEachOpenFile([](TDOVUDUBufferedFile& file) { file.InitializeBuffers(); });
    if (deleteOnClose) {
        MarkFilesTemporary();
    } else {
        FlushBuffers();
    }
}

// Another session may have made the table since its name was found free: none of its files is touched. Nobody makes,
// replaces, deletes or renames a table of this name while it is held. Without a data file, the index and BLOB files
// that are there are of no table: a table made before was cut short by a loss of power.
void TDOVUDUTableManager::HoldNameBeside(const TableFiles& files) {
    try {
        HoldName(database_, TableName(), nameHold_, DOVUDU_TABLEEXISTS);
    } catch (const EDOVUDUEngineError& error) {
        // Its record is damaged, and left for a person to look at; the name is taken meanwhile.
        if (error.ErrorCode() != DOVUDU_HEADERCORRUPT) {
            throw;
        }
        Raise(DOVUDU_TABLEEXISTS);
    }
    nameHold_.MarkTemporary();
    if (FileExists(files.data)) {
        Raise(DOVUDU_TABLEEXISTS);
    }
    DeleteFileIfExists(files.index);
    DeleteFileIfExists(files.blob);
}

// Should the power go before the data file has its name, the other files that are there are of no table, and the
// next table of this name replaces them.
void TDOVUDUTableManager::PutInPlace(bool keepOpen) {
    if (!beside_) {
        return;
    }
    const FileName made = data_.File().Name();
    const FileName name = FilesOf(*this).data;
    const ScopeFailure removeFiles([&] {
        if (beside_) {
            MarkFilesTemporary();
            DiscardFile(made);
        }
    });
    FlushBuffers();
    std::vector<TDOVUDUEngineFile*> files;
    ForEachOpenFile([&](TDOVUDUBufferedFile& file) { files.push_back(&file.File()); });
    FlushTogether(files);
    data_.File().CloseFile();
    try {
        RenameFile(made, name.path);
    } catch (const EDOVUDUEngineError&) {
        if (FileExists(name)) {
            Raise(DOVUDU_TABLEEXISTS);
        }
        throw;
    }
    beside_ = false;
    SyncFolder(database_.Directory(), database_.InMemory());
    nameHold_.CloseFile();
    if (!keepOpen) {
        return;
    }
    const SessionSettings& settings = Session().Settings();
    for (int retry = 0;; ++retry) {
        try {
            data_.File().OpenFile(name, FileAccess::Exclusive);
            return;
        } catch (const EDOVUDUEngineError& error) {
            if (error.ErrorCode() != DOVUDU_OSEACCES || retry >= settings.lockRetries) {
                throw;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(settings.lockWait));
    }
}

void TDOVUDUTableManager::MarkFilesTemporary() {
    deleteOnClose_ = true;
    ForEachOpenFile([](TDOVUDUBufferedFile& file) { file.File().MarkTemporary(); });
}

void TDOVUDUTableManager::CloseTable() {
    const ScopeExit unlock([&] { ReleaseLocks(); });
    PutInPlace(false);
    if (Exclusive() && !deleteOnClose_ && data_.File().IsOpen()) {
        FlushBuffers();
    }
}

void TDOVUDUTableManager::TakePassword(const TableSettings& settings) {
    if (!settings.encrypted) {
        return;
    }
    Session().AddPassword(settings.password);
    password_ = database_.LocalSession().GetDataPassword(settings.password, true);
    if (!password_) {
        Raise(DOVUDU_NOTSUFFTABLERIGHTS);
    }
    data_.EditHeader().encrypted = true;
    data_.EditHeader().digest = password_->TableDigest();
}

void TDOVUDUTableManager::VerifyDigest(const MD5Digest& digest) {
    password_ = database_.LocalSession().CheckForDigest(digest, true);
    if (!password_) {
        // An enciphered table's header always holds its password's digest: a flag without one is damage to the
        // header, which no password gets past.
        const bool damaged = digest == MD5Digest{};
        Raise(DOVUDU_NOTSUFFTABLERIGHTS,
              {.cause = damaged ? "its header says that it is encrypted and holds no password's digest: the header is "
                                  "damaged, and the table must be restored from a backup"
                                : "",
               .file = EngineFile::Data});
    }
}

TableSettings TDOVUDUTableManager::Settings() const {
    const TDOVUDUDataHeader& header = data_.Header();
    return {.localeId = header.localeId,
            .userMajorVersion = header.userMajorVersion,
            .userMinorVersion = header.userMinorVersion,
            .encrypted = header.encrypted,
            .password = password_ ? password_->Text() : "",
            .description = header.description,
            .indexPageSize = header.indexPageSize,
            .blobBlockSize = header.blobBlockSize,
            .lastAutoIncId = header.lastAutoIncId};
}

TableStructure TDOVUDUTableManager::Structure() const {
    TableStructure structure{.settings = Settings(),
                             .fields = data_.Fields(),
                             .primaryIndex = index_->GetIndexDefinition(kPrimaryIndexPos),
                             .textIndex = index_->GetIndexDefinition(kTextIndexPos)};
    for (int pos = 1; pos <= index_->Header().indexCount; ++pos) {
        structure.secondaryIndexes.push_back(index_->GetIndexDefinition(pos));
    }
    return structure;
}

void TDOVUDUTableManager::UpdateDataHeader(const TableSettings& settings) {
    TDOVUDUDataHeader& header = data_.EditHeader();
    assert(settings.encrypted == header.encrypted && settings.indexPageSize == header.indexPageSize);
    header.localeId = settings.localeId;
    header.userMajorVersion = settings.userMajorVersion;
    header.userMinorVersion = settings.userMinorVersion;
    header.description = settings.description.substr(0, kMaxDescriptionLength);
    if (settings.lastAutoIncId != -1) {
        header.lastAutoIncId = settings.lastAutoIncId;
    }
}

bool TDOVUDUTableManager::HasChanges() const {
    return data_.HasChanges() || index_->HasChanges() || blobs_.HasChanges();
}

void TDOVUDUTableManager::BeginWrite() {
    if (stale_) {
        FreeBuffers();
    }
    const std::int64_t largest = Temporary() && ResultSet() ? kLargestUnwrittenResult : kLargestUnwritten;
    if (Exclusive() && !inTransaction_ && !wholeChange_ &&
        data_.DirtyBytes() + index_->DirtyBytes() + blobs_.DirtyBytes() >= largest) {
        FlushBuffers();
    }
}

void TDOVUDUTableManager::EndWrite() {
    if (Exclusive()) {
        ++changeCount_;
    } else {
        FlushBuffers();
    }
}

void TDOVUDUTableManager::FlushBuffers(bool forceOSFlush) {
    ++changeCount_;
    if (readOnly_ || inTransaction_ || !HasChanges()) {
        return;
    }
    const bool locksHere = slot_ && slot_->WriteLock();
    const ScopeExit unlock([&] {
        if (locksHere) {
            slot_->WriteUnlock();
        }
    });
    if (locksHere) {
        SettleDeadWriter();
    }
    const ScopeFailure drop([&] {
        if (!Exclusive()) {
            DropChanges();
        }
    });
    // A single write is a commit of its own. A table made beside its name needs no journal: until it is put in place
    // there is no such table.
    TDOVUDUTableLockManager* const slots[] = {slot_};
    TableJournalMarks marks(database_.Locks(), std::span(slots).first(slot_ ? 1 : 0), slot_ != nullptr);
    AtomicWrite write(beside_ ? nullptr : database_.Journal(), &marks);
    WriteChanges(write);
    if (cutAfterWrite_) {
        ForEachOpenFile([&](TDOVUDUBufferedFile& file) {
            if (CutsWhenEmptied(file)) {
                write.CutAfterwards(file.File(), file.GetFileSize());
            }
        });
    }
    write.Complete(!Temporary() && !beside_ &&
                   (forceOSFlush || wholeChange_ || GoesToTheDisk() || Session().Settings().forceBufferFlush));
    ChangesWritten();
    // See LocalDatabaseManager::WriteTransaction.
    CheckFilesWritten();
    if (slot_) {
        database_.Locks().CheckLockFile();
    }
}

void TDOVUDUTableManager::WriteChanges(AtomicWrite& write) {
    if (stale_) {
        ForEachOpenFile([&](TDOVUDUBufferedFile& file) { RaiseWhereChangedFromOutside(file); });
        Raise(DOVUDU_READERR);
    }
    RaiseWhereFileChanged();
    // Other sessions look only at this header's stamp.
    data_.MarkHeaderDirty();
    // Each file that the write changes is looked at once right before the first write, its journal written, and once
    // after it (CheckFilesWritten); the index file also where it changes nothing, since its pages must lie where its
    // header counts them.
    looked_.clear();
    if (ChecksFiles()) {
        ForEachOpenFile([&](TDOVUDUBufferedFile& file) {
            if (file.HasChanges() || &file == index_.get()) {
                looked_.push_back({&file, file.HasChanges()});
            }
        });
        write.BeforeWriting([this] {
            for (const auto& [file, written] : looked_) {
                LookAtFile(*file, true);
            }
        });
    }
    if (!Temporary()) {
        write.BeginTable(tableName_, data_.File());
        ForEachOpenFile([&](TDOVUDUBufferedFile& file) { write.SyncBeside(file.File()); });
    }
    ForEachOpenFile([&](TDOVUDUBufferedFile& file) {
        if (file.HasChanges()) {
            file.WriteChanges(write);
        }
    });
}

// The write is made, and the caches hold it as written; but where another program took one of the files from under
// its name or cut it meanwhile, the write went where nobody reads it, or was cut away, and is not acknowledged.
void TDOVUDUTableManager::CheckFilesWritten() {
    for (const auto& [file, written] : std::exchange(looked_, {})) {
        if (written) {
            LookAtFile(*file, false);
        }
    }
}

// Someone cut the index file while the table was open here: the pages that it lacks would stay zeros beside the ones
// written now. Nothing is written; the file is made again where it is too short to hold its definitions once nobody
// holds the table, and a repair mends any other. Any other change from outside stops the table here for good: what
// this session holds of it, and would write, is of files that are no longer the table's.
void TDOVUDUTableManager::LookAtFile(TDOVUDUBufferedFile& file, bool beforeTheWrite) {
    using Standing = TDOVUDUBufferedFile::Standing;
    const Standing standing = file.StandingAtItsName();
    if (standing == Standing::Whole) {
        return;
    }
    if (beforeTheWrite && standing == Standing::CutShort && &file == index_.get()) {
        Raise(DOVUDU_INDEXCORRUPT, {.cause = std::string(kIndexFileCutShort)});
    }
    changedFile_ = file.File().Name().path;
    RaiseWhereFileChanged();
}

// An index file cut short is told as it is before a write.
void TDOVUDUTableManager::RaiseWhereChangedFromOutside(TDOVUDUBufferedFile& file) {
    if (ChecksFiles()) {
        LookAtFile(file, true);
    }
}

void TDOVUDUTableManager::RaiseWhereFileChanged() const {
    if (!changedFile_.empty()) {
        RaiseError(kErrorTableFileChanged,
                   {.databaseName = database_.GetProperDatabaseName(), .tableName = changedFile_});
    }
}

void TDOVUDUTableManager::ChangesWritten() {
    ForEachOpenFile([](TDOVUDUBufferedFile& file) { file.ChangesWritten(); });
    rewritesStoredBlob_ = false;
    publishedRecords_ = data_.BlocksUsed();
    rowLocks_.LockPublishedRecords();
}

void TDOVUDUTableManager::FlushOSBuffers() {
    if (!readOnly_ && !Session().Settings().forceBufferFlush) {
        ForEachOpenFile([](TDOVUDUBufferedFile& file) { file.File().Flush(); });
    }
}

void TDOVUDUTableManager::FreeBuffers(bool definitions) {
    ++changeCount_;
    stale_ = true;
    rewritesStoredBlob_ = false;
    ForEachOpenFile([](TDOVUDUBufferedFile& file) { file.DropBuffers(); });
    // Definitions are read again where a journal was put back.
    if (definitions) {
        data_.ForgetSound();
    }
    try {
        ForEachOpenFile([&](TDOVUDUBufferedFile& file) { file.Reload(definitions); });
    } catch (const EDOVUDUEngineError& error) {
        // A header that can no longer be read may be of a file that another program cut or replaced.
        if (IsTransferError(error)) {
            ForEachOpenFile([&](TDOVUDUBufferedFile& file) { RaiseWhereChangedFromOutside(file); });
        }
        throw;
    }
    stale_ = false;
}

// Undoing must not fail. Should the headers be unreadable just now, the next lock or write tries again and reports it.
void TDOVUDUTableManager::DropChanges() noexcept {
    try {
        FreeBuffers();
    } catch (const std::exception&) {
        assert(stale_);
    }
}

SoundHeaders TDOVUDUTableManager::RepairHeaders(const TDOVUDULogEvent& log, bool verifyOnly) {
    SoundHeaders sound{.data = data_.RepairHeader(log, verifyOnly)};
    if (!data_.RecordsReadable()) {
        return sound;
    }
    // The new header has no pages, so a repair that finds it rebuilds every index, and writes it with them.
    if (indexHeaderReplaced_) {
        RepairLog(log, verifyOnly).Fault("Invalid index file header", ", error fixed and index file recreated");
    }
    sound.index = index_->RepairHeader(log, verifyOnly) && !indexHeaderReplaced_;
    if (HasBlobs()) {
        // It is not open yet when the count of BLOB fields was among the faults.
        if (!blobs_.IsOpen()) {
            blobs_.MendVersion(options_.mendBlobVersion);
            blobs_.OpenFile(FilesOf(*this).blob, FileAccess::Exclusive);
        }
        sound.blobs = blobs_.RepairHeader(log, verifyOnly);
    }
    return sound;
}

// Emptying is a commit like any other: its journal brings the retirings of the journals before it to the disk before it
// writes the table.
void TDOVUDUTableManager::EmptyTable(const std::function<void()>& refill) {
    const ScopeFailure drop([&] { DropChanges(); });
    ForEachOpenFile([](TDOVUDUBufferedFile& file) { file.Empty(); });
    if (refill) {
        refill();
    }
    WriteEmptied();
}

void TDOVUDUTableManager::EmptyIndex() {
    index_->Empty();
    WriteEmptied();
}

// The headers go first: should they fail, the table is still whole. The files are cut within the same commit, once
// the headers are on the disk, so that no header that says the table is empty outlives its commit's journal while
// the records it left are still in the file. It goes to the disk whatever the session's setting: a later commit that
// does would otherwise bring some of the emptying's files to the disk and not others.
void TDOVUDUTableManager::WriteEmptied() {
    const ScopeFailure drop([&] { DropChanges(); });
    const bool wasInTransaction = std::exchange(inTransaction_, false);
    const ScopeExit resume([&] { inTransaction_ = wasInTransaction; });
    cutAfterWrite_ = true;
    const ScopeExit written([&] { cutAfterWrite_ = false; });
    FlushBuffers(true);
    // The files' own view of their ends follows the cut.
    ForEachOpenFile([&](TDOVUDUBufferedFile& file) {
        if (CutsWhenEmptied(file)) {
            file.CutToBlocksUsed();
        }
    });
}

// The index file of an emptied table may hold its full-text parameters again, written over its first pages.
bool TDOVUDUTableManager::CutsWhenEmptied(const TDOVUDUBufferedFile& file) const {
    return file.BlocksUsed() == 0 || &file == index_.get();
}

}  // namespace dovudu
