// The power goes at random moments while writers commit to the disk: every write that no sync has made safe is
// lost, in every file. First one writer; then several, each in a process of its own, writing to one folder.

#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <ranges>
#include <set>
#include <thread>

#include "engine/base/paths.h"
#include "engine/base/scope_exit.h"
#include "engine/storage/format/file_headers.h"
#include "sales_shop.h"
#include "sample_table.h"
#include "tests/support/engine/child_process.h"
#include "tests/support/engine/fault_runs.h"
#include "tests/support/engine/forwarding_file.h"

namespace dovudu {
namespace {

using namespace testing_support;

// Stands in for the machine's files, and remembers for each what its writes since its last sync overwrote.
class PowerLossFileSystem final : public FileSystem {
public:
    explicit PowerLossFileSystem(int callsBeforeTheLoss)
        : before_(ReplaceFileSystem(*this)), callsLeft_(callsBeforeTheLoss) {}
    ~PowerLossFileSystem() override { ReplaceFileSystem(before_); }

    std::unique_ptr<OSFile> Open(const std::string& path, FileAccess access) override;
    void Delete(const std::string& path) override { before_.Delete(path); }
    void Rename(const std::string& path, const std::string& newPath) override { before_.Rename(path, newPath); }
    void RenameHeld(const std::string& path, const std::string& newPath) override { before_.RenameHeld(path, newPath); }
    bool Exists(const std::string& path) override { return before_.Exists(path); }
    std::vector<std::string> List(const std::string& folder) override { return before_.List(folder); }
    void Sync(const std::string& path) override {
        const std::scoped_lock lock(mutex_);
        Call();
        unsynced_.erase(path);
    }
    void SyncFolder(const std::string& /*folder*/) override {
        const std::scoped_lock lock(mutex_);
        Call();
    }

private:
    class File;
    struct Undo {
        OSFile* file;
        std::int64_t offset;
        Bytes content;
        std::int64_t size;
    };

    // Counts a write or a sync; at the chosen one the power goes, before it is made.
    void Call() {
        if (--callsLeft_ == 0) {
            for (auto& [path, undos] : unsynced_) {
                for (const Undo& undo : undos | std::views::reverse) {
                    undo.file->SetSize(undo.size);
                    undo.file->Write(undo.offset, undo.content);
                }
            }
            _exit(0);
        }
    }
    void Remember(const std::string& path, OSFile& file, std::int64_t offset, std::size_t length) {
        Undo undo{&file, offset, Bytes(length), file.Size()};
        undo.content.resize(file.Read(offset, undo.content));
        unsynced_[path].push_back(std::move(undo));
    }

    FileSystem& before_;
    int callsLeft_;
    std::mutex mutex_;
    std::map<std::string, std::vector<Undo>> unsynced_;
};

class PowerLossFileSystem::File final : public ForwardingFile {
public:
    File(PowerLossFileSystem& disk, std::string path, std::unique_ptr<OSFile> real)
        : ForwardingFile(std::move(real)), disk_(disk), path_(std::move(path)) {}

    void Write(std::int64_t offset, ConstByteSpan source) override {
        const std::scoped_lock lock(disk_.mutex_);
        disk_.Call();
        disk_.Remember(path_, *real_, offset, source.size());
        real_->Write(offset, source);
    }
    void SetSize(std::int64_t size) override {
        const std::scoped_lock lock(disk_.mutex_);
        disk_.Call();
        const std::int64_t now = real_->Size();
        disk_.Remember(path_, *real_, std::min(size, now), std::max<std::int64_t>(now - size, 0));
        real_->SetSize(size);
    }
    void Flush() override {
        const std::scoped_lock lock(disk_.mutex_);
        disk_.Call();
        disk_.unsynced_.erase(path_);
    }

private:
    PowerLossFileSystem& disk_;
    std::string path_;
};

std::unique_ptr<OSFile> PowerLossFileSystem::Open(const std::string& path, FileAccess access) {
    return std::make_unique<File>(*this, path, before_.Open(path, access));
}

TEST(PowerLoss, LeavesEveryTableWholeAndEverySyncedCommit) {
    auto& acknowledged =
        *new (mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) std::atomic<int>;
    std::mt19937 random(3);
    const int losses = FaultRuns(40);
    for (int loss = 0; loss < losses && !testing::Test::HasFailure(); ++loss) {
        const TempFolder shop;
        {
            TableUser owner(shop.Path());
            CreateShop(owner);
        }
        acknowledged = 0;
        const int calls = 1 + static_cast<int>(random() % 400);
        ChildProcess writer([&](const ChildProcess::Line&) {
            const PowerLossFileSystem disk(calls);
            TableUser clerk(shop.Path());
            Sell(
                clerk, 1, INT_MAX - 1, [&](int sale) { acknowledged = sale; }, true);
            return 1;
        });
        ASSERT_EQ(writer.Finish(), 0);

        const ShopState state = InspectShop(shop.Path());
        EXPECT_TRUE(state.sound) << "after " << calls << " calls";
        EXPECT_TRUE(state.whole && state.salesInOrder) << "after " << calls << " calls";
        EXPECT_GE(state.sales, acknowledged) << "after " << calls << " calls";
        EXPECT_LE(state.sales, acknowledged + 1) << "after " << calls << " calls";
    }
    munmap(&acknowledged, sizeof(int));
}

// Every write and sync that the writers of one folder make, from any process, in the order that the disk is given
// them, and each commit that a writer has seen return. Syncs made side by side end in any order, as on a disk.
class DiskLog final : public FileSystem {
public:
    DiskLog(const std::string& log, std::string folder)
        : before_(ReplaceFileSystem(*this)),
          folder_(std::move(folder)),
          log_(open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600)),
          random_(static_cast<unsigned>(getpid())) {}
    ~DiskLog() override {
        close(log_);
        ReplaceFileSystem(before_);
    }

    std::unique_ptr<OSFile> Open(const std::string& path, FileAccess access) override;
    void Delete(const std::string& path) override {
        if (RemoveBS(ExtractFilePath(path)) != RemoveBS(folder_)) {
            before_.Delete(path);
            return;
        }
        Logged('d', std::string(ExtractFileName(path)), 0, {}, [&] { before_.Delete(path); });
    }
    void Rename(const std::string& path, const std::string& newPath) override {
        LoggedRename(path, newPath, [&] { before_.Rename(path, newPath); });
    }
    void RenameHeld(const std::string& path, const std::string& newPath) override {
        LoggedRename(path, newPath, [&] { before_.RenameHeld(path, newPath); });
    }
    // A renaming in the folder, whether of a file that is open or not, is one change of it.
    template <typename Renaming>
    void LoggedRename(const std::string& path, const std::string& newPath, Renaming rename) {
        if (RemoveBS(ExtractFilePath(path)) != RemoveBS(folder_)) {
            rename();
            return;
        }
        Logged('r', std::string(ExtractFileName(path)), 0, AsBytes(std::string(ExtractFileName(newPath))), rename);
    }
    bool Exists(const std::string& path) override { return before_.Exists(path); }
    std::vector<std::string> List(const std::string& folder) override { return before_.List(folder); }
    void Sync(const std::string& path) override {
        if (RemoveBS(ExtractFilePath(path)) != RemoveBS(folder_)) {
            before_.Sync(path);
            return;
        }
        Pause();
        Logged('f', std::string(ExtractFileName(path)), 0, {}, [] {});
    }
    void SyncFolder(const std::string& folder) override {
        if (RemoveBS(folder) != RemoveBS(folder_)) {
            before_.SyncFolder(folder);
            return;
        }
        Pause();
        Logged('F', "", 0, {}, [] {});
    }

    void Acknowledge(int writer, int commit) {
        Logged('a', std::to_string(writer), commit, {}, [] {});
    }
    // Another session's steps: before the first, and as each returns.
    void StepsDone(int steps) {
        Logged('m', "steps", steps, {}, [] {});
    }
    // Fails the `nth` write of a data file from now, as a full disk does, once.
    void FailDataWrite(int nth) {
        const std::scoped_lock lock(failing_);
        dataWritesLeft_ = nth;
    }

    struct Entry {
        char kind;  // w: write, s: new size, f: sync, c: a file made, d: deletion, r: renaming to `bytes`,
                    // F: the folder's sync, a: a commit returned, m: steps of another session done, x: the write
                    // that failed
        std::string name;
        std::int64_t at;  // offset, size or the commit's number
        Bytes bytes;
    };
    static std::vector<Entry> Read(const std::string& log);

private:
    class File;

    // The change and its entry, with no other between them in any process.
    template <typename Change>
    void Logged(char kind, const std::string& name, std::int64_t at, ConstByteSpan bytes, Change change) {
        LoggedAs([&]() -> std::optional<Entry> {
            change();
            return Entry{kind, name, at, Bytes(bytes.begin(), bytes.end())};
        });
    }
    // The same, for a change that answers its entry, if any. A change that fails logs nothing.
    void LoggedAs(const std::function<std::optional<Entry>()>& change) {
        const std::scoped_lock lock(mutex_);
        flock(log_, LOCK_EX);
        const ScopeExit unlock([&] { flock(log_, LOCK_UN); });
        const std::optional<Entry> made = change();
        if (!made) {
            return;
        }
        const std::string& name = made->name;
        Bytes entry(1 + 2 + name.size() + 8 + 4 + made->bytes.size());
        entry[0] = static_cast<Byte>(made->kind);
        WriteLE<std::uint16_t>(&entry[1], static_cast<std::uint16_t>(name.size()));
        std::ranges::copy(name, reinterpret_cast<char*>(&entry[3]));
        WriteLE<std::int64_t>(&entry[3 + name.size()], made->at);
        WriteLE<std::uint32_t>(&entry[11 + name.size()], static_cast<std::uint32_t>(made->bytes.size()));
        std::ranges::copy(made->bytes, entry.begin() + 15 + static_cast<std::ptrdiff_t>(name.size()));
        for (std::size_t done = 0; done < entry.size();) {
            const ssize_t count = write(log_, entry.data() + done, entry.size() - done);
            if (count <= 0) {
                std::abort();
            }
            done += static_cast<std::size_t>(count);
        }
    }
    void Pause() {
        std::uniform_int_distribution<int> micros(0, 300);
        const int pause = [&] {
            const std::scoped_lock lock(mutex_);
            return micros(random_);
        }();
        std::this_thread::sleep_for(std::chrono::microseconds(pause));
    }

    bool FailsNow(const std::string& name) {
        const std::scoped_lock lock(failing_);
        return name.ends_with(".dat") && dataWritesLeft_ > 0 && --dataWritesLeft_ == 0;
    }

    FileSystem& before_;
    std::string folder_;
    int log_;
    std::mutex mutex_;
    std::mt19937 random_;
    std::mutex failing_;
    int dataWritesLeft_ = 0;
};

class DiskLog::File final : public ForwardingFile {
public:
    File(DiskLog& disk, std::string name, std::unique_ptr<OSFile> real)
        : ForwardingFile(std::move(real)), disk_(disk), name_(std::move(name)) {}

