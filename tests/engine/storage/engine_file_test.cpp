#include "engine/storage/files/engine_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/base/file_system.h"
#include "tests/support/files/temp_folder.h"

namespace dovudu {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

std::string Watched(TDOVUDUEngineFile& file, std::size_t size) {
    const Byte* const bytes = file.Watch(size);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : "none";
}

// What a look at the first bytes gives is kept while the file is open: a user that closes it and opens another, or
// none, sees that one's bytes, or none.
TEST(EngineFileTest, AWatchGoesWithTheFileThatWasOpen) {
    const TempFolder folder;
    WriteFile(folder.File("first.dat"), "AAAAAAAA");
    WriteFile(folder.File("second.dat"), "BBBBBBBB");
    WriteFile(folder.File("short.dat"), "C");
    TDOVUDUEngineFile file({.path = folder.File("first.dat")}, FileAccess::Shared);
    EXPECT_EQ(Watched(file, 4), "AAAA");
    file.WriteAt(0, AsBytes(std::string("aa")));
    EXPECT_EQ(Watched(file, 4), "aaAA");
    EXPECT_EQ(Watched(file, 8), "none");  // longer than what was mapped at first
    file.OpenFile({.path = folder.File("second.dat")}, FileAccess::Shared);
    EXPECT_EQ(Watched(file, 4), "BBBB");
    file.OpenFile({.path = folder.File("short.dat")}, FileAccess::Shared);
    EXPECT_EQ(Watched(file, 4), "none");
    file.CloseFile();
    EXPECT_EQ(Watched(file, 4), "none");
}

// A file that another has open alone, as a live writer has its journal, can be synced: it keeps what was written, and
// its holder keeps it alone. A file that has gone has nothing to sync.
TEST(EngineFileTest, ASyncLeavesAFileThatAnotherHasAloneAsItWas) {
    const TempFolder folder;
    const std::string path = folder.File("held.jnl");
    WriteFile(path, "AAAAAAAA");
    TDOVUDUEngineFile held({.path = path}, FileAccess::Exclusive);
    held.WriteAt(0, AsBytes(std::string("bb")));
    SyncFile({.path = path});
    SyncFile({.path = folder.File("gone.jnl")});
    EXPECT_EQ(ReadFile(path), "bbAAAAAA");
    try {
        SystemFiles().Open(path, FileAccess::Shared);
        ADD_FAILURE() << "opened beside the one who has it alone";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::device_or_resource_busy);
    }
}

}  // namespace
}  // namespace dovudu
