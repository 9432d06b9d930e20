/*
 * Wraps the real file system and the files it opens, so that the calls a test watches pass through
 * Admit or Hear on their way. Admit tells onCall, counts down and throws at the chosen call; Hear
 * only reports locks and refusals. Both hold one mutex while a hook runs, so a hook may call
 * FailCall or Failed, but one that opened a file through this file system would wait for itself.
 */
#include "tests/support/engine/faulty_file_system.h"

#include "engine/storage/engine_manager.h"
#include "engine/storage/format/file_headers.h"
#include "engine/storage/locks/lock_layout.h"
#include "tests/support/engine/forwarding_file.h"

namespace testing_support {

using namespace dovudu;

class FaultyFileSystem::File final : public ForwardingFile {
public:
    File(FaultyFileSystem& faults, std::string path, std::unique_ptr<OSFile> real)
        : ForwardingFile(std::move(real)),
          faults_(faults),
          path_(std::move(path)),
          lockFile_(path_.ends_with(EngineManager().settings.lockFileName)),
          dataFile_(path_.ends_with(EngineManager().settings.extensions.data)) {}

    std::size_t Read(std::int64_t offset, ByteSpan target) override {
        if (IsMarks(offset)) {
            return real_->Read(offset, target);
        }
        faults_.Admit(kRead, path_);
        return real_->Read(offset, target);
    }
    void Write(std::int64_t offset, ConstByteSpan source) override {
        // Marks are written without Admit, so they neither reach onCall nor use up the countdown.
        // At kCommitUnderWayOffset only a write of exactly one byte is a mark; a longer one that
        // covers it is admitted as usual.
        if (IsMarks(offset) || IsCommitUnderWay(offset, source.size())) {
            return real_->Write(offset, source);
        }
        // Of 10 bytes the first 5 reach the file, then Admit throws and the full write below is
        // skipped.
        faults_.Admit(kWrite, path_, [&] { real_->Write(offset, source.first(source.size() / 2)); });
        real_->Write(offset, source);
    }
    void SetSize(std::int64_t size) override {
        // A change of size counts as a write but has no half: when it fails, the file keeps its
        // size.
        faults_.Admit(kWrite, path_);
        real_->SetSize(size);
    }
    // Tests gain nothing from waiting for the disk.
    void Flush() override { faults_.Admit(kFlush, path_); }
    bool Lock(std::int64_t offset, std::int64_t length) override {
        faults_.Hear(kLock, path_);
        const bool locked = real_->Lock(offset, length);
        if (!locked) {
            faults_.Hear(kLock, path_, false);
        }
        return locked;
    }
    bool Unlock(std::int64_t offset, std::int64_t length) noexcept override {
        faults_.Hear(kUnlock, path_);
        return real_->Unlock(offset, length);
    }
    bool WaitsForDisk() const override { return faults_.waitsForDisk; }
    bool OnThisMachine() const override { return !faults_.onAnotherMachine && real_->OnThisMachine(); }
    const Byte* Watch(std::size_t size) override { return faults_.watched_ ? real_->Watch(size) : nullptr; }
    bool IsAt(const std::string& path) const override { return real_->IsAt(path); }

private:
    bool IsMarks(std::int64_t offset) const { return lockFile_ && offset >= kJournalMarks; }
    // The byte of a commit under way in a data file's header is a mark too, set and cleared beside the commit's writes.
    bool IsCommitUnderWay(std::int64_t offset, std::size_t size) const {
        return dataFile_ && size == 1 && offset == static_cast<std::int64_t>(kCommitUnderWayOffset);
    }

    FaultyFileSystem& faults_;
    std::string path_;
    bool lockFile_;
    bool dataFile_;
};

void FaultyFileSystem::FailCall(unsigned kinds, int nth, std::errc error) {
    kinds_ = kinds;
    countdown_ = nth;
    error_ = error;
    failed_ = false;
}

void FaultyFileSystem::Admit(Call call, const std::string& path, const std::function<void()>& partOfIt) {
    const std::scoped_lock admitting(admitting_);
    if (onCall) {
        onCall(call, path);
    }
    // With nth 3 the count reaches 0 on the third matching call, which fails. It then stays at 0,
    // so later calls pass until FailCall sets it again. onCall has run by now, so a hook can arm
    // the call it is hearing.
    if ((kinds_ & call) == 0 || countdown_ == 0 || --countdown_ > 0) {
        return;
    }
    failed_ = true;
    if (partOfIt) {
        partOfIt();
    }
    throw std::system_error(std::make_error_code(error_));
}

// Being noexcept, as its caller Unlock is, it ends the process if a hook throws.
void FaultyFileSystem::Hear(Call call, const std::string& path, bool before) noexcept {
    const std::scoped_lock admitting(admitting_);
    if (hearsLocks && before && onCall) {
        onCall(call, path);
    }
    if (hearsLocks && !before && onRefused) {
        onRefused(path);
    }
}

std::unique_ptr<OSFile> FaultyFileSystem::Open(const std::string& path, FileAccess access) {
    // Admitted before the real open, so a failure made here leaves no new file behind.
    Admit(kOpen, path);
    return std::make_unique<File>(*this, path, Heard(path, [&] { return before_.Open(path, access); }));
}

std::unique_ptr<OSFile> FaultyFileSystem::OpenOwn(const std::string& path, FileAccess access) {
    Admit(kOpen, path);
    return std::make_unique<File>(*this, path, Heard(path, [&] { return before_.OpenOwn(path, access); }));
}

std::unique_ptr<OSFile> FaultyFileSystem::Heard(const std::string& path,
                                                const std::function<std::unique_ptr<OSFile>()>& open) {
    try {
        return open();
    } catch (const std::system_error& error) {
        // Only a busy file counts as another user's hold. The error goes on to the caller either
        // way.
        if (error.code() == std::errc::device_or_resource_busy) {
            Hear(kOpen, path, false);
        }
        throw;
    }
}

void FaultyFileSystem::Delete(const std::string& path) {
    Admit(kDelete, path);
    before_.Delete(path);
}

void FaultyFileSystem::Rename(const std::string& path, const std::string& newPath) {
    Admit(kRename, path);
    before_.Rename(path, newPath);
}

void FaultyFileSystem::RenameHeld(const std::string& path, const std::string& newPath) {
    Admit(kRename, path);
    before_.RenameHeld(path, newPath);
}

}  // namespace testing_support
