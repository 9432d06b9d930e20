// The files that a folder keeps for the engine (its lock file, the sessions' journals, the records and holds of
// changes of a table's names) planted as links to another company's table, or as anything but a plain file: each is
// refused, naming it, and nothing outside the folder is written.

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/cursor/local_cursor.h"
#include "sample_table.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;
namespace fs = std::filesystem;

enum class Planted { Link, HardLink, Folder, Pipe };

const char* NameOf(Planted planted) {
    switch (planted) {
        case Planted::Link: return "a symbolic link";
        case Planted::HardLink: return "a hard link";
        case Planted::Folder: return "a folder";
        case Planted::Pipe: return "a pipe";
    }
    return "";
}

void Plant(Planted planted, const std::string& path, const std::string& outsideFile) {
    switch (planted) {
        case Planted::Link: fs::create_symlink(outsideFile, path); break;
        case Planted::HardLink: fs::create_hard_link(outsideFile, path); break;
        case Planted::Folder: fs::create_directory(path); break;
        case Planted::Pipe: ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); break;
    }
}

// What an engine error says; empty for none.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EDOVUDUEngineError& error) {
        return error.what();
    }
    return {};
}

// A company of one table of notes, t, that its session has let go.
void MakeCompany(const std::string& folder) {
    TableUser maker(folder);
    AppendRows(*maker.Create("t", NotesStructure()), NoteRows(2, 10));
}

// Every name that the engine opens in the folder for itself, under each thing but a plain file of its own, as the
// program meets it: opening the company, writing to a table, optimizing it, and making a new one. Each is refused with
// a message that names the file, and another company's table, that the links lead to, stays as it was, byte for byte.
// The name keeps what was planted. A journal's name that is no file is no journal, and is passed over.
TEST(OwnFiles, AreNeverOpenedThroughALinkNorAsAnythingButAPlainFile) {
    const struct {
        const char* name;
        std::function<void(TableUser&)> use;
        bool passesOverNoFile;
        const char* says;
    } kNames[] = {
        {"dovudu.lck", [](TableUser& user) { user.Open("t"); }, false,
         "the lock file is damaged: it is a link, or not a plain file; removing it while nobody works in the folder "
         "mends it"},
        {"4242-0.jnl", [](TableUser& user) { AppendRows(*user.Open("t"), {NoteRows(3, 10).back()}); }, true,
         "it is a link, or not a plain file of its own"},
        {"t.swp", [](TableUser& user) { user.Closed("t")->OptimizeTable("", false); }, false,
         "it is a link, or not a plain file of its own"},
        {"n.swp", [](TableUser& user) { user.Closed("n")->CreateTable(NotesStructure()); }, false,
         "it is a link, or not a plain file of its own"},
    };
    for (const auto& name : kNames) {
        for (const Planted planted : {Planted::Link, Planted::HardLink, Planted::Folder, Planted::Pipe}) {
            SCOPED_TRACE(testing::Message() << name.name << " as " << NameOf(planted));
            const TempFolder shop;
            const TempFolder other;
            MakeCompany(shop.Path());
            MakeCompany(other.Path());
            fs::remove(shop.File("dovudu.lck"));
            const std::string path = shop.File(name.name);
            Plant(planted, path, other.File("t.dat"));
            const auto otherBefore = FileHashes(other.Path());
            const fs::file_type plantedType = fs::symlink_status(path).type();

            const std::string message = MessageOf([&] {
                TableUser user(shop.Path());
                name.use(user);
            });
            if (name.passesOverNoFile && (planted == Planted::Folder || planted == Planted::Pipe)) {
                EXPECT_EQ(message, "");
                EXPECT_EQ(AllRows(*TableUser(shop.Path()).Open("t")).size(), 3u);
            } else {
                EXPECT_NE(message.find("'" + path + "'"), std::string::npos) << message;
                EXPECT_NE(message.find(name.says), std::string::npos) << message;
            }
            EXPECT_EQ(FileHashes(other.Path()), otherBefore);
            EXPECT_EQ(fs::symlink_status(path).type(), plantedType);
            EXPECT_EQ(AllRows(*TableUser(other.Path()).Open("t")).size(), 2u);
        }
    }
}

// A lock file of random bytes holds no table list that this engine wrote: every session is told that it is damaged
// and how to mend it, and once it is removed while nobody works the next session makes it anew, with every row there.
TEST(OwnFiles, ALockFileThatIsNotOneIsCalledDamagedUntilItIsRemoved) {
    const TempFolder shop;
    MakeCompany(shop.Path());
    std::string noise(4096, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    }
    WriteFile(shop.File("dovudu.lck"), noise);
    for (int session = 0; session < 2; ++session) {
        const std::string message = MessageOf([&] { AllRows(*TableUser(shop.Path()).Open("t")); });
        EXPECT_NE(message.find("# 9217"), std::string::npos) << message;
        EXPECT_NE(message.find("'" + shop.File("dovudu.lck") + "'"), std::string::npos) << message;
        EXPECT_NE(message.find("the lock file is damaged; removing it while nobody works in the folder mends it"),
                  std::string::npos)
            << message;
    }
    fs::remove(shop.File("dovudu.lck"));
    TableUser user(shop.Path());
    TableUser other(shop.Path());
    EXPECT_EQ(AllRows(*user.Open("t")), AllRows(*other.Open("t")));
    EXPECT_EQ(AllRows(*user.Open("t")).size(), 2u);
}

}  // namespace
}  // namespace dovudu
