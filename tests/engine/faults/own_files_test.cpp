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

// Links lead to another company's table, or to a short text file beside it.
enum class Planted { LinkToTable, LinkToText, HardLinkToTable, HardLinkToText, Folder, Pipe };

const char* NameOf(Planted planted) {
    switch (planted) {
        case Planted::LinkToTable: return "a symbolic link to a table";
        case Planted::LinkToText: return "a symbolic link to a text";
        case Planted::HardLinkToTable: return "a hard link to a table";
        case Planted::HardLinkToText: return "a hard link to a text";
        case Planted::Folder: return "a folder";
        case Planted::Pipe: return "a pipe";
    }
    return "";
}

void Plant(Planted planted, const std::string& path, const TempFolder& other) {
    switch (planted) {
        case Planted::LinkToTable: fs::create_symlink(other.File("t.dat"), path); break;
        case Planted::LinkToText: fs::create_symlink(other.File("notes.txt"), path); break;
        case Planted::HardLinkToTable: fs::create_hard_link(other.File("t.dat"), path); break;
        case Planted::HardLinkToText: fs::create_hard_link(other.File("notes.txt"), path); break;
        case Planted::Folder: fs::create_directory(path); break;
        case Planted::Pipe: ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); break;
    }
}

// A company of one table of notes, t, that its session has let go.
void MakeCompany(const std::string& folder) {
    TableUser maker(folder);
    AppendRows(*maker.Create("t", NotesStructure()), NoteRows(2, 10));
}

// A name that the engine opens in the folder for itself, and how the program meets it.
struct OwnName {
    const char* name;
    std::function<void(TableUser&)> use;
    const char* says;
    bool passedOverWhenNoFile = false;  // a folder or a pipe under the name is taken for no such file
};

const OwnName kOwnNames[] = {
    {"dovudu.lck", [](TableUser& user) { user.Open("t"); },
     "the lock file is damaged: it is a link, or not a plain file; removing it while nobody works in the folder "
     "mends it"},
    {"4242-0.jnl", [](TableUser& user) { AppendRows(*user.Open("t"), {NoteRows(3, 10).back()}); },
     "it is a link, or not a plain file of its own", true},
    {"t.swp", [](TableUser& user) { user.Closed("t")->OptimizeTable("", false); },
     "it is a link, or not a plain file of its own"},
    {"n.swp", [](TableUser& user) { user.Closed("n")->CreateTable(NotesStructure()); },
     "it is a link, or not a plain file of its own"},
};

class OwnFiles : public testing::TestWithParam<std::tuple<int, Planted>> {};

// Each of them under each thing but a plain file of its own: opening the company (the lock file), writing to a table
// (a journal), optimizing it (its swap record), and making a new one (the hold of its name). Each is refused with a
// message that names the file, and what the links lead to, another company's table or a text, stays as it was, byte
// for byte.
// The name keeps what was planted. A journal's name that is no file is no journal, and is passed over.
TEST_P(OwnFiles, AreNeverOpenedThroughALinkNorAsAnythingButAPlainFile) {
    const OwnName& name = kOwnNames[std::get<0>(GetParam())];
    const Planted planted = std::get<1>(GetParam());
    SCOPED_TRACE(testing::Message() << name.name << " as " << NameOf(planted));
    const TempFolder shop;
    const TempFolder other;
    MakeCompany(shop.Path());
    MakeCompany(other.Path());
    WriteFile(other.File("notes.txt"), "call the tiler");
    fs::remove(shop.File("dovudu.lck"));
    const std::string path = shop.File(name.name);
    Plant(planted, path, other);
    const auto otherBefore = FileHashes(other.Path());
    const fs::file_type plantedType = fs::symlink_status(path).type();

    const std::string message = MessageOf([&] {
        TableUser user(shop.Path());
        name.use(user);
    });
    if (name.passedOverWhenNoFile && (planted == Planted::Folder || planted == Planted::Pipe)) {
        EXPECT_EQ(message, "");
        EXPECT_EQ(MessageOf([&] { EXPECT_EQ(AllRows(*TableUser(shop.Path()).Open("t")).size(), 3u); }), "");
    } else {
        EXPECT_NE(message.find("'" + path + "'"), std::string::npos) << message;
        EXPECT_NE(message.find(name.says), std::string::npos) << message;
    }
    EXPECT_EQ(FileHashes(other.Path()), otherBefore);
    EXPECT_EQ(fs::symlink_status(path).type(), plantedType);
    EXPECT_EQ(MessageOf([&] { EXPECT_EQ(AllRows(*TableUser(other.Path()).Open("t")).size(), 2u); }), "");
}

