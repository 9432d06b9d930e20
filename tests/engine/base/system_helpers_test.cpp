/*
 * Exercises helpers close to the system: path texts, listing a real temporary folder, a table of
 * numbered handles, and timers on threads of their own. The timer test relies on the order in
 * which its locals are destroyed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <latch>

#include "engine/base/file_system.h"
#include "engine/base/handle_table.h"
#include "engine/base/paths.h"
#include "engine/base/timer_thread.h"
#include "tests/support/files/temp_folder.h"

namespace dovudu {
namespace {

TEST(Paths, TakeBothSeparatorsAndKeepTheRoot) {
    EXPECT_EQ(AddBS(" \\data\\acme "), "/data/acme/");
    EXPECT_EQ(AddBS(""), "");
    EXPECT_EQ(RemoveBS("/data//"), "/data");
    EXPECT_EQ(RemoveBS("/"), "/");
    // The dot belongs to a folder's name, so there is no extension to take off.
    EXPECT_EQ(ExtractFileRoot("/a.b/table"), "/a.b/table");
    EXPECT_EQ(StripFilePathAndExtension("c:\\a/table.dat", ".DAT"), "table");
    EXPECT_EQ(EnsureFileExt("table.dat", ".dat", ".idx"), "table.idx");
    // ".2024" is not the extension to be replaced, so it counts as part of the name and the new
    // one is added after it.
    EXPECT_EQ(EnsureFileExt("table.2024", ".dat", ".idx"), "table.2024.idx");
    EXPECT_TRUE(MemoryDirectory("\\MEMORY\\"));
    EXPECT_FALSE(MemoryDirectory("/data/Memory"));
}

TEST(SystemFiles, ListTheFilesOfAFolderAndWhatLinksToThem) {
    const testing_support::TempFolder temporary;
    const std::string folder = temporary.Path() + '/';
    std::ofstream(folder + "Table.dat") << "x";
    ASSERT_EQ(mkdir((folder + "inner.dat").c_str(), 0700), 0);
    // A link counts as what it leads to: the one to a file is listed, while those to nothing and
    // to a folder are left out, like the folder itself.
    ASSERT_EQ(symlink((folder + "Table.dat").c_str(), (folder + "linked.dat").c_str()), 0);
    ASSERT_EQ(symlink((folder + "gone").c_str(), (folder + "dangling.dat").c_str()), 0);
    ASSERT_EQ(symlink((folder + "inner.dat").c_str(), (folder + "folder.dat").c_str()), 0);

    std::vector<std::string> names = SystemFiles().List(folder);
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Table.dat", "linked.dat"}));
    EXPECT_EQ(SystemFiles().List(RemoveBS(folder)).size(), 2U);
    EXPECT_TRUE(SystemFiles().List(folder + "missing/").empty());
}

TEST(HandleTable, HandsOutTheLowestFreeHandle) {
    HandleTable<std::unique_ptr<int>> table(3);
    for (const int handle : {1, 2, 3}) {
        EXPECT_EQ(table.AddObject(std::make_unique<int>(10 * handle)), handle);
    }
    // With all three handles taken, adding throws instead of growing the table.
    EXPECT_THROW(table.AddObject(std::make_unique<int>()), std::length_error);
    EXPECT_EQ(*table.RemoveObject(2), 20);
    // Numbers out of range and the handle just freed are all answered with null.
    for (const int unused : {-1, 0, 2, 4}) {
        EXPECT_EQ(table.FindObject(unused), nullptr);
    }
    EXPECT_EQ(table.AddObject(std::make_unique<int>()), 2);
}

TEST(TimerThread, RepeatsAndStopsWithoutWaitingOutItsInterval) {
    std::latch fired(3);
    // The timer may fire more than three times before it is destroyed, and counting a latch below
    // zero is undefined, so later calls do nothing.
    const TimerThread quick(std::chrono::milliseconds(1), [&, left = 3]() mutable {
        if (left-- > 0) {
            fired.count_down();
        }
    });
    // Destroyed first when the test ends, this timer must wake from its hour's wait at once or the
    // test would hang. The latch is declared before both timers and so outlives the callback that
    // uses it.
    const TimerThread slow(std::chrono::hours(1), [] { ADD_FAILURE(); });
    fired.wait();
}

}  // namespace
}  // namespace dovudu