    void Write(std::int64_t offset, ConstByteSpan source) override {
        if (disk_.FailsNow(name_)) {
            // It writes its first half.
            const ConstByteSpan half = source.first(source.size() / 2);
            disk_.Logged('w', name_, offset, half, [&] { real_->Write(offset, half); });
            disk_.Logged('x', name_, offset, {}, [] {});
            throw std::system_error(std::make_error_code(std::errc::no_space_on_device));
        }
        disk_.Logged('w', name_, offset, source, [&] { real_->Write(offset, source); });
    }
    void SetSize(std::int64_t size) override {
        disk_.Logged('s', name_, size, {}, [&] { real_->SetSize(size); });
    }
    void Flush() override {
        disk_.Pause();
        disk_.Logged('f', name_, 0, {}, [] {});
    }
    bool WaitsForDisk() const override { return true; }

private:
    DiskLog& disk_;
    std::string name_;
};

// A file that the open makes is a change of the folder; one that it empties, of the file.
std::unique_ptr<OSFile> DiskLog::Open(const std::string& path, FileAccess access) {
    if (RemoveBS(ExtractFilePath(path)) != RemoveBS(folder_)) {
        return before_.Open(path, access);
    }
    const std::string name(ExtractFileName(path));
    std::unique_ptr<OSFile> real;
    if (access == FileAccess::Shared || access == FileAccess::Exclusive) {
        real = before_.Open(path, access);
    } else {
        LoggedAs([&]() -> std::optional<Entry> {
            const bool existed = before_.Exists(path);
            real = before_.Open(path, access);
            if (!existed) {
                return Entry{'c', name, 0, {}};
            }
            if (access == FileAccess::CreateAlways) {
                return Entry{'s', name, 0, {}};
            }
            return std::nullopt;
        });
    }
    return std::make_unique<File>(*this, name, std::move(real));
}

std::vector<DiskLog::Entry> DiskLog::Read(const std::string& log) {
    const std::string bytes = ReadFile(log);
    const auto* at = reinterpret_cast<const Byte*>(bytes.data());
    const Byte* const end = at + bytes.size();
    std::vector<Entry> entries;
    while (at < end) {
        Entry& entry = entries.emplace_back();
        entry.kind = static_cast<char>(at[0]);
        const auto name = ReadLE<std::uint16_t>(at + 1);
        entry.name.assign(reinterpret_cast<const char*>(at + 3), name);
        entry.at = ReadLE<std::int64_t>(at + 3 + name);
        const auto size = ReadLE<std::uint32_t>(at + 11 + name);
        entry.bytes.assign(at + 15 + name, at + 15 + name + size);
        at += 15 + name + size;
    }
    return entries;
}

using Files = std::map<std::string, Bytes>;

Files FilesOf(const std::string& folder) {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string content = ReadFile(entry.path());
        files[entry.path().filename().string()] = Bytes(content.begin(), content.end());
    }
    return files;
}

// A write that the disk kept only the first bytes of, the rest of the file as it was: a sector torn inside.
struct Tear {
    std::size_t entry;
    std::size_t bytes;
};

// What the disk keeps of the writes that no sync made safe: none of them; all of them; or of each 512-byte sector of a
// file its content as of a moment chosen at random, by `seed`, since the file's last sync, and the file's length as
// of another such moment; or all of them but the retirings of journals.
struct WriteModel {
    enum Kind { Lost, Kept, Sectors, Unretired } kind = Lost;
    unsigned seed = 0;
};

const char* const kModels[] = {"lost", "kept", "sectors", "kept but the retirings"};

// A journal's retiring: the frame's header, written over the journal's with no length.
bool IsRetiring(const DiskLog::Entry& entry) {
    return entry.kind == 'w' && entry.name.ends_with(".jnl") && entry.at == 0 && entry.bytes.size() == 8 &&
           ReadLE<std::int32_t>(entry.bytes.data()) <= 0;
}

bool IsFolderChange(char kind) {
    return kind == 'c' || kind == 'd' || kind == 'r';
}

// The folder as the disk holds it when the power goes before entry `loss`: each file as its last sync before then
// left it, with what the write model keeps of the writes after, and a torn write. The folder's own changes (files made,
// deleted, renamed) reach the disk in order: those before its last sync, and of the later ones the first
// `keptFolderChanges`. A file whose name never reached the disk is gone; one whose deletion did not is there again, as
// its last sync left it; one made again under a name starts empty.
void RebuildFolder(const Files& before, const std::vector<DiskLog::Entry>& log, std::size_t loss,
                   const std::string& folder, std::optional<Tear> tear = std::nullopt,
                   std::size_t keptFolderChanges = 0, WriteModel model = {}) {
    // Each file as the processes saw it, by an identity that outlives its names.
    std::vector<Bytes> contents;
    std::map<std::string, std::size_t> seen;
    for (const auto& [name, content] : before) {
        seen[name] = contents.size();
        contents.push_back(content);
    }
    std::map<std::string, std::size_t> onDisk = seen;
    std::size_t folderSynced = 0;
    for (std::size_t i = 0; i < loss; ++i) {
        if (log[i].kind == 'F') {
            folderSynced = i;
        }
    }
    std::vector<std::size_t> fileOf(loss, SIZE_MAX);
    std::map<std::size_t, std::size_t> synced;  // a file's last sync
    std::size_t keptLater = 0;
    for (std::size_t i = 0; i < loss; ++i) {
        const DiskLog::Entry& entry = log[i];
        const std::string renamed(entry.bytes.begin(), entry.bytes.end());
        if (entry.kind == 'c') {
            seen[entry.name] = contents.size();
            contents.emplace_back();
        } else if ((entry.kind == 'w' || entry.kind == 's') && !seen.contains(entry.name)) {
            // Made before the log began.
            seen[entry.name] = onDisk[entry.name] = contents.size();
            contents.emplace_back();
        }
        if (const auto file = seen.find(entry.name); file != seen.end()) {
            fileOf[i] = file->second;
            if (entry.kind == 'f') {
                synced[file->second] = i;
            }
        }
        if (!IsFolderChange(entry.kind)) {
            continue;
        }
        const bool reachesDisk = i < folderSynced || keptLater++ < keptFolderChanges;
        for (std::map<std::string, std::size_t>* names : {&seen, reachesDisk ? &onDisk : nullptr}) {
            if (names == nullptr || fileOf[i] == SIZE_MAX) {
                continue;
            }
            if (entry.kind == 'c') {
                (*names)[entry.name] = fileOf[i];
            } else if (names->erase(entry.name) > 0 && entry.kind == 'r') {
                (*names)[renamed] = fileOf[i];
            }
        }
    }
    const auto apply = [](Bytes& file, const DiskLog::Entry& entry) {
        if (entry.kind == 's') {
            file.resize(static_cast<std::size_t>(entry.at));
        } else {
            const std::size_t end = static_cast<std::size_t>(entry.at) + entry.bytes.size();
            file.resize(std::max(file.size(), end));
            std::ranges::copy(entry.bytes, file.begin() + entry.at);
        }
    };
    std::map<std::size_t, std::vector<std::size_t>> unsynced;  // of each file, the writes after its last sync
    for (std::size_t i = 0; i < loss; ++i) {
        const DiskLog::Entry& entry = log[i];
        if ((entry.kind != 'w' && entry.kind != 's') || fileOf[i] == SIZE_MAX) {
            continue;
        }
        const auto sync = synced.find(fileOf[i]);
        if (sync == synced.end() || i > sync->second) {
            unsynced[fileOf[i]].push_back(i);
            continue;
        }
        apply(contents[fileOf[i]], entry);
    }
    std::mt19937 random(model.seed);
    for (const auto& [file, writes] : unsynced) {
        if (model.kind == WriteModel::Kept || model.kind == WriteModel::Unretired) {
            for (const std::size_t i : writes) {
                if (model.kind == WriteModel::Kept || !IsRetiring(log[i])) {
                    apply(contents[file], log[i]);
                }
            }
        } else if (model.kind == WriteModel::Sectors) {
            constexpr std::size_t kSector = 512;
            std::vector<Bytes> states{contents[file]};
            std::vector<std::size_t> cuts{0};  // where the file was cut shorter
            for (const std::size_t i : writes) {
                states.push_back(states.back());
                apply(states.back(), log[i]);
                if (log[i].kind == 's' && states.back().size() < states[states.size() - 2].size()) {
                    cuts.push_back(states.size() - 1);
                }
            }
            // A cut gives the file's blocks up: what was there before it does not come back beside what was written
            // after it. The moments are those between two cuts.
            const std::size_t cut = cuts[random() % cuts.size()];
            const std::size_t next = std::ranges::upper_bound(cuts, cut) == cuts.end()
                                         ? states.size()
                                         : *std::ranges::upper_bound(cuts, cut);
            states = std::vector<Bytes>(states.begin() + static_cast<std::ptrdiff_t>(cut),
                                        states.begin() + static_cast<std::ptrdiff_t>(next));
            Bytes kept = states[random() % states.size()];
            for (std::size_t sector = 0; sector < kept.size(); sector += kSector) {
                const Bytes& then = states[random() % states.size()];
                for (std::size_t at = sector; at < std::min(kept.size(), sector + kSector); ++at) {
                    kept[at] = at < then.size() ? then[at] : Byte{0};
                }
            }
            contents[file] = std::move(kept);
        }
    }
    if (tear) {
        const DiskLog::Entry& entry = log.at(tear->entry);
        Bytes& file = contents[fileOf.at(tear->entry)];
        const std::size_t end = static_cast<std::size_t>(entry.at) + tear->bytes;
        file.resize(std::max(file.size(), end));
        std::copy_n(entry.bytes.begin(), tear->bytes, file.begin() + entry.at);
    }
    for (const auto& [name, file] : onDisk) {
        WriteFile(AddBS(folder) + name, std::string(contents[file].begin(), contents[file].end()));
    }
}

// The folder's changes that its last sync before the entry `loss` of the log left unsynced.
std::size_t UnsyncedFolderChanges(const std::vector<DiskLog::Entry>& log, std::size_t loss) {
    std::size_t unsynced = 0;
    for (std::size_t i = 0; i < loss; ++i) {
        unsynced = log[i].kind == 'F' ? 0 : unsynced + IsFolderChange(log[i].kind);
    }
    return unsynced;
}

// Rebuilds the folder as the power, lost before each entry of the log, leaves it, with each count of the folder's
// unsynced changes kept in their order, and has `check` look at it, told where the power went; stops at the first
// failure. Writes that no sync made safe are lost, and kept and torn in sectors too where `everyWriteModelAt` says.
void ForEachLossOfPower(
    const Files& before, const std::vector<DiskLog::Entry>& log, std::string_view what,
    const std::function<void(const std::string& rebuilt, const std::string& where, std::size_t loss)>& check,
    const std::function<bool(std::size_t loss)>& everyWriteModelAt = {}) {
    for (std::size_t loss = 0; loss <= log.size(); ++loss) {
        const std::size_t unsynced = UnsyncedFolderChanges(log, loss);
        std::vector<WriteModel> models{WriteModel{WriteModel::Lost}};
        if (everyWriteModelAt && everyWriteModelAt(loss)) {
            models.insert(models.end(),
                          {WriteModel{WriteModel::Kept}, WriteModel{WriteModel::Sectors, static_cast<unsigned>(loss)},
                           WriteModel{WriteModel::Sectors, static_cast<unsigned>(loss) + 1},
                           WriteModel{WriteModel::Sectors, static_cast<unsigned>(loss) + 2}});
        }
        for (std::size_t kept = 0; kept <= unsynced; ++kept) {
            for (const WriteModel& model : models) {
                const std::string where = fmt::format(
                    "{}{}power lost before entry {} of {}, {} of {} names kept, writes {} {}", what,
                    what.empty() ? "" : ": ", loss, log.size(), kept, unsynced, kModels[model.kind], model.seed);
                const TempFolder rebuilt;
                RebuildFolder(before, log, loss, rebuilt.Path(), std::nullopt, kept, model);
                try {
                    check(rebuilt.Path(), where, loss);
                } catch (const std::exception& error) {
                    ADD_FAILURE() << where << ": " << error.what();
                }
                if (::testing::Test::HasFailure()) {
                    return;
                }
            }
        }
    }
}

