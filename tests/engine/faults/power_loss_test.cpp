// The power goes at random moments while a writer commits to the disk: every write that no sync has made safe is
// lost, in every file.

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <ranges>

#include "sales_shop.h"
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
    bool Exists(const std::string& path) override { return before_.Exists(path); }
    std::vector<std::string> List(const std::string& folder) override { return before_.List(folder); }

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

}  // namespace
}  // namespace dovudu
