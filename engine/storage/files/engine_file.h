#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/bytes.h"
#include "engine/base/errors.h"
#include "engine/base/file_system.h"

namespace dovudu {

class TDOVUDUFile;

// Names a file on disk or in the in-memory database. On both, a name finds a file whatever its case.
struct FileName {
    std::string path;
    bool inMemory = false;
    // What errors call it; the path when `tableName` is empty.
    std::string tableName;
    std::string databaseName;
    // What errors say that it is.
    EngineFile kind = EngineFile::None;
    // One that the folder keeps for the engine itself (its lock file, a journal, a swap record): opened only as a
    // plain file of its own under this name, never through a link (FileSystem::OpenOwn). Anything else is refused
    // with DOVUDU_OSEACCES, naming the file.
    bool ownFile = false;
};

// One user's hold on a file. Every failure is an engine error that names the file; conflicts with other users of it,
// in this process or another, are DOVUDU_OSEACCES.
class TDOVUDUEngineFile {
public:
    TDOVUDUEngineFile() = default;
    TDOVUDUEngineFile(FileName name, FileAccess access) { OpenFile(std::move(name), access); }
    ~TDOVUDUEngineFile() { CloseFile(); }
    TDOVUDUEngineFile(const TDOVUDUEngineFile&) = delete;
    TDOVUDUEngineFile& operator=(const TDOVUDUEngineFile&) = delete;

    void OpenFile(FileName name, FileAccess access);
    // As OpenFile, but answers with the system's error.
    std::error_code TryOpenFile(FileName name, FileAccess access);
    // Becomes another user of the file that `other` has open, with the same access: where that is alone, the two
    // have it alone together, and the one that stays open keeps others out once the other has closed it.
    void OpenAsWell(const TDOVUDUEngineFile& other);
    // For a file opened shared: makes it this user's alone, as an exclusive open would have, with nobody between.
    // False where another user has it too; it then stays shared.
    bool TakeAlone();
    // Gives up the ranges that this user still has locked.
    void CloseFile() noexcept;
    // The file is deleted when its last user closes it.
    void MarkTemporary();
    // Gives the file that this user alone has open, alone, a new name in its folder, under which it stays open. Nobody
    // else can open it meanwhile. Fails as RenameFile does, and with DOVUDU_OSEACCES where another user has it too.
    void Rename(const std::string& newPath);

    bool IsOpen() const { return file_ != nullptr; }
    const FileName& Name() const { return name_; }
    bool ReadOnly() const;
    bool MarkedReadOnly() const;

    // A failed or short transfer raises DOVUDU_READERR or DOVUDU_WRITEERR; only ReadSomeAt accepts the file's end.
    void ReadAt(std::int64_t offset, ByteSpan target);
    std::size_t ReadSomeAt(std::int64_t offset, ByteSpan target);
    void WriteAt(std::int64_t offset, ConstByteSpan source);
    std::int64_t GetSize();
    void SetSize(std::int64_t size);
    void Flush();
    // See OSFile::WaitsForDisk; false for a closed file.
    bool WaitsForDisk() const;
    // See OSFile::OnThisMachine; false for a closed file.
    bool OnThisMachine() const;
    // See OSFile::Watch; null for a closed file. What it gave is kept until the file is closed: every read of a
    // table asks.
    const Byte* Watch(std::size_t size) {
        return watched_ != nullptr && size <= watchedSize_ && LostWatches() == lostWatchesSeen_ ? watched_
                                                                                                : WatchAtFirst(size);
    }
    // Whether the folder's entry under the file's name is still the file that this user has open (OSFile::IsAt);
    // false for a closed file.
    bool IsAtItsName() const;
    // The file's length where it is still at its name, with one look (OSFile::SizeAt); else none, and none for a
    // closed file.
    std::optional<std::int64_t> SizeAtItsName();

    // The same, one after another from this user's own position. A string is a length byte and its characters.
    std::int64_t GetPos() const { return position_; }
    void Seek(std::int64_t position) { position_ = position; }
    void Read(ByteSpan target);
    std::size_t ReadSome(ByteSpan target);
    void Write(ConstByteSpan source);
    std::string ReadString();
    void WriteString(std::string_view text);

