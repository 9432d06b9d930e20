#include "engine/storage/files/engine_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/base/file_system.h"
#include "tests/support/files/temp_folder.h"

namespace dovudu {
namespace {

using testing_support::FileHashes;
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

// What may lie under the name of a file that the folder keeps for the engine, in place of a plain file of its own.
enum class Planted { Link, LinkToNowhere, HardLink, Folder, Pipe };

// Plants it as `name` in `folder`; what a link leads to lies in `outside`.
void Plant(Planted what, const std::string& folder, const std::string& outside, const std::string& name) {
    namespace fs = std::filesystem;
    const std::string path = folder + '/' + name;
    const std::string target = outside + "/other.dat";
    switch (what) {
        case Planted::Link: fs::create_symlink(target, path); break;
        case Planted::LinkToNowhere: fs::create_symlink(outside + "/nowhere.dat", path); break;
        case Planted::HardLink: fs::create_hard_link(target, path); break;
        case Planted::Folder: fs::create_directory(path); break;
        case Planted::Pipe: ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); break;
    }
}

// The folder's own files are opened only as plain files of their own: whatever else is under the name, every way of
// opening it is refused at once, and nothing it leads to is read, written, cut or made. The file of another company
// stays as it was, byte for byte. A plain file of its own opens as any file does.
TEST(EngineFileTest, AnOwnFileIsNeverOpenedThroughALinkOrAnythingButAPlainFile) {
    const Planted planted[] = {Planted::Link, Planted::LinkToNowhere, Planted::HardLink, Planted::Folder,
                               Planted::Pipe};
    const FileAccess accesses[] = {FileAccess::Shared,         FileAccess::Exclusive,
                                   FileAccess::SharedOrCreate, FileAccess::ExclusiveOrCreate,
                                   FileAccess::CreateAlways,   FileAccess::CreateNew};
    for (const Planted what : planted) {
        for (const FileAccess access : accesses) {
            SCOPED_TRACE(testing::Message()
                         << "planted " << static_cast<int>(what) << ", access " << static_cast<int>(access));
            const TempFolder folder;
            const TempFolder outside;
            WriteFile(outside.File("other.dat"), "another company's table");
            Plant(what, folder.Path(), outside.Path(), "x.jnl");
            const auto before = FileHashes(outside.Path());
            try {
                SystemFiles().OpenOwn(folder.File("x.jnl"), access);
                ADD_FAILURE() << "opened";
            } catch (const std::system_error& error) {
                EXPECT_EQ(error.code(), FileRefusal::NotOwnPlainFile) << error.what();
            }
            TDOVUDUEngineFile file;
            const FileName name{.path = folder.File("x.jnl"), .tableName = "x", .ownFile = true};
            EXPECT_EQ(file.TryOpenFile(name, access), FileRefusal::NotOwnPlainFile);
            try {
                file.OpenFile(name, access);
                ADD_FAILURE() << "opened";
            } catch (const EDOVUDUEngineError& error) {
                EXPECT_EQ(error.ErrorCode(), DOVUDU_OSEACCES);
                EXPECT_NE(std::string(error.what()).find("'" + folder.File("x.jnl") + "': it is a link"),
                          std::string::npos)
                    << error.what();
            }
            EXPECT_EQ(FileHashes(outside.Path()), before);
            EXPECT_FALSE(std::filesystem::exists(outside.File("nowhere.dat")));
        }
    }
    const TempFolder folder;
    WriteFile(folder.File("own.jnl"), "journal");
    TDOVUDUEngineFile own({.path = folder.File("own.jnl"), .ownFile = true}, FileAccess::Exclusive);
    own.WriteAt(0, AsBytes(std::string("J")));
    EXPECT_EQ(ReadFile(folder.File("own.jnl")), "Journal");
    TDOVUDUEngineFile made({.path = folder.File("made.jnl"), .ownFile = true}, FileAccess::CreateNew);
    EXPECT_TRUE(made.IsOpen());
}

// A name that leads to a file outside through a folder of links on its way is the folder's choice: only the name's
// own last step must not be a link. Nor does any other file of the folder, a table's, care what it is.
TEST(EngineFileTest, OnlyTheOwnFileItselfMustNotBeALink) {
    const TempFolder folder;
    const TempFolder outside;
    WriteFile(outside.File("x.jnl"), "journal");
    WriteFile(outside.File("t.dat"), "table");
    std::filesystem::create_directory_symlink(outside.Path(), folder.File("linked"));
    std::filesystem::create_symlink(outside.File("t.dat"), folder.File("t.dat"));
    TDOVUDUEngineFile own({.path = folder.File("linked/x.jnl"), .ownFile = true}, FileAccess::Shared);
    EXPECT_EQ(own.GetSize(), 7);
    TDOVUDUEngineFile table({.path = folder.File("t.dat")}, FileAccess::Shared);
    EXPECT_EQ(table.GetSize(), 5);
}

}  // namespace
}  // namespace dovudu