INSTANTIATE_TEST_SUITE_P(EveryNameAndKind, OwnFiles,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kOwnNames))),
                                          testing::Values(Planted::LinkToTable, Planted::LinkToText,
                                                          Planted::HardLinkToTable, Planted::HardLinkToText,
                                                          Planted::Folder, Planted::Pipe)));

// Sessions that keep their table open, as the program's windows do, meet a link planted under a journal's name when
// they first commit, and take a journal of their own: nothing goes through the link. The other sees the first's commit
// by its stamp, and the table's journal mark clear, so it has no journals to look at. A session that opens the table
// looks at every journal of the folder, and is refused, naming the link, until it is removed.
TEST(OwnFilesAtWork, SessionsTakeNoLinkForTheirJournal) {
    for (const Planted planted : {Planted::LinkToText, Planted::HardLinkToText, Planted::LinkToTable}) {
        SCOPED_TRACE(NameOf(planted));
        const TempFolder shop;
        const TempFolder other;
        MakeCompany(shop.Path());
        MakeCompany(other.Path());
        WriteFile(other.File("notes.txt"), "call the tiler");
        TableUser first(shop.Path());
        TableUser second(shop.Path());
        const CursorPtr firstTable = first.Open("t");
        const CursorPtr secondTable = second.Open("t");
        const std::string path = shop.File("0-0.jnl");
        Plant(planted, path, other);
        const auto otherBefore = FileHashes(other.Path());

        EXPECT_EQ(MessageOf([&] { AppendRows(*firstTable, {NoteRows(3, 10).back()}); }), "");
        EXPECT_EQ(MessageOf([&] { AppendRows(*secondTable, {NoteRows(4, 10).back()}); }), "");
        const std::string message = MessageOf([&] { AllRows(*TableUser(shop.Path()).Open("t")); });
        EXPECT_NE(message.find("'" + path + "': it is a link"), std::string::npos) << message;
        EXPECT_EQ(FileHashes(other.Path()), otherBefore);
        fs::remove(path);
        EXPECT_EQ(AllRows(*TableUser(shop.Path()).Open("t")).size(), 4u);
    }
}

// The lock file's head: an update count, and the size of the list with its own four bytes.
std::string LockFileHead(std::int32_t updateCount, std::int32_t listSize) {
    std::string head(8, '\0');
    WriteLE<std::int32_t>(reinterpret_cast<Byte*>(head.data()), updateCount);
    WriteLE<std::int32_t>(reinterpret_cast<Byte*>(head.data()) + 4, listSize);
    return head;
}

// A lock file that holds no table list this engine wrote (random bytes, a list larger than any, a name that runs past
// the list's end, an update count that no list has) is told to every session as damaged, with how to mend it.
// Once it is removed while nobody works, the next session makes it anew, with every row there.
TEST(LockFileContent, ThatIsNoTableListIsCalledDamagedUntilTheFileIsRemoved) {
    std::string noise(4096, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    }
    const struct {
        const char* what;
        std::string content;
    } kDamaged[] = {
        {"random bytes", noise},
        {"a list larger than 4,096 names can be", LockFileHead(3, 4 + 4096 * 256 + 1) + "\x01t"},
        {"a name past the list's end", LockFileHead(3, 4 + 2) + "\x05t" + std::string(4000, '\0')},
        {"an update count of 0", LockFileHead(0, 4 + 2) + "\x01t" + std::string(4000, '\0')},
    };
    for (const auto& damaged : kDamaged) {
        SCOPED_TRACE(damaged.what);
        const TempFolder shop;
        MakeCompany(shop.Path());
        WriteFile(shop.File("dovudu.lck"), damaged.content);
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
}

}  // namespace
}  // namespace dovudu