    template <typename T>
    T ReadValue() {
        std::array<Byte, sizeof(T)> bytes;
        Read(bytes);
        return ReadLE<T>(bytes.data());
    }
    template <typename T>
    void WriteValue(std::type_identity_t<T> value) {
        Write(std::bit_cast<std::array<Byte, sizeof(T)>>(value));
    }

    // One attempt, without waiting. A range conflicts with every other that it overlaps, this user's own included.
    bool LockRegion(std::int64_t offset, std::int64_t length);
    // False unless this user locked a range that begins there.
    bool UnlockRegion(std::int64_t offset) noexcept;
    void UnlockAllRegions() noexcept;

    [[noreturn]] void Raise(int code) const;

private:
    template <typename Operation>
    auto Perform(int failureCode, Operation operation);
    const Byte* WatchAtFirst(std::size_t size);

    FileName name_;
    TDOVUDUFile* file_ = nullptr;
    std::int64_t position_ = 0;
    const Byte* watched_ = nullptr;  // as long as file_ is open
    unsigned lostWatchesSeen_ = 0;
    std::size_t watchedSize_ = 0;
};

// A file that is not the folder's own plain file (FileRefusal) is named by its path, whatever `tableName` says.
[[noreturn]] void RaiseFileError(const FileName& name, std::error_code error);

// What follows the text of DOVUDU_OSEACCES where another session has the file open, or the table of it, and what to do.
inline constexpr std::string_view kInUseElsewhere =
    "another session has it in use; try again once that session has closed it";

// Flushes the files, and returns when all are on the disk or have failed. Files that do not wait for a disk are flushed
// first, one after another, in order, as a test's file system expects; those that do, side by side (side_by_side.h):
// the disk writes them together, in little more time than one takes. Then the first failure, in the order given, is
// raised.
void FlushTogether(std::span<TDOVUDUEngineFile* const> files);
// Does `work` for each file, in the same way: first for those that do not wait for a disk, in order, then for the
// others side by side; then raises the first failure, in the order given.
void ForEachTogether(std::span<TDOVUDUEngineFile* const> files, const std::function<void(TDOVUDUEngineFile&)>& work);

// Whether bytes could not be read or written.
inline bool IsTransferError(const EDOVUDUEngineError& error) {
    return error.ErrorCode() == DOVUDU_READERR || error.ErrorCode() == DOVUDU_WRITEERR;
}

// Deleting and renaming need a file that nobody has open; renaming also a name that is free.
bool FileExists(const FileName& name);
// Whether the name is a symbolic link, which opening it follows.
bool IsLink(const FileName& name);
void DeleteFile(const FileName& name);
void DeleteFileIfExists(const FileName& name);
// For a file of no more use: should it stay behind, that costs space and nothing else.
void DiscardFile(const FileName& name) noexcept;
void RenameFile(const FileName& name, const std::string& newPath);
// Returns when what anyone has written into the file is on the disk, though another has it open alone; a file that
// has gone has nothing left to sync.
void SyncFile(const FileName& name);
// The same for each of `names`, side by side, and beside them `beside`, where given; the first failure is raised once
// all have ended.
void SyncFiles(std::span<const FileName> names, const std::function<void()>& beside = {});
// Returns when the folder's names, as its files were made, deleted and renamed until now, are on the disk.
void SyncFolder(const std::string& folder, bool inMemory);

// The names, without folder and extension, of the folder's files with that extension.
std::vector<std::string> GetFileNames(const std::string& folder, bool inMemory, std::string_view extension);

// Creates an empty file under a name that nobody else has or gets, and returns the name without folder and extension:
// the stem, then digits. `beforeMaking` is given each name that is tried, before its file is made.
std::string ReserveTempFileName(const std::string& folder, bool inMemory, std::string_view extension,
                                std::string_view stem = {},
                                const std::function<void(const std::string&)>& beforeMaking = {});

}  // namespace dovudu