// Makes a table of notes holding `rows` in `folder`, keeps the folder as it was in `before`, and runs `change` on it
// in a process of its own with these settings, while the disk logs into `entries` what it does.
void LogChangeOfNotes(const TempFolder& folder, const TableStructure& structure, const std::vector<Row>& rows,
                      const SessionSettings& settings, const std::function<void(TableUser&)>& change, Files& before,
                      std::vector<DiskLog::Entry>& entries) {
    const TempFolder work;
    const std::string log = work.File("disk.log");
    {
        TableUser owner(folder.Path());
        AppendRows(*owner.Create("Notes", structure), rows);
    }
    before = FilesOf(folder.Path());
    ChildProcess changer([&](const ChildProcess::Line&) {
        DiskLog disk(log, folder.Path());
        TableUser user(folder.Path());
        user.Session().SetSettings(settings);
        change(user);
        return 0;
    });
    ASSERT_EQ(changer.Finish(), 0);
    entries = DiskLog::Read(log);
}

// A ledger that writers share: each commit adds a head with a memo, two lines with BLOBs, a transfer of the head's
// amount between two accounts and the writer's count of commits.
constexpr int kLedgerCommit = 100000;
const char* const kLedgerTables[] = {"Heads", "Lines", "Accounts", "Counts"};

int HeadId(int writer, int commit) {
    return writer * kLedgerCommit + commit;
}
int AmountOf(int head) {
    return head % 89 + 1;
}
Row HeadRow(int head) {
    return {std::to_string(head), fmt::format("head {} {:=>{}}", head, "", head * 131 % 1800)};
}
Row LineRow(int head, int line) {
    return {std::to_string(head * 2 + line), std::to_string(head),
            fmt::format("line {} {:#>{}}", line, "", (head * 7 + line * 53) % 2500 + 200)};
}

void CreateLedger(TableUser& user, int writers) {
    using dovudu::DataType;
    const auto id = FieldOf("Id", DataType::Integer);
    user.Create("Heads", StructureOf({id, FieldOf("Memo", DataType::Blob, 0, SubType::Memo)}, IndexOn("", {1})));
    user.Create("Lines", StructureOf({id, FieldOf("Head", DataType::Integer),
                                      FieldOf("Picture", DataType::Blob, 0, SubType::Memo)},
                                     IndexOn("", {1}), {IndexOn("ByHead", {2})}));
    AppendRows(*user.Create("Accounts", StructureOf({FieldOf("Balance", DataType::Integer)})), {{"0"}, {"0"}});
    const CursorPtr counts = user.Create("Counts", StructureOf({FieldOf("Commits", DataType::Integer)}));
    for (int writer = 0; writer < writers; ++writer) {
        AppendRows(*counts, {{"0"}});
    }
}

void Transfer(TDOVUDUCursor& accounts, int account, int amount) {
    accounts.SetToRecordNumber(account);
    EditCurrentRow(accounts, 1, std::to_string(std::stoi(CurrentRow(accounts).at(0)) + amount));
}

// What a commit of the ledger writes: every table, or the head alone, or the lines and the transfer alone, each with
// the writer's count.
enum class LedgerShape { Whole, Head, Money };
using LedgerShapes = std::function<LedgerShape(int writer, int commit)>;

// A writer's session, with the ledger's tables open.
struct Clerk {
    explicit Clerk(const std::string& folder)
        : user(folder),
          heads(user.Open("Heads")),
          lines(user.Open("Lines")),
          accounts(user.Open("Accounts")),
          counts(user.Open("Counts")) {}

    // Commits the writer's commit, to the disk unless told otherwise, of every table or of the tables that `shape`
    // names beside the count.
    void Post(int writer, int commit, bool flush = true, LedgerShape shape = LedgerShape::Whole) {
        const int head = HeadId(writer, commit);
        user.Database().StartTransaction();
        if (shape != LedgerShape::Money) {
            AppendRows(*heads, {HeadRow(head)});
        }
        if (shape != LedgerShape::Head) {
            AppendRows(*lines, {LineRow(head, 0), LineRow(head, 1)});
            Transfer(*accounts, 1, -AmountOf(head));
            Transfer(*accounts, 2, AmountOf(head));
        }
        counts->SetToRecordNumber(writer + 1);
        EditCurrentRow(*counts, 1, std::to_string(commit));
        user.Database().CommitTransaction(flush);
    }

    TableUser user;
    CursorPtr heads, lines, accounts, counts;
};

// Whether a writer's commit goes to the disk.
using Flushes = std::function<bool(int writer, int commit)>;

// The writers take turns, so that each commit follows another's.
int Post(
    const std::string& folder, DiskLog& disk, std::atomic<int>& turn, int writer, int writers, int commits,
    const Flushes& flushes = [](int, int) { return true; }) {
    Clerk clerk(folder);
    for (int commit = 1; commit <= commits; ++commit) {
        for (const auto start = std::chrono::steady_clock::now(); turn % writers != writer;) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
                return 2;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        clerk.Post(writer, commit, flushes(writer, commit));
        disk.Acknowledge(writer, commit);
        ++turn;
    }
    return 0;
}

// What a fresh session finds of the ledger: empty when every table is sound and every commit whole.
std::string FaultsOfLedger(const std::string& folder, std::vector<int>& commits, const LedgerShapes& shapes = {}) {
    try {
        TableUser next(folder);
        for (const char* table : kLedgerTables) {
            if (const std::vector<std::string> faults = FaultsOf(*next.Closed(table)); !faults.empty()) {
                return fmt::format("{}: {}", table, faults.front());
            }
        }
        commits.clear();
        for (const std::string& count : ColumnOf(*next.Open("Counts"), 1)) {
            commits.push_back(std::stoi(count));
        }
        std::set<Row> heads, lines;
        int total = 0;
        for (int writer = 0; writer < std::ssize(commits); ++writer) {
            for (int commit = 1; commit <= commits[writer]; ++commit) {
                const int head = HeadId(writer, commit);
                const LedgerShape shape = shapes ? shapes(writer, commit) : LedgerShape::Whole;
                if (shape != LedgerShape::Money) {
                    heads.insert(HeadRow(head));
                }
                if (shape != LedgerShape::Head) {
                    lines.insert(LineRow(head, 0));
                    lines.insert(LineRow(head, 1));
                    total += AmountOf(head);
                }
            }
        }
        const std::vector<Row> heldHeads = AllRows(*next.Open("Heads")), heldLines = AllRows(*next.Open("Lines"));
        if (std::set<Row>(heldHeads.begin(), heldHeads.end()) != heads || heldHeads.size() != heads.size()) {
            return fmt::format("{} heads for {} commits", heldHeads.size(), heads.size());
        }
        if (std::set<Row>(heldLines.begin(), heldLines.end()) != lines || heldLines.size() != lines.size()) {
            return fmt::format("{} lines for {} commits", heldLines.size(), heads.size());
        }
        if (ColumnOf(*next.Open("Accounts"), 1) != Row{std::to_string(-total), std::to_string(total)}) {
            return "the balances do not match the heads";
        }
        return {};
    } catch (const std::exception& error) {
        return error.what();
    }
}

// Runs the writers, each in a process of its own, on a new ledger in `ledger`, logging what they give the disk into
// `log`. Answers the ledger's files before they began.
Files RunWriters(
    const std::string& ledger, const std::string& log, int writers,
    const Flushes& flushes = [](int, int) { return true; }) {
    {
        TableUser owner(ledger);
        CreateLedger(owner, writers);
    }
    Files before = FilesOf(ledger);
    auto& turn = *new (mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))
                     std::atomic<int>(0);
    {
        std::vector<std::unique_ptr<ChildProcess>> clerks;
        for (int writer = 0; writer < writers; ++writer) {
            clerks.push_back(std::make_unique<ChildProcess>([&, writer](const ChildProcess::Line&) {
                DiskLog disk(log, ledger);
                return Post(ledger, disk, turn, writer, writers, 24 / writers, flushes);
            }));
        }
        for (const auto& clerk : clerks) {
            EXPECT_EQ(clerk->Finish(), 0);
        }
    }
    munmap(&turn, sizeof(int));
    return before;
}

// A fresh session, after the power went before entry `loss`, finds every table whole, every acknowledged commit and
// at most one more of each writer.
void ExpectLedgerRecovered(const Files& before, const std::vector<DiskLog::Entry>& entries, std::size_t loss,
                           int writers, std::optional<Tear> tear = std::nullopt) {
    const std::string where =
        fmt::format("power lost before entry {} of {}{}", loss, entries.size(),
                    tear ? fmt::format(", {} bytes of entry {} written", tear->bytes, tear->entry) : "");
    std::vector<int> acknowledged(writers);
    for (std::size_t i = 0; i < loss; ++i) {
        if (entries[i].kind == 'a') {
            acknowledged.at(std::stoi(entries[i].name)) = static_cast<int>(entries[i].at);
        }
    }
    const TempFolder folder;
    RebuildFolder(before, entries, loss, folder.Path(), tear);
    std::vector<int> commits;
    const std::string faults = FaultsOfLedger(folder.Path(), commits);
    ASSERT_EQ(faults, "") << where;
    for (int writer = 0; writer < writers; ++writer) {
        EXPECT_GE(commits.at(writer), acknowledged[writer]) << "writer " << writer << ", " << where;
        EXPECT_LE(commits.at(writer), acknowledged[writer] + 1) << "writer " << writer << ", " << where;
    }
}

class PowerLossOfWriters : public testing::TestWithParam<int> {
protected:
    // Runs the writers with the disk's log kept, and gives the places in it of the entries that `wanted` takes.
    std::vector<std::size_t> RunAndFind(const std::function<bool(const DiskLog::Entry&)>& wanted) {
        const std::string log = work_.File("disk.log");
        before_ = RunWriters(ledger_.Path(), log, GetParam());
        entries_ = DiskLog::Read(log);
        std::vector<std::size_t> places;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (wanted(entries_[i])) {
                places.push_back(i);
            }
        }
        return places;
    }

    const TempFolder ledger_, work_;
    Files before_;
    std::vector<DiskLog::Entry> entries_;
};

