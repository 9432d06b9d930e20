/*
 * Opens small dialogs from inside a robot action, works their buttons, and then checks what came
 * back: a returned date, a changed field, a choice that is remembered or a file name. The memo and
 * the graph are opened more than once, to see what an earlier opening has left behind.
 */
#include "kovra/common/dialogs/small_dialogs.h"

#include "kovra/common/appearance.h"
#include "kovra/common/dialogs/graph_dialog.h"
#include "kovra/procs/company/datasets.h"
#include "platform/core/paths.h"
#include "platform/forms/controls/chart.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;

using SmallDialogs = OfficeTest;

TEST_F(SmallDialogs, AMemoIsStoredOnlyByOkAndNotPosted) {
    CompanyTable settings(company, System);
    settings.Open();
    Field& memo = settings[System.WPOCustomMsg];

    user.Do([&] { EditMemo("Order Message", memo); });
    EXPECT_FALSE(user.Enabled("OK"));
    user.Keys("Ring first").Screenshot("memo").Click("Cancel");
    EXPECT_FALSE(settings.Editing());

    // With the last argument true there is no Cancel, and OK leaves the record alone even after a
    // key was typed.
    user.Do([&] { EditMemo("Order Message", memo, true); }).Keys("x");
    EXPECT_FALSE(user.Visible("Cancel"));
    user.Click("OK");
    EXPECT_FALSE(settings.Editing());

    // OK puts the text into the field and leaves the record in edit, so posting it is up to the
    // caller.
    user.Do([&] { EditMemo("Order Message", memo); }).Keys("Ring first").Click("OK");
    EXPECT_EQ(memo.AsString(), "Ring first");
    EXPECT_TRUE(settings.Editing());
}

TEST_F(SmallDialogs, TheDiscountDateIsProposedAndEachHelpPageIsSilencedByItself) {
    std::optional<Date> date;
    user.Do([&] { date = AskDiscountDate(); }).Screenshot("discount-date").Click("OK");
    EXPECT_EQ(date, Date(2024, 4, 9));

    user.Do([] { ShowHelpPage(HelpPage::StockTakeAvailableStock); }).Check("cbHelp").Screenshot("help").Click("Close");
    EXPECT_FALSE(HelpPageIsAutomatic(HelpPage::StockTakeAvailableStock));
    EXPECT_TRUE(HelpPageIsAutomatic(HelpPage::StockTakeTotalStock));
}

TEST_F(SmallDialogs, TheGraphIsPagedAndRemembersItsLabels) {
    // The query gives its columns the names GraphLabel and TotSales, so a list of codes can serve
    // as sales.
    CompanyQuery months(company,
                        "SELECT Description AS GraphLabel, Amount AS TotSales FROM Codes WHERE CodeType = 'RL'");
    months.Open();
    const Action show = [&] { ShowGraph(GraphKind::DebtorFin, 7, "Acme", months); };

    EXPECT_EQ(user.Do(show).Screenshot("graph").Title(), "Debtor Sales Graph");
    EXPECT_FALSE(user.Enabled("sbNext"));
    user.Type("ePoints", "4").Click("sbLast");
    // Three pages of four points: the query gives nine to twelve rows.
    EXPECT_EQ(user.Find<Chart>("chart").PageCount(), 3);
    EXPECT_FALSE(user.Type("ePoints", "4x").Enabled("sbNext"));
    user.Click("sbPie").Command("Percent Label").Screenshot("pie").Click("Close");
    EXPECT_EQ(user.Do(show).Text("sbLabels"), "Percent");
    user.Click("Close");
}

TEST_F(SmallDialogs, TheLogoIsThatOfTheKindOfCompany) {
    EXPECT_EQ(CompanyLogoFile(company), "");
    // The files are empty; the choice rests on their names, and Logo.png wins over Logo.jpg.
    for (const char* name : {"Logo.png", "Logo.jpg", "LogoArchive.jpg", "LogoDemo.png"})
        ReplaceFile(JoinPath(companyFolder, QString("VQLogos/") + name), {});
    EXPECT_EQ(FileNameOf(CompanyLogoFile(company)), "Logo.png");
    company.ChangeSettings(System, {{System.DatabaseType, "ARCH"}});
    EXPECT_EQ(FileNameOf(CompanyLogoFile(company)), "LogoArchive.jpg");
    // DatabaseType is still ARCH here, so the demo logo goes before the archive one.
    company.ChangeSettings(System, {{System.DemoCompany, true}});
    EXPECT_EQ(FileNameOf(CompanyLogoFile(company)), "LogoDemo.png");
}

}  // namespace
}  // namespace testing_support
