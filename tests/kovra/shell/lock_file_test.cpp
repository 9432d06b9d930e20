#include <QDir>
#include <filesystem>

#include "engine/storage/engine_manager.h"
#include "platform/core/paths.h"
#include "program_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;

// A company's file changed from outside while Kovra works on the company, so that this Kovra can save nothing more.
class ChangedUnderKovra : public ProgramTest {
protected:
    // Dismisses the messages the user is shown, five at the most, each of which must start with `words`; how many.
    int DismissEach(const std::string& words) {
        int told = 0;
        for (; !user.Message().isEmpty() && told < 5; ++told) {
            EXPECT_THAT(user.Message().toStdString(), testing::StartsWith(words));
            user.Dismiss(user.Message());
        }
        return told;
    }

    // From the list of manufacturers: the save of a new one is refused in `words`, and so is every read and save of
    // this Kovra after it, yet every window can still be left; and the next Kovra saves.
    void ExpectRefusedThenLeftAndTheNextSaves(const std::string& words) {
        user.Click("bNew").Fill("Description", "Zenith").Click("OK");
        EXPECT_GT(DismissEach(words), 0);
        EXPECT_EQ(user.Title(), "Manufacturer Maintenance");
        user.Click("Cancel");
        DismissEach(words);
        EXPECT_EQ(user.Title(), "Manufacturers List");
        user.Click("Close");
        DismissEach(words);
        EXPECT_EQ(user.Title(), "Kovra Zandor 5.0  [ Company : Test Company ]");
        user.Do([this] { window.reset(); });

        ASSERT_EQ(StartAndLogOn().Text("spUser"), "User : Manager");
        user.Menu("Lists/Manufacturers").Click("bNew").Fill("Description", "Zenith").Click("OK");
        EXPECT_EQ(user.Message(), "");
        EXPECT_THAT(user.Cells("gList", "Description"), testing::Contains("Zenith"));
        user.Click("Close");
    }
};

// The company's lock file removed from outside, as a copy or sync tool may do, while Kovra works on the company: the
// next save is refused in Kovra's words, every window can still be left, and the next Kovra saves.
TEST_F(ChangedUnderKovra, ALockFileRemovedUnderKovraIsToldInItsWords) {
    ASSERT_EQ(StartAndLogOn().Text("spUser"), "User : Manager");
    const std::string lockFile =
        JoinPath(companyFolder, QString::fromStdString(dovudu::EngineManager().settings.lockFileName)).toStdString();
    ASSERT_TRUE(std::filesystem::remove(lockFile));
    user.Menu("Lists/Manufacturers");
    ExpectRefusedThenLeftAndTheNextSaves(
        "Another program removed, replaced or cut the company's lock file while Kovra was working, so this Kovra can "
        "save nothing more.");
}

// A file of the company changed from outside under an order with a line in edit, as a clerk meets it: the refused line
// is told once, in Kovra's words, and closing Kovra closes the order, dropping the line, though nothing can be read any
// more. Nothing of the line is stored, and the next Kovra works.
TEST_F(ProgramTest, KovraClosesOverAnOrderWhoseLineWasRefused) {
    const QString lockFile = QString::fromStdString(dovudu::EngineManager().settings.lockFileName);
    const QString lineFile = QDir(companyFolder).entryList({"trandetail.dat"}, QDir::Files).value(0);
    ASSERT_FALSE(lineFile.isEmpty());
    const auto replace = [this](const QString& name) {
        const std::string path = JoinPath(companyFolder, name).toStdString();
        std::filesystem::copy_file(path, path + ".copy");
        std::filesystem::rename(path + ".copy", path);
    };
    const struct {
        const char* change;
        std::function<void()> make;
        std::string words;
    } cases[] = {
        {"lock file removed", [&] { std::filesystem::remove(JoinPath(companyFolder, lockFile).toStdString()); },
         "Another program removed, replaced or cut the company's lock file while Kovra was working"},
        {"lock file replaced", [&] { replace(lockFile); },
         "Another program removed, replaced or cut the company's lock file while Kovra was working"},
        {"line file replaced", [&] { replace(lineFile); },
         "Another program removed, replaced or cut the company's file " + lineFile.toStdString() +
             " while Kovra was working"},
    };
    const int acme = AddCustomer(company, "Acme");
    const TranKey order = AddOrder(company, acme, {{AddItem(company, {.description = "Slate"}), 2}});
    for (const auto& [change, make, words] : cases) {
        SCOPED_TRACE(change);
        StartAndLogOn().Menu("Customers/Orders").Press(Qt::Key_F2).Keys(QString::number(order.no) + "\n");
        user.TypeCell("gOrder", "Qty", "5");
        make();
        user.Press(Qt::Key_Down);
        EXPECT_THAT(user.Message().toStdString(), testing::StartsWith(words));
        user.Dismiss(user.Message());
        EXPECT_EQ(user.Message(), "") << "told once";

        user.Do([this] { window->close(); }).Answer("Save the detail line you are currently editing ?", No);
        for (int told = 0; told < 3 && !user.Message().isEmpty(); ++told)
            user.Dismiss(user.Message());
        EXPECT_FALSE(window->isVisible());
        user.Do([this] { window.reset(); });
        EXPECT_EQ(OtherWorkstation()->Find(TranDetail, {order.no, order.type, 1}).Get(TranDetail.Qty), 2);
    }
}

// The file of a table that Kovra has open replaced by a copy of itself from outside, as a copy, sync or restore tool
// may do: the save is refused in Kovra's words, naming the file, every window can still be left, and the next Kovra
// saves into the folder's file.
TEST_F(ChangedUnderKovra, ATableFileReplacedUnderKovraIsToldInItsWords) {
    ASSERT_EQ(StartAndLogOn().Text("spUser"), "User : Manager");
    user.Menu("Lists/Manufacturers");
    const QString name = QDir(companyFolder).entryList({"codes.dat"}, QDir::Files).value(0);
    ASSERT_FALSE(name.isEmpty());
    const std::string file = JoinPath(companyFolder, name).toStdString();
    std::filesystem::copy_file(file, file + ".copy");
    std::filesystem::rename(file + ".copy", file);
    ExpectRefusedThenLeftAndTheNextSaves("Another program removed, replaced or cut the company's file " +
                                         name.toStdString() + " while Kovra was working");
}

}  // namespace
}  // namespace testing_support
