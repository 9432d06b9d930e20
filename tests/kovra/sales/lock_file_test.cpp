// The company's lock file removed or replaced from outside, as a copy or sync tool may do, under a document window with
// a line in edit.

#include <filesystem>

#include "engine/storage/engine_manager.h"
#include "fixture.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/documents/prices.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

constexpr char kSaveLine[] = "Save the detail line you are currently editing ?";

// A way out of the window, in steps. The words of a failure may come after any step, as the window reads the table
// again, but never twice at once.
struct WayOut {
    const char* name;
    std::vector<std::function<void(Robot&)>> steps;
};

const WayOut kWaysOut[] = {
    {"Close", {[](Robot& user) { user.Click("bClose").Answer(kSaveLine, No); }}},
    {"CloseSavingFirst",
     {[](Robot& user) { user.Click("bClose").Answer(kSaveLine, Yes); },
      [](Robot& user) {
          EXPECT_NE(user.Title(), "") << "kept open, to try again or drop the line";
          user.Click("bClose").Answer(kSaveLine, No);
      }}},
    {"CtrlF4", {[](Robot& user) { user.Press(Qt::CTRL | Qt::Key_F4).Answer(kSaveLine, No); }}},
    {"CloseBox", {[](Robot& user) { user.CloseBox().Answer(kSaveLine, No); }}},
    // Escape drops the line; the document stays as stored.
    {"EscapeThenClose", {[](Robot& user) { user.Press(Qt::Key_Escape); }, [](Robot& user) { user.Click("bClose"); }}},
    {"UndoThenClose", {[](Robot& user) { user.Click("bUndo"); }, [](Robot& user) { user.Click("bClose"); }}},
};

struct Case {
    const char* window;
    const DocumentKey* key;
    WayOut way;

    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.window << ", " << c.way.name; }
};

class LockFileGone : public SalesTest, public testing::WithParamInterface<Case> {
protected:
    void TearDown() override {
        EXPECT_EQ(user.Message().toStdString(), "");
        // Nothing of the refused line is stored, and the next workstation to open the company saves.
        const std::unique_ptr<Company> next = OtherWorkstation();
        EXPECT_EQ(next->Find(TranDetail, {document.no, document.type, 1}).Get(TranDetail.Qty), 2);
        EXPECT_EQ(next->Lookup(Tran.TranTotal, document), total);
        EXPECT_EQ(AddLine(*next, document, ItemForCustomer(*next, slate, acme) + Changes{{TranDetail.Qty, 1.0}}), 2);
        EXPECT_TRUE(testing_support::BooksAreInOrder(*next));
    }

    void RemoveLockFile() {
        const std::string lockFile =
            JoinPath(companyFolder, QString::fromStdString(dovudu::EngineManager().settings.lockFileName))
                .toStdString();
        ASSERT_TRUE(std::filesystem::remove(lockFile));
    }

    const TranKey document = GetParam().key == &Windows::Order ? AddOrder(company, acme, {{slate, 2}})
                                                               : AddEstimate(company, acme, {{slate, 2}});
    const double total = company.Lookup(Tran.TranTotal, document);
};

TEST_P(LockFileGone, ARefusedLineIsToldOnceAndEveryWayOutLeavesTheWindow) {
    Open(*GetParam().key, document).TypeCell(kLines, "Qty", "5");
    RemoveLockFile();
    user.Press(Qt::Key_Down);
    EXPECT_THAT(user.Message().toStdString(), HasSubstr("lock"));
    user.Dismiss(user.Message());
    EXPECT_EQ(user.Message().toStdString(), "") << "told once";
    for (const auto& step : GetParam().way.steps) {
        step(user);
        if (!user.Message().isEmpty()) {
            EXPECT_THAT(user.Message().toStdString(), HasSubstr("lock"));
            user.Dismiss(user.Message());
        }
        EXPECT_EQ(user.Message().toStdString(), "") << "told once";
    }
    EXPECT_EQ(user.Title(), "") << "the window has gone";
}

INSTANTIATE_TEST_SUITE_P(, LockFileGone, testing::ValuesIn([] {
                             std::vector<Case> cases;
                             for (const WayOut& way : kWaysOut) {
                                 cases.push_back({"Order", &Windows::Order, way});
                                 cases.push_back({"Estimate", &Windows::Estimate, way});
                             }
                             return cases;
                         }()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.window) + info.param.way.name;
                         });

}  // namespace
}  // namespace kovra