TEST_P(PowerLossOfWriters, KeepsEveryTableWholeAndEverySyncedCommit) {
    const int writers = GetParam();
    std::vector<std::size_t> losses = RunAndFind([](const DiskLog::Entry& entry) { return entry.kind == 'f'; });
    ASSERT_FALSE(HasFailure());
    const std::vector<DiskLog::Entry>& entries = entries_;
    losses.push_back(entries.size());
    std::mt19937 random(static_cast<unsigned>(writers));
    std::ranges::shuffle(losses, random);
    losses.resize(std::min<std::size_t>(losses.size(), FaultRuns(120)));
    for (const std::size_t loss : losses) {
        ExpectLedgerRecovered(before_, entries, loss, writers);
        if (HasFatalFailure()) {
            return;
        }
    }
}

// The power goes while a commit writes a data file's header, and the disk keeps the first bytes of it: those of each
// length in turn, each of a header of another commit and table. What the commit wrote of its other files is lost.
TEST_P(PowerLossOfWriters, PutsBackATableWhoseHeaderIsTornAtAnyByte) {
    const int writers = GetParam();
    const std::vector<std::size_t> headers = RunAndFind(
        [](const DiskLog::Entry& entry) { return entry.kind == 'w' && entry.at == 0 && entry.name.ends_with(".dat"); });
    ASSERT_FALSE(HasFailure());
    const std::vector<DiskLog::Entry>& entries = entries_;
    ASSERT_GE(headers.size(), 24u);
    for (std::size_t bytes = 1; bytes < static_cast<std::size_t>(kFileHeaderSize); ++bytes) {
        const std::size_t header = headers[bytes * 7 % headers.size()];
        if (bytes >= entries[header].bytes.size()) {
            continue;
        }
        // Up to the header's own sync, which the power stopped.
        std::size_t loss = header + 1;
        while (loss < entries.size() && !(entries[loss].kind == 'f' && entries[loss].name == entries[header].name)) {
            ++loss;
        }
        ExpectLedgerRecovered(before_, entries, loss, writers, Tear{header, bytes});
        if (HasFatalFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, PowerLossOfWriters, testing::Values(2, 3));

// Commits that go to the disk and commits that do not, of the same tables, by turns: two or three writers, each in a
// process of its own, every other commit flushed; or one writer, every other commit of it flushed. The power
// goes before any sync or acknowledgement, and the disk keeps what each write model keeps of what no sync made safe,
// and any count of the folder's unsynced changes. No journal is refused; every acknowledged commit that went to the
// disk stands, whole, and the others may be lost. No table ever reads a row that was never written, such as that of a
// slot that the header counts and the loss left unwritten. Where that leaves a table unsound, REPAIR TABLE makes it
// sound, and keeps every row of those commits.
class PowerLossOfMixedCommits : public testing::TestWithParam<int> {};

// The text of what `action` raises; empty where it raises nothing.
std::string ErrorTextOf(const std::function<void()>& action) {
    try {
        action();
        return {};
    } catch (const std::exception& error) {
        return error.what();
    }
}

// A row that no writer wrote, in a table read as it is: a row of a slot never written, or of one torn.
std::string RowNeverWritten(TableUser& user, const char* table, int writers) {
    const auto head = [&](const std::string& id) {
        const int number = id.empty() ? 0 : std::stoi(id);
        return number % kLedgerCommit >= 1 && number % kLedgerCommit <= 24 / writers &&
               number / kLedgerCommit < writers;
    };
    const std::vector<Row> rows = AllRows(*user.Open(table));
    const std::string name = table;
    const std::size_t expected = name == "Accounts" ? 2 : name == "Counts" ? writers : rows.size();
    if (rows.size() != expected) {
        return fmt::format("{} holds {} rows", table, rows.size());
    }
    for (const Row& row : rows) {
        // The values that the record's digest covers; a memo's bytes that a plain commit wrote may be lost.
        const bool written = name == "Heads" ? head(row.at(0))
                             : name == "Lines"
                                 ? head(row.at(1)) && (row.at(0) == LineRow(std::stoi(row.at(1)), 0).at(0) ||
                                                       row.at(0) == LineRow(std::stoi(row.at(1)), 1).at(0))
                                 : !row.at(0).empty();
        if (!written) {
            return fmt::format("{} holds a row that was never written: {}", table, fmt::join(row, " | "));
        }
    }
    return {};
}

// Empty when every table is sound, once REPAIR TABLE has mended those that were not, and holds every commit that
// `stands` names, with the writer's count at least that far.
std::string FaultsOfMixedLedger(const std::string& folder, const std::vector<std::vector<int>>& stands,
                                const LedgerShapes& shapes = {}) {
    try {
        TableUser next(folder);
        const int writers = static_cast<int>(stands.size());
        for (const char* table : kLedgerTables) {
            // A table that reads is read as what was written, before its repair and after. A refusal is looked at
            // below.
            std::string never;
            ErrorTextOf([&] { never = RowNeverWritten(next, table, writers); });
            if (!never.empty()) {
                return never;
            }
            if (FaultsOf(*next.Closed(table)).empty()) {
                continue;
            }
            // What refuses to read it says what mends it.
            if (const std::string refusal = ErrorTextOf([&] { AllRows(*next.Open(table)); });
                !refusal.empty() && refusal.find("REPAIR TABLE") == std::string::npos) {
                return fmt::format("{} refused: {}", table, refusal);
            }
            next.Closed(table)->RepairTable({});
            if (const std::vector<std::string> faults = FaultsOf(*next.Closed(table)); !faults.empty()) {
                return fmt::format("{} after its repair: {}", table, faults.front());
            }
            if (const std::string never = RowNeverWritten(next, table, writers); !never.empty()) {
                return never + ", after its repair";
            }
        }
        const std::vector<Row> heldHeads = AllRows(*next.Open("Heads")), heldLines = AllRows(*next.Open("Lines"));
        const std::set<Row> heads(heldHeads.begin(), heldHeads.end()), lines(heldLines.begin(), heldLines.end());
        const Row counts = ColumnOf(*next.Open("Counts"), 1);
        for (int writer = 0; writer < std::ssize(stands); ++writer) {
            for (const int commit : stands[writer]) {
                const int head = HeadId(writer, commit);
                const LedgerShape shape = shapes ? shapes(writer, commit) : LedgerShape::Whole;
                if ((shape != LedgerShape::Money && !heads.contains(HeadRow(head))) ||
                    (shape != LedgerShape::Head &&
                     (!lines.contains(LineRow(head, 0)) || !lines.contains(LineRow(head, 1))))) {
                    return fmt::format("commit {} of writer {} is gone", commit, writer);
                }
                if (std::stoi(counts.at(writer)) < commit) {
                    return fmt::format("writer {} counts {} commits, after its commit {}", writer, counts.at(writer),
                                       commit);
                }
            }
        }
        return {};
    } catch (const std::exception& error) {
        return error.what();
    }
}

// At most `most` of the moments the power may go, shuffled by `seed`: before each sync or acknowledgement, and after
// the last entry.
std::vector<std::size_t> SomeLosses(const std::vector<DiskLog::Entry>& entries, unsigned seed, int most) {
    std::vector<std::size_t> losses{entries.size()};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind == 'f' || entries[i].kind == 'a') {
            losses.push_back(i);
        }
    }
    std::mt19937 random(seed);
    std::ranges::shuffle(losses, random);
    losses.resize(std::min<std::size_t>(losses.size(), most));
    return losses;
}

// The ledger rebuilt as the power left it before entry `loss`, with each count of the folder's `open` unsynced changes
// kept, in the lost and kept write models and `tears` sector models: false once one holds less than `stands`.
bool LedgerKeepsWhatStands(const Files& before, const std::vector<DiskLog::Entry>& entries, std::size_t loss,
                           std::size_t open, unsigned tears, const std::vector<std::vector<int>>& stands,
                           const LedgerShapes& shapes = {}) {
    std::vector<WriteModel> models{WriteModel{WriteModel::Lost}, WriteModel{WriteModel::Kept}};
    for (unsigned tear = 0; tear < tears; ++tear) {
        models.push_back(WriteModel{WriteModel::Sectors, static_cast<unsigned>(loss) + tear});
    }
    for (std::size_t kept = 0; kept <= open; ++kept) {
        for (const WriteModel& model : models) {
            const TempFolder rebuilt;
            RebuildFolder(before, entries, loss, rebuilt.Path(), std::nullopt, kept, model);
            const std::string faults = FaultsOfMixedLedger(rebuilt.Path(), stands, shapes);
            if (!faults.empty()) {
                ADD_FAILURE() << faults << "; power lost before entry " << loss << " of " << entries.size() << ", "
                              << kept << " of " << open << " changes of the folder kept, writes " << kModels[model.kind]
                              << " " << model.seed;
                return false;
            }
        }
    }
    return true;
}

