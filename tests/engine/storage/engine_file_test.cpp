#include "engine/storage/files/engine_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/files/temp_folder.h"

namespace dovudu {
namespace {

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

}  // namespace
}  // namespace dovudu