TEST_P(PowerLossOfMixedCommits, KeepsEveryAcknowledgedFlushedCommit) {
    const int writers = GetParam();
    // Flushed and plain by turns: with two writers, the first one's commits are flushed.
    const Flushes flushes = [&](int writer, int commit) { return ((commit - 1) * writers + writer) % 2 == 0; };
    const TempFolder ledger, work;
    const std::string log = work.File("disk.log");
    const Files before = RunWriters(ledger.Path(), log, writers, flushes);
    ASSERT_FALSE(HasFailure());
    const std::vector<DiskLog::Entry> entries = DiskLog::Read(log);
    const std::vector<std::size_t> losses = SomeLosses(entries, static_cast<unsigned>(writers), FaultRuns(100));
    for (const std::size_t loss : losses) {
        std::vector<std::vector<int>> stands(writers);
        std::size_t open = 0;  // the folder's changes since its last sync
        for (std::size_t i = 0; i < loss; ++i) {
            const DiskLog::Entry& entry = entries[i];
            if (entry.kind == 'a' && flushes(std::stoi(entry.name), static_cast<int>(entry.at))) {
                stands.at(std::stoi(entry.name)).push_back(static_cast<int>(entry.at));
            } else if (entry.kind == 'F') {
                open = 0;
            } else if (IsFolderChange(entry.kind)) {
                ++open;
            }
        }
        if (!LedgerKeepsWhatStands(before, entries, loss, open, 3, stands)) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, PowerLossOfMixedCommits, testing::Values(1, 2, 3));

// Writers take turns, each turn one commit, most of them asking no flush and now and then one that does; each writer's
// sessions end after some commits, or their process is killed, and a new session goes on. The power goes before any
// sync or acknowledgement. Where the disk keeps every write, or every write but the retirings of journals that no sync
// made safe, each table holds the commits of the first turns and nothing of the others: no journal is put back over a
// commit that came after it, and none is refused. Where it keeps less, every acknowledged flushed commit stands. Each
// round shifts where sessions stop, which commits are flushed and which tables each writes.
class PowerLossOfSessionsByTurns : public testing::TestWithParam<int> {
protected:
    void Round(int round);

    int cases_ = 0;  // folders rebuilt after a loss and looked at
};

TEST_P(PowerLossOfSessionsByTurns, PutsNoJournalBackOverALaterCommit) {
    for (int round = 0; round < std::max(1, FaultRuns(100) / 100) && !HasFailure(); ++round) {
        Round(round);
    }
    RecordProperty("cases", cases_);
}

void PowerLossOfSessionsByTurns::Round(int round) {
    const int writers = GetParam();
    const int commits = 24 / writers;
    const auto turnOf = [&](int writer, int commit) { return (commit - 1) * writers + writer; };
    const auto flushed = [&](int writer, int commit) { return (turnOf(writer, commit) + round) % 7 == 6; };
    // Commits of every table, and of some of them, so that a journal's tables hold later commits of other journals.
    const LedgerShapes shapes = [&](int writer, int commit) {
        return std::array{LedgerShape::Whole, LedgerShape::Head,
                          LedgerShape::Money}[(turnOf(writer, commit) * 2 + round) % 3];
    };
    // Where a writer's session stops: after which of its commits, and whether its process is killed there.
    const auto stops = [&](int writer, int commit) { return (commit + writer + round) % 3 == 0 || commit == commits; };
    const auto killed = [&](int writer, int commit) { return (commit + writer + round / 3) % 2 == 1; };
    const TempFolder ledger, work;
    const std::string log = work.File("disk.log");
    {
        TableUser owner(ledger.Path());
        CreateLedger(owner, writers);
    }
    const Files before = FilesOf(ledger.Path());
    auto& turn = *new (mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))
                     std::atomic<int>(0);
    {
        std::vector<std::unique_ptr<ChildProcess>> sessions;
        for (int writer = 0; writer < writers; ++writer) {
            for (int first = 1; first <= commits;) {
                int last = first;
                while (!stops(writer, last)) {
                    ++last;
                }
                sessions.push_back(std::make_unique<ChildProcess>([&, writer, first, last](const ChildProcess::Line&) {
                    DiskLog disk(log, ledger.Path());
                    for (const auto start = std::chrono::steady_clock::now(); turn != turnOf(writer, first);) {
                        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
                            return 2;
                        }
                        std::this_thread::sleep_for(std::chrono::microseconds(20));
                    }
                    auto clerk = std::make_unique<Clerk>(ledger.Path());
                    for (int commit = first; commit <= last; ++commit) {
                        while (turn != turnOf(writer, commit)) {
                            std::this_thread::sleep_for(std::chrono::microseconds(20));
                        }
                        clerk->Post(writer, commit, flushed(writer, commit), shapes(writer, commit));
                        disk.Acknowledge(writer, commit);
                        if (commit == last && killed(writer, commit)) {
                            ++turn;
                            _exit(0);
                        }
                        ++turn;
                    }
                    clerk.reset();
                    return 0;
                }));
                first = last + 1;
            }
        }
        for (const auto& session : sessions) {
            EXPECT_EQ(session->Finish(), 0);
        }
    }
    munmap(&turn, sizeof(int));
    ASSERT_FALSE(HasFailure());
    const std::vector<DiskLog::Entry> entries = DiskLog::Read(log);
    const std::vector<std::size_t> losses = SomeLosses(entries, static_cast<unsigned>(writers + round), 100);
    for (const std::size_t loss : losses) {
        std::vector<std::vector<int>> stands(writers);
        int acknowledged = 0;  // turns
        int lastFlushed = -1;
        for (std::size_t i = 0; i < loss; ++i) {
            const DiskLog::Entry& entry = entries[i];
            if (entry.kind == 'a') {
                const int writer = std::stoi(entry.name), commit = static_cast<int>(entry.at);
                ++acknowledged;
                if (flushed(writer, commit)) {
                    stands.at(writer).push_back(commit);
                    lastFlushed = std::max(lastFlushed, turnOf(writer, commit));
                }
            }
        }
        const std::size_t open = UnsyncedFolderChanges(entries, loss);
        for (std::size_t kept = 0; kept <= open; ++kept) {
            for (const WriteModel& model : {WriteModel{WriteModel::Unretired}, WriteModel{WriteModel::Kept}}) {
                const std::string where = fmt::format(
                    "round {}, power lost before entry {} of {}, {} of {} changes of the folder kept, "
                    "writes {}",
                    round, loss, entries.size(), kept, open, kModels[model.kind]);
                const TempFolder rebuilt;
                RebuildFolder(before, entries, loss, rebuilt.Path(), std::nullopt, kept, model);
                std::vector<int> held;
                ++cases_;
                ASSERT_EQ(FaultsOfLedger(rebuilt.Path(), held, shapes), "") << where;
                std::set<int> turns;
                for (int writer = 0; writer < writers; ++writer) {
                    for (int commit = 1; commit <= held.at(writer); ++commit) {
                        turns.insert(turnOf(writer, commit));
                    }
                }
                const int first = static_cast<int>(turns.size());
                EXPECT_TRUE(turns.empty() || *turns.rbegin() == first - 1)
                    << where << ": the commits of turns " << fmt::format("{}", fmt::join(turns, " ")) << " stand";
                EXPECT_GT(first, lastFlushed) << where;
                EXPECT_LE(first, acknowledged + 1) << where;
                if (HasFailure()) {
                    return;
                }
            }
        }
        if (!LedgerKeepsWhatStands(before, entries, loss, open, 2, stands, shapes)) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, PowerLossOfSessionsByTurns, testing::Values(2, 3));

// Rows whose memos are on the disk; then a commit that asks no flush and changes some of those memos, longer, shorter
// and to nothing, and deletes a row that has one; then a commit that goes to the disk and adds a row, of the same
// session or of another's in a process of its own. The power goes before any sync or acknowledgement, the disk keeping
// what each write model keeps of what no sync made safe. Each row that was on the disk reads with its memo as it was
// there or as the later commit left it, or is gone only where that commit deleted it, and a refusal says what mends
// it: a write over the stored bytes of a row's memo must never leave the row naming bytes that are no longer its own.
class PowerLossAfterAPlainChangeOfMemos : public testing::TestWithParam<bool> {};

std::string FlushedMemo(int id) {
    return fmt::format("flushed {} {:->{}}", id, "", id * 373 % 1500 + 40);
}
std::string PlainMemo(int id) {
    return id == 3 ? std::string() : fmt::format("plain {} {:+>{}}", id, "", id * 911 % 2600 + 10);
}
constexpr int kMemoRows = 8, kRowDeleted = 5, kRowAdded = 100;

// Empty when the folder's Notes read, once REPAIR TABLE has mended them where they were refused with that advice, with
// each row as the commits may have left it, and the flushed row where its commit was `added`.
std::string FaultsOfMemos(const std::string& folder, bool added) {
    try {
        TableUser next(folder);
        if (!FaultsOf(*next.Closed("Notes")).empty()) {
            if (const std::string refusal = ErrorTextOf([&] { AllRows(*next.Open("Notes")); });
                !refusal.empty() && refusal.find("REPAIR TABLE") == std::string::npos) {
                return "refused: " + refusal;
            }
            next.Closed("Notes")->RepairTable({});
            if (const std::vector<std::string> faults = FaultsOf(*next.Closed("Notes")); !faults.empty()) {
                return "after its repair: " + faults.front();
            }
        }
        std::map<int, std::string> rows;
        for (const Row& row : AllRows(*next.Open("Notes"))) {
            rows[std::stoi(row.at(0))] = row.at(1);
        }
        for (int id = 1; id <= kMemoRows; ++id) {
            const auto row = rows.find(id);
            if (row == rows.end()) {
                if (id != kRowDeleted) {
                    return fmt::format("row {} is gone", id);
                }
                continue;
            }
            const bool changed = id <= 4;
            if (row->second != FlushedMemo(id) && !(changed && row->second == PlainMemo(id))) {
                return fmt::format("row {} reads with a memo of {} bytes that nobody wrote it: '{:.30}'", id,
                                   row->second.size(), row->second);
            }
        }
        if (added && !rows.contains(kRowAdded)) {
            return "the flushed row is gone";
        }
        return {};
    } catch (const std::exception& error) {
        return error.what();
    }
}

TEST_P(PowerLossAfterAPlainChangeOfMemos, LeavesEveryRowOfTheDiskWithAMemoOfItsOwn) {
    const bool anotherSession = GetParam();
    const TempFolder notes, work;
    const std::string log = work.File("disk.log");
    {
        TableUser owner(notes.Path());
        const CursorPtr table = owner.Create(
            "Notes", StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Memo", DataType::Blob, 0, SubType::Memo)},
                                 IndexOn("", {1})));
        for (int id = 1; id <= kMemoRows; ++id) {
            AppendRows(*table, {{std::to_string(id), FlushedMemo(id)}});
        }
    }
    const Files before = FilesOf(notes.Path());
    auto& turn = *new (mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))
                     std::atomic<int>(0);
    const auto waitFor = [&](int wanted) {
        while (turn != wanted) {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    };
    const auto addFlushed = [&](TableUser& user, TDOVUDUCursor& table, DiskLog& disk) {
        user.Database().StartTransaction();
        AppendRows(table, {{std::to_string(kRowAdded), FlushedMemo(kRowAdded)}});
        user.Database().CommitTransaction(true);
        disk.Acknowledge(1, 1);
    };
    {
        ChildProcess plain([&](const ChildProcess::Line&) {
            DiskLog disk(log, notes.Path());
            TableUser clerk(notes.Path());
            const CursorPtr table = clerk.Open("Notes");
            clerk.Database().StartTransaction();
            for (int id = 1; id <= 4; ++id) {
                table->SetToRecordNumber(id);
                EditCurrentRow(*table, 2, PlainMemo(id));
            }
            table->SetToRecordNumber(kRowDeleted);
            DeleteCurrentRow(*table);
            clerk.Database().CommitTransaction(false);
            disk.Acknowledge(0, 1);
            if (!anotherSession) {
                addFlushed(clerk, *table, disk);
            }
            ++turn;
            // The session stays, its tables open, until the other's commit is made, and ends with its process.
            waitFor(2);
            _exit(0);
            return 0;
        });
        ChildProcess flushed([&](const ChildProcess::Line&) {
            DiskLog disk(log, notes.Path());
            TableUser clerk(notes.Path());
            const CursorPtr table = clerk.Open("Notes");
            waitFor(1);
            if (anotherSession) {
                addFlushed(clerk, *table, disk);
            }
            ++turn;
            return 0;
        });
        EXPECT_EQ(flushed.Finish(), 0);
        EXPECT_EQ(plain.Finish(), 0);
    }
    munmap(&turn, sizeof(int));
    ASSERT_FALSE(HasFailure());
    const std::vector<DiskLog::Entry> entries = DiskLog::Read(log);
    for (std::size_t loss = 0; loss <= entries.size(); ++loss) {
        if (loss < entries.size() && entries[loss].kind != 'f' && entries[loss].kind != 'a') {
            continue;
        }
        bool added = false;
        for (std::size_t i = 0; i < loss; ++i) {
            added |= entries[i].kind == 'a' && entries[i].name == "1";
        }
        const std::size_t open = UnsyncedFolderChanges(entries, loss);
        std::vector<WriteModel> models{WriteModel{WriteModel::Lost}, WriteModel{WriteModel::Kept},
                                       WriteModel{WriteModel::Unretired}};
        for (unsigned tear = 0; tear < 3; ++tear) {
            models.push_back(WriteModel{WriteModel::Sectors, static_cast<unsigned>(loss) + tear});
        }
        for (std::size_t kept = 0; kept <= open; ++kept) {
            for (const WriteModel& model : models) {
                const TempFolder rebuilt;
                RebuildFolder(before, entries, loss, rebuilt.Path(), std::nullopt, kept, model);
                ASSERT_EQ(FaultsOfMemos(rebuilt.Path(), added), "")
                    << "power lost before entry " << loss << " of " << entries.size() << ", " << kept << " of " << open
                    << " changes of the folder kept, writes " << kModels[model.kind] << " " << model.seed;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FlushedBy, PowerLossAfterAPlainChangeOfMemos, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "AnotherSession" : "TheSameSession";
                         });

// An index file was lost while nobody worked, and the first writer to open its table makes it again; then it commits,
// every other commit flushed. The power goes before any sync or acknowledgement, the disk keeping what each write model
// keeps of what no sync made safe and any count of the folder's unsynced changes, none among them: the new file's name
// may never have reached the disk. Every acknowledged flushed commit stands, and no table is refused without advice.
TEST(PowerLossAfterALostIndexFile, KeepsEveryAcknowledgedFlushedCommitWhateverTheFolderKept) {
    const TempFolder ledger, work;
    const std::string log = work.File("disk.log");
    {
        TableUser owner(ledger.Path());
        CreateLedger(owner, 1);
        Clerk(ledger.Path()).Post(0, 1);
    }
    std::filesystem::remove(ledger.File("Lines.idx"));
    const Files before = FilesOf(ledger.Path());
    constexpr int kCommits = 5;
    const auto flushed = [](int commit) { return commit % 2 == 0; };
    ChildProcess writer([&](const ChildProcess::Line&) {
        DiskLog disk(log, ledger.Path());
        Clerk clerk(ledger.Path());
        for (int commit = 2; commit <= kCommits; ++commit) {
            clerk.Post(0, commit, flushed(commit));
            disk.Acknowledge(0, commit);
        }
        return 0;
    });
    ASSERT_EQ(writer.Finish(), 0);
    const std::vector<DiskLog::Entry> entries = DiskLog::Read(log);
    ASSERT_TRUE(std::ranges::any_of(
        entries, [](const DiskLog::Entry& entry) { return entry.kind == 'c' && entry.name.starts_with("Lines.idx"); }));
    for (std::size_t loss = 0; loss <= entries.size(); ++loss) {
        if (loss < entries.size() && entries[loss].kind != 'f' && entries[loss].kind != 'a' &&
            entries[loss].kind != 'F') {
            continue;
        }
        std::vector<std::vector<int>> stands(1, std::vector<int>{1});
        for (std::size_t i = 0; i < loss; ++i) {
            if (entries[i].kind == 'a' && flushed(static_cast<int>(entries[i].at))) {
                stands[0].push_back(static_cast<int>(entries[i].at));
            }
        }
        const std::size_t open = UnsyncedFolderChanges(entries, loss);
        if (!LedgerKeepsWhatStands(before, entries, loss, open, 1, stands)) {
            return;
        }
    }
}

// A writer's first commit goes through; in its second, which changes the same rows, the `nth` write of a data file
// fails. The commit is put back and refused, and another session commits it again.
class PowerLossInAFailedCommit : public testing::TestWithParam<int> {
protected:
    void Run() {
        const std::string log = work_.File("disk.log");
        {
            TableUser owner(ledger_.Path());
            CreateLedger(owner, 1);
        }
        before_ = FilesOf(ledger_.Path());
        ChildProcess writer([&](const ChildProcess::Line&) {
            DiskLog disk(log, ledger_.Path());
            Clerk clerk(ledger_.Path());
            clerk.Post(0, 1);
            disk.Acknowledge(0, 1);
            disk.FailDataWrite(GetParam());
            if (EngineErrorOf([&] { clerk.Post(0, 2); }) != DOVUDU_WRITEERR) {
                return 2;
            }
            clerk.user.Database().RollbackTransaction();
            Clerk(ledger_.Path()).Post(0, 2);
            disk.Acknowledge(0, 2);
            return 0;
        });
        ASSERT_EQ(writer.Finish(), 0);
        entries_ = DiskLog::Read(log);
    }

    // A fresh session finds the ledger whole, with the commits acknowledged before the power went and no other.
    void ExpectRecovered(std::size_t loss, std::optional<Tear> tear = std::nullopt) {
        const std::string where = fmt::format(
            "{} data file's write failed; power lost before entry {} of {}{}", GetParam(), loss, entries_.size(),
            tear ? fmt::format(", {} bytes of entry {} written", tear->bytes, tear->entry) : "");
        int acknowledged = 0;
        for (std::size_t i = 0; i < loss; ++i) {
            if (entries_[i].kind == 'a') {
                acknowledged = static_cast<int>(entries_[i].at);
            }
        }
        const TempFolder folder;
        RebuildFolder(before_, entries_, loss, folder.Path(), tear);
        std::vector<int> commits;
        ASSERT_EQ(FaultsOfLedger(folder.Path(), commits), "") << where;
        EXPECT_EQ(commits, std::vector<int>{acknowledged}) << where;
    }

    const TempFolder ledger_, work_;
    Files before_;
    std::vector<DiskLog::Entry> entries_;
};

// The power goes while the failed commit is put back, as a data file's header is written: the disk keeps the first
// bytes of the header from before, the rest as the failed commit wrote it. Each such header, torn at each byte.
TEST_P(PowerLossInAFailedCommit, PutsBackEveryTableWhenAHeaderIsTornAtAnyByte) {
    Run();
    ASSERT_FALSE(HasFailure());
    const auto failed = std::ranges::find(entries_, 'x', &DiskLog::Entry::kind);
    ASSERT_NE(failed, entries_.end());
    std::vector<std::size_t> headers;
    for (auto entry = failed; entry != entries_.end() && entry->kind != 'a'; ++entry) {
        if (entry->kind == 'w' && entry->at == 0 && entry->name.ends_with(".dat")) {
            headers.push_back(static_cast<std::size_t>(entry - entries_.begin()));
        }
    }
    ASSERT_GE(headers.size(), 4u);
    for (const std::size_t header : headers) {
        // Up to the header's own sync, which the power stopped.
        std::size_t loss = header + 1;
        while (loss < entries_.size() &&
               !(entries_[loss].kind == 'f' && entries_[loss].name == entries_[header].name)) {
            ++loss;
        }
        for (std::size_t bytes = 1; bytes < entries_[header].bytes.size(); ++bytes) {
            ExpectRecovered(loss, Tear{header, bytes});
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// The commit that was put back retired its journal. Should that not have reached the disk, the journal would take the
// next commit of its tables, which writes the update stamps that it wrote, for its own, and put that back.
TEST_P(PowerLossInAFailedCommit, KeepsTheCommitThatFollowsIt) {
    Run();
    ASSERT_FALSE(HasFailure());
    ExpectRecovered(entries_.size());
}

INSTANTIATE_TEST_SUITE_P(Writes, PowerLossInAFailedCommit, testing::Values(1, 2, 3, 4, 5));

// A commit that asks no flush fails at its first data write, and is put back, which gives its tables their update
// stamps from before. Another session that has the tables open, and committed before it, then commits the same to the
// disk: nothing there tells it that the failed commit was there. The power goes at the end, and the disk keeps each
// sector of what no sync made safe as of some moment since its file's last sync: the failed commit's journal whole and
// live, among others. The commit acknowledged last stands.
TEST(PowerLossAfterAFailedCommit, KeepsTheFlushedCommitOfASessionThatHadItsTablesOpen) {
    const TempFolder ledger, work;
    const std::string log = work.File("disk.log");
    {
        TableUser owner(ledger.Path());
        CreateLedger(owner, 1);
    }
    const Files before = FilesOf(ledger.Path());
    ChildProcess writer([&](const ChildProcess::Line&) {
        DiskLog disk(log, ledger.Path());
        Clerk failing(ledger.Path()), other(ledger.Path());
        failing.Post(0, 1);
        disk.Acknowledge(0, 1);
        other.Post(0, 2);
        disk.Acknowledge(0, 2);
        disk.FailDataWrite(1);
        if (EngineErrorOf([&] { failing.Post(0, 3, false); }) != DOVUDU_WRITEERR) {
            return 2;
        }
        failing.user.Database().RollbackTransaction();
        other.Post(0, 3);
        disk.Acknowledge(0, 3);
        return 0;
    });
    ASSERT_EQ(writer.Finish(), 0);
    const std::vector<DiskLog::Entry> entries = DiskLog::Read(log);
    for (unsigned seed = 0; seed < static_cast<unsigned>(FaultRuns(100)) && !HasFailure(); ++seed) {
        const TempFolder folder;
        RebuildFolder(before, entries, entries.size(), folder.Path(), std::nullopt, 0,
                      WriteModel{WriteModel::Sectors, seed});
        std::vector<int> commits;
        ASSERT_EQ(FaultsOfLedger(folder.Path(), commits), "") << "seed " << seed;
        EXPECT_EQ(commits, std::vector<int>{3}) << "seed " << seed;
    }
}

// Emptying a table starts its update stamp again from 1, and cuts its files once the headers are on the disk. The
// power goes while it writes the data file's header, and the disk keeps the first bytes of it, up to all of them; or
// it goes at any later moment, before the cut or the retiring of the journal reached the disk. The table is then
// whole, with every row or none, and takes the next commit.
TEST(PowerLossInAnEmptying, PutsBackATableWhoseHeaderIsTornAtAnyByte) {
    const TempFolder notes, work;
    const std::string log = work.File("disk.log");
    std::vector<Row> rows;
    {
        TableUser owner(notes.Path());
        const CursorPtr table = owner.Create(
            "Notes", StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Memo", DataType::Blob, 0, SubType::Memo)},
                                 IndexOn("", {1})));
        for (int id = 1; id <= 40; ++id) {
            rows.push_back({std::to_string(id), fmt::format("note {} {:*>{}}", id, "", id * 37)});
        }
        AppendRows(*table, rows);
    }
    const Files before = FilesOf(notes.Path());
    ChildProcess writer([&](const ChildProcess::Line&) {
        DiskLog disk(log, notes.Path());
        TableUser clerk(notes.Path());
        clerk.Session().SetSettings({.forceBufferFlush = true, .lockRetries = 0});
        clerk.Open("Notes", {.exclusive = true})->EmptyTable();
        return 0;
    });
    ASSERT_EQ(writer.Finish(), 0);
    const std::vector<DiskLog::Entry> entries = DiskLog::Read(log);
    const auto header = static_cast<std::size_t>(std::ranges::find_if(entries,
                                                                      [](const DiskLog::Entry& entry) {
                                                                          return entry.kind == 'w' && entry.at == 0 &&
                                                                                 entry.name == "Notes.dat";
                                                                      }) -
                                                 entries.begin());
    ASSERT_LT(header, entries.size());
    std::size_t sync = header + 1;
    while (sync < entries.size() && !(entries[sync].kind == 'f' && entries[sync].name == "Notes.dat")) {
        ++sync;
    }
    const Row next{"41", "after the power came back"};
    const auto expectWhole = [&](std::size_t loss, std::optional<Tear> tear, const std::string& where) {
        const TempFolder folder;
        RebuildFolder(before, entries, loss, folder.Path(), tear);
        try {
            std::vector<Row> held;
            {
                TableUser next(folder.Path());
                EXPECT_EQ(FaultsOf(*next.Closed("Notes")), std::vector<std::string>{}) << where;
                held = AllRows(*next.Open("Notes"));
                EXPECT_TRUE(held == rows || held.empty()) << where << ": " << held.size() << " rows";
            }
            {
                TableUser clerk(folder.Path());
                AppendRows(*clerk.Open("Notes"), {next});
            }
            TableUser reader(folder.Path());
            EXPECT_EQ(FaultsOf(*reader.Closed("Notes")), std::vector<std::string>{}) << where << ", then a commit";
            held.push_back(next);
            EXPECT_EQ(AllRows(*reader.Open("Notes")), held) << where << ", then a commit";
        } catch (const std::exception& error) {
            ADD_FAILURE() << where << ": " << error.what();
        }
    };
    // Up to the header's own sync, which the power stopped; past the last byte that emptying changes, the header is as
    // it wrote it.
    const std::size_t length = std::min<std::size_t>(entries[header].bytes.size(), 255);
    for (std::size_t bytes = 1; bytes <= length; ++bytes) {
        expectWhole(sync, Tear{header, bytes}, fmt::format("{} bytes of the header written", bytes));
    }
    for (std::size_t loss = sync; loss <= entries.size(); ++loss) {
        expectWhole(loss, std::nullopt, fmt::format("power lost before entry {} of {}", loss, entries.size()));
    }
}

// Emptying a table starts its update stamp again, as new files for it do, and the table's later commits raise it to
// the stamps that earlier ones wrote. One session commits, and the retiring of its journal never reaches the disk;
// another starts the stamp again; a third commits until it is back where the first one left it. Wherever the power
// goes after that, the first session's journal takes no later commit for its own.
TEST(PowerLossAfterAnEmptying, KeepsTheCommitsThatBringTheStampBack) {
    const auto notes = [] {
        return StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Memo", DataType::Blob, 0, SubType::Memo)},
                           IndexOn("", {1}));
    };
    const struct {
        const char* restart;
        std::function<void(TableUser&)> startAgain;
        bool keepsRows = false;
    } cases[] = {
        {"emptied", [](TableUser& user) { user.Open("Notes", {.exclusive = true})->EmptyTable(); }},
        {"made again",
         [&](TableUser& user) {
             user.Closed("Notes")->DeleteTable();
             user.Create("Notes", notes());
         }},
        {"optimized", [](TableUser& user) { user.Closed("Notes")->OptimizeTable("", true); }, true},
    };
    const auto rowOf = [](int commit) { return Row{std::to_string(commit), fmt::format("commit {}", commit)}; };
    for (const auto& [restart, startAgain, keepsRows] : cases) {
        const TempFolder folder, work;
        const std::string log = work.File("disk.log");
        {
            TableUser owner(folder.Path());
            const CursorPtr table = owner.Create("Notes", notes());
            for (int id = -12; id < 0; ++id) {
                AppendRows(*table, {{std::to_string(id), "before"}});
            }
        }
        const Files before = FilesOf(folder.Path());
        ChildProcess writer([&](const ChildProcess::Line&) {
            DiskLog disk(log, folder.Path());
            const auto stamp = [&] {
                const std::string data = ReadFile(AddBS(folder.Path()) + "Notes.dat");
                return ReadLE<std::uint32_t>(reinterpret_cast<const Byte*>(data.data()));
            };
            TableUser first(folder.Path()), other(folder.Path()), next(folder.Path());
            for (TableUser* user : {&first, &other, &next}) {
                user->Session().SetSettings({.forceBufferFlush = true, .lockRetries = 0});
            }
            AppendRows(*first.Open("Notes"), {{"0", "the first session's"}});
            const std::uint32_t written = stamp();
            startAgain(other);
            if (stamp() >= written) {
                return 3;
            }
            const CursorPtr table = next.Open("Notes");
            for (int commit = 1; stamp() < written; ++commit) {
                AppendRows(*table, {rowOf(commit)});
                disk.Acknowledge(0, commit);
            }
            return stamp() == written ? 0 : 2;
        });
        ASSERT_EQ(writer.Finish(), 0) << restart;
        const std::vector<DiskLog::Entry> entries = DiskLog::Read(log);
        const auto firstAcknowledged = std::ranges::find(entries, 'a', &DiskLog::Entry::kind) - entries.begin();
        ASSERT_LT(firstAcknowledged, std::ssize(entries)) << restart;
        std::vector<std::size_t> losses{entries.size()};
        for (auto loss = static_cast<std::size_t>(firstAcknowledged); loss < entries.size(); ++loss) {
            if (entries[loss].kind == 'f') {
                losses.push_back(loss);
            }
        }
        for (const std::size_t loss : losses) {
            const std::string where =
                fmt::format("{}, power lost before entry {} of {}", restart, loss, entries.size());
            int acknowledged = 0;
            for (std::size_t i = 0; i < loss; ++i) {
                if (entries[i].kind == 'a') {
                    acknowledged = static_cast<int>(entries[i].at);
                }
            }
            const TempFolder rebuilt;
            RebuildFolder(before, entries, loss, rebuilt.Path());
            try {
                TableUser next(rebuilt.Path());
                EXPECT_EQ(FaultsOf(*next.Closed("Notes")), std::vector<std::string>{}) << where;
                std::vector<Row> committed;
                for (int id = -12; keepsRows && id <= 0; ++id) {
                    committed.push_back(id < 0 ? Row{std::to_string(id), "before"} : Row{"0", "the first session's"});
                }
                for (int commit = 1; commit <= acknowledged + 1; ++commit) {
                    committed.push_back(rowOf(commit));
                }
                const std::vector<Row> held = AllRows(*next.Open("Notes"));
                EXPECT_TRUE(held == committed || held == std::vector<Row>(committed.begin(), committed.end() - 1))
                    << where << ": " << held.size() << " rows, " << acknowledged << " commits acknowledged";
            } catch (const std::exception& error) {
                ADD_FAILURE() << where << ": " << error.what();
            }
        }
    }
}

// A table's files are replaced by an optimisation or an alteration, kept as a backup or not, with the session's writes
// forced to the disk or not. The power goes at each moment of it, before each write, sync, renaming and deletion; of
// the names that changed since the folder's last sync the disk keeps the first ones, up to each of them. The next
// session finds the table as it was or as the change left it, and sound, without a repair.
TEST(PowerLossInAStructureChange, LeavesTheTableAsItWasOrAsItBecame) {
    const auto notes = [](bool wider) {
        TableStructure structure = NotesStructure();
        if (wider) {
            structure.fields.push_back(FieldOf("Shelf", DataType::Integer));
            structure.fields.back().fieldNum = 4;
        }
        return structure;
    };
    std::vector<Row> rows, widerRows;
    for (int id = 1; id <= 24; ++id) {
        rows.push_back({std::to_string(id), fmt::format("note {}", 25 - id), fmt::format("{:*>{}}", "", id * 61)});
        widerRows.push_back(rows.back());
        widerRows.back().push_back("");
    }
    // The record is written again, with the renamings, over what named the new files: a loss after the first sync and
    // before the renamings may tear it. Each change writes it so; the optimisations are tried so.
    const struct {
        const char* change;
        std::function<void(TableUser&)> make;
        bool widens;
        bool tornRecord;
    } changes[] = {
        {"optimised", [](TableUser& user) { user.Closed("Notes")->OptimizeTable("ByText", true); }, false, true},
        {"optimised, keeping a backup", [](TableUser& user) { user.Closed("Notes")->OptimizeTable("ByText", false); },
         false, true},
        {"altered", [&](TableUser& user) { user.Closed("Notes")->AlterTable(notes(true), {}, true); }, true, false},
        {"altered, keeping a backup",
         [&](TableUser& user) { user.Closed("Notes")->AlterTable(notes(true), {}, false); }, true, false},
    };
    for (const auto& [change, make, widens, tornRecord] : changes) {
        for (const bool forced : {false, true}) {
            const std::string what = fmt::format("{}, {}", change, forced ? "forced" : "not forced");
            const TempFolder folder;
            Files before;
            std::vector<DiskLog::Entry> entries;
            ASSERT_NO_FATAL_FAILURE(LogChangeOfNotes(
                folder, notes(false), rows, {.forceBufferFlush = forced, .lockRetries = 0}, make, before, entries))
                << what;
            ASSERT_TRUE(std::ranges::any_of(entries, [](const DiskLog::Entry& entry) { return entry.kind == 'r'; }))
                << what;
            ForEachLossOfPower(
                before, entries, what,
                [&](const std::string& rebuilt, const std::string& where, std::size_t) {
                    TableUser next(rebuilt);
                    const std::vector<Row> held = AllRows(*next.Open("Notes"));
                    EXPECT_TRUE(held == rows || (widens && held == widerRows))
                        << where << ": " << held.size() << " rows";
                    EXPECT_EQ(FaultsOf(*next.Closed("Notes")), std::vector<std::string>{}) << where;
                    // The next change clears whatever the one that the power cut left.
                    next.Closed("Notes")->OptimizeTable("", true);
                    for (const auto& entry : std::filesystem::directory_iterator(rebuilt)) {
                        const std::string name = entry.path().filename();
                        EXPECT_FALSE(name.starts_with("Notes~") || name.ends_with(".swp"))
                            << name << " left, " << where;
                    }
                },
                [&](std::size_t loss) {
                    const auto before = std::span(entries).first(loss);
                    return tornRecord && !forced &&
                           std::ranges::any_of(before,
                                               [](const DiskLog::Entry& entry) {
                                                   return entry.kind == 'f' && entry.name.ends_with(".swp");
                                               }) &&
                           std::ranges::none_of(before, [](const DiskLog::Entry& entry) { return entry.kind == 'r'; });
                });
        }
    }
}

// An index is added or deleted, or names and descriptions altered, which are written in place, with the session's
// writes forced to the disk or not. The power goes at each moment of it; of the names that changed since the folder's
// last sync the disk keeps the first ones, up to each of them. The next session finds the table as it was or as the
// change left it, sound, and as it left it once the change has returned.
TEST(PowerLossInAStructureChange, LeavesAnIndexOrNameChangeWholeAndOnTheDisk) {
    const TableStructure notes = NotesStructure();
    TableStructure renamed = notes;
    renamed.fields[1].fieldName = "Words";
    renamed.settings.description = "notes renamed";
    const std::vector<Row> rows = NoteRows(24, 61);
    const struct {
        const char* change;
        std::function<void(TableUser&)> make;
        std::function<bool(TDOVUDUCursor&)> made;
    } changes[] = {
        {"an index added",
         [](TableUser& user) { user.Open("Notes", {.exclusive = true})->AddSecondaryIndex(IndexOn("ById", {-1})); },
         [](TDOVUDUCursor& table) { return table.IndexExists("ById"); }},
        {"an index deleted", [](TableUser& user) { user.Open("Notes", {.exclusive = true})->DeleteIndex("ByText"); },
         [](TDOVUDUCursor& table) { return !table.IndexExists("ByText"); }},
        {"a field renamed and the description altered",
         [&](TableUser& user) { user.Closed("Notes")->AlterTable(renamed, {}, true); },
         [](TDOVUDUCursor& table) { return table.FieldExists("Words"); }},
    };
    for (const auto& [change, make, made] : changes) {
        for (const bool forced : {false, true}) {
            const std::string what = fmt::format("{}, {}", change, forced ? "forced" : "not forced");
            const TempFolder folder;
            Files before;
            std::vector<DiskLog::Entry> entries;
            ASSERT_NO_FATAL_FAILURE(LogChangeOfNotes(
                folder, notes, rows, {.forceBufferFlush = forced, .lockRetries = 0}, make, before, entries))
                << what;
            ForEachLossOfPower(before, entries, what,
                               [&](const std::string& rebuilt, const std::string& where, std::size_t loss) {
                                   TableUser next(rebuilt);
                                   const CursorPtr table = next.Open("Notes");
                                   EXPECT_TRUE(AllRows(*table) == rows) << where;
                                   if (loss == entries.size()) {
                                       EXPECT_TRUE(made(*table)) << where << ": the change is lost";
                                   }
                                   table->CloseCursor();
                                   EXPECT_EQ(FaultsOf(*next.Closed("Notes")), std::vector<std::string>{}) << where;
                               });
        }
    }
}

// A third session, which does not force its writes, changes a table of its own while two writers commit to the disk
// beside it: it empties the table, drops it, makes it, or all three in turn. The power goes at any moment of it, and
// the disk keeps any of the folder's changes that no sync of the folder made safe, in their order. The table is then
// as before the step that was under way or as after it, sound; every acknowledged commit stands; and the next commit of
// the table and of the ledger goes through, for another session to see.
TEST(PowerLossInAnEmptyingDroppingOrMaking, LeavesTheTableAsBeforeOrAfterAndEveryCommit) {
    constexpr int kWriters = 2;
    const auto notes = [] {
        return StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Memo", DataType::Blob, 0, SubType::Memo)},
                           IndexOn("", {1}));
    };
    using Held = std::optional<std::vector<Row>>;  // none: there is no such table
    std::vector<Row> rows;
    for (int id = 1; id <= 30; ++id) {
        rows.push_back({std::to_string(id), fmt::format("note {} {:*>{}}", id, "", id * 53)});
    }
    const auto empty = [&](TableUser& user) { user.Open("Notes", {.exclusive = true})->EmptyTable(); };
    const auto drop = [&](TableUser& user) { user.Closed("Notes")->DeleteTable(); };
    const auto make = [&](TableUser& user) { user.Closed("Notes")->CreateTable(notes()); };
    const struct {
        const char* change;
        Held before;
        std::vector<std::pair<std::function<void(TableUser&)>, Held>> steps;  // and what each leaves
    } cases[] = {
        {"emptied", rows, {{empty, std::vector<Row>{}}}},
        {"dropped", rows, {{drop, std::nullopt}}},
        {"made", std::nullopt, {{make, std::vector<Row>{}}}},
        {"emptied, dropped and made again",
         rows,
         {{empty, std::vector<Row>{}}, {drop, std::nullopt}, {make, std::vector<Row>{}}}},
    };
    const Row next{"99", "after the power came back"};
    for (const auto& [change, heldBefore, steps] : cases) {
        const TempFolder ledger, work;
        const std::string log = work.File("disk.log");
        {
            TableUser owner(ledger.Path());
            CreateLedger(owner, kWriters);
            if (heldBefore) {
                AppendRows(*owner.Create("Notes", notes()), *heldBefore);
            }
        }
        const Files before = FilesOf(ledger.Path());
        auto& turn = *new (mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))
                         std::atomic<int>(0);
        {
            std::vector<std::unique_ptr<ChildProcess>> processes;
            for (int writer = 0; writer < kWriters; ++writer) {
                processes.push_back(std::make_unique<ChildProcess>([&, writer](const ChildProcess::Line&) {
                    DiskLog disk(log, ledger.Path());
                    return Post(ledger.Path(), disk, turn, writer, kWriters, 16 / kWriters);
                }));
            }
            processes.push_back(std::make_unique<ChildProcess>([&](const ChildProcess::Line&) {
                DiskLog disk(log, ledger.Path());
                TableUser user(ledger.Path());
                while (turn < 3) {
                    std::this_thread::sleep_for(std::chrono::microseconds(20));
                }
                disk.StepsDone(0);
                for (int step = 0; step < std::ssize(steps); ++step) {
                    steps[step].first(user);
                    disk.StepsDone(step + 1);
                }
                return 0;
            }));
            for (const auto& process : processes) {
                ASSERT_EQ(process->Finish(), 0) << change;
            }
        }
        munmap(&turn, sizeof(int));
        const std::vector<DiskLog::Entry> entries = DiskLog::Read(log);
        const auto isStep = [](const DiskLog::Entry& entry) { return entry.kind == 'm'; };
        const auto first = static_cast<std::size_t>(std::ranges::find_if(entries, isStep) - entries.begin());
        const auto last =
            entries.size() -
            static_cast<std::size_t>(std::ranges::find_if(entries | std::views::reverse, isStep) - entries.rbegin());
        ASSERT_LT(first, last) << change;
        // Only a sync, a change of the folder or a step's return changes what the disk would hold. And the power may
        // go as the table's own files are written, the disk keeping the first bytes of a write: up to the sync that
        // it stopped.
        std::vector<std::pair<std::size_t, std::optional<Tear>>> losses;
        for (std::size_t loss = first + 1; loss <= last; ++loss) {
            const DiskLog::Entry& entry = entries[loss];
            if (loss == last || std::string_view("fFcdrm").find(entry.kind) != std::string_view::npos) {
                losses.emplace_back(loss, std::nullopt);
            }
            if (loss == last || entry.kind != 'w' || !entry.name.starts_with("Notes.")) {
                continue;
            }
            std::size_t sync = loss + 1;
            while (sync < last && !(entries[sync].kind == 'f' && entries[sync].name == entry.name)) {
                ++sync;
            }
            for (const std::size_t bytes : {std::size_t{1}, std::size_t{37}, entry.bytes.size() - 1}) {
                if (bytes > 0 && bytes < entry.bytes.size()) {
                    losses.emplace_back(sync, Tear{loss, bytes});
                }
            }
        }
        for (const auto& [loss, tear] : losses) {
            std::vector<int> acknowledged(kWriters);
            int done = 0;
            std::size_t open = 0;  // the folder's changes since its last sync
            for (std::size_t i = 0; i < loss; ++i) {
                const DiskLog::Entry& entry = entries[i];
                if (entry.kind == 'a') {
                    acknowledged.at(std::stoi(entry.name)) = static_cast<int>(entry.at);
                } else if (entry.kind == 'm') {
                    done = static_cast<int>(entry.at);
                } else if (entry.kind == 'F') {
                    open = 0;
                } else if (IsFolderChange(entry.kind)) {
                    ++open;
                }
            }
            const Held& was = done == 0 ? heldBefore : steps[done - 1].second;
            const Held* const becomes = done < std::ssize(steps) ? &steps[done].second : nullptr;
            for (std::size_t kept = 0; kept <= open; ++kept) {
                const std::string where = fmt::format(
                    "{}, {} steps done, power lost before entry {} of {}{}, {} of {} changes of the folder kept",
                    change, done, loss, entries.size(),
                    tear ? fmt::format(", {} bytes of entry {} written", tear->bytes, tear->entry) : "", kept, open);
                const TempFolder rebuilt;
                RebuildFolder(before, entries, loss, rebuilt.Path(), tear, kept);
                try {
                    std::vector<int> commits;
                    ASSERT_EQ(FaultsOfLedger(rebuilt.Path(), commits), "") << where;
                    for (int writer = 0; writer < kWriters; ++writer) {
                        EXPECT_GE(commits.at(writer), acknowledged[writer]) << "writer " << writer << ", " << where;
                        EXPECT_LE(commits.at(writer), acknowledged[writer] + 1) << "writer " << writer << ", " << where;
                    }
                    Held held;
                    {
                        TableUser after(rebuilt.Path());
                        if (after.Database().TableExists("Notes")) {
                            EXPECT_EQ(FaultsOf(*after.Closed("Notes")), std::vector<std::string>{}) << where;
                            held = AllRows(*after.Open("Notes"));
                        }
                    }
                    EXPECT_TRUE(held == was || (becomes && held == *becomes))
                        << where << ": " << (held ? fmt::format("{} rows", held->size()) : "no table");
                    {
                        TableUser clerk(rebuilt.Path());
                        if (!held) {
                            clerk.Closed("Notes")->CreateTable(notes());
                            held.emplace();
                        }
                        AppendRows(*clerk.Open("Notes"), {next});
                        held->push_back(next);
                        Clerk(rebuilt.Path()).Post(0, commits[0] + 1);
                    }
                    TableUser reader(rebuilt.Path());
                    EXPECT_EQ(FaultsOf(*reader.Closed("Notes")), std::vector<std::string>{})
                        << where << ", then a commit";
                    EXPECT_EQ(AllRows(*reader.Open("Notes")), *held) << where << ", then a commit";
                    const int committed = commits[0];
                    ASSERT_EQ(FaultsOfLedger(rebuilt.Path(), commits), "") << where << ", then a commit";
                    EXPECT_EQ(commits[0], committed + 1) << where << ", then a commit";
                } catch (const std::exception& error) {
                    ADD_FAILURE() << where << ": " << error.what();
                }
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}

// A table is renamed, and the power goes at any moment of it, the disk keeping any of the folder's changes that no
// sync of the folder made safe, in their order. The table is then whole under one of its names, sound with every memo,
// and the other name is free: a table made there takes nothing of it.
TEST(PowerLossInARenaming, LeavesTheTableWholeUnderOneOfItsNames) {
    const TableStructure notes = NotesStructure();
    const std::vector<Row> rows = NoteRows(24, 61);
    const TempFolder folder;
    Files before;
    std::vector<DiskLog::Entry> entries;
    ASSERT_NO_FATAL_FAILURE(LogChangeOfNotes(
        folder, notes, rows, {.lockRetries = 0}, [](TableUser& user) { user.Closed("Notes")->RenameTable("Moved"); },
        before, entries));
    ForEachLossOfPower(before, entries, "", [&](const std::string& rebuilt, const std::string& where, std::size_t) {
        TableUser next(rebuilt);
        std::vector<std::string> held;
        for (const char* name : {"Notes", "Moved"}) {
            if (EngineErrorOf([&] { EXPECT_EQ(AllRows(*next.Open(name)), rows) << where << ", " << name; }) == 0) {
                held.emplace_back(name);
            }
        }
        ASSERT_EQ(held.size(), 1u) << where;
        const std::string other = held.front() == "Notes" ? "Moved" : "Notes";
        EXPECT_EQ(FaultsOf(*next.Closed(held.front())), std::vector<std::string>{}) << where;
        next.Create(other, notes);
        EXPECT_EQ(FaultsOf(*next.Closed(held.front())), std::vector<std::string>{}) << where << ", then made";
        EXPECT_EQ(AllRows(*next.Open(held.front())), rows) << where << ", then made";
    });
}

}  // namespace
}  // namespace dovudu
