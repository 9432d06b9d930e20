// A builder's client chooses the tiles of a new house room by room; the selection is copied, printed, converted into an
// estimate and on to an invoice, deleted and restored, and reported on. By the keyboard, wherever a clerk would use it.

#include <QPainter>
#include <QPdfWriter>
#include <QTabBar>

#include "platform/core/paths.h"
#include "platform/forms/grid/grid.h"
#include "program_fixture.h"
#include "tests/support/books/books_checker.h"
#include "tests/support/office/document_entry.h"
#include "tests/support/paper/printout.h"
#include "typist.h"

namespace testing_support {
namespace {

using namespace kovra;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr char kCustomersMenu = 'C';
constexpr char kRoomLines[] = "gColSelTV";

class ColourSelectionWalk : public ProgramTest {
protected:
    // The members below have already stored the customer and the items when this body runs, and
    // the program starts only later, in the test. The two ToText settings give the estimate a text
    // line for each room's name and for a room's notes, which its count of 10 lines depends on.
    ColourSelectionWalk() {
        company.ChangeSettings(System, {{System.cbAutoIncOrders, true},
                                        {System.BranchDefaultsFrom, "D"},
                                        {System.AutoOpenEstimate, 2},
                                        {System.cbColSelRoomsToText, true},
                                        {System.cbColSelRoomNotesToText, true}});
        // ChooseRooms(3) ticks rows one after another, so the chooser needs at least these three,
        // marked for use in colour selections.
        for (const char* room : {"Kitchen", "Bathroom", "Laundry"})
            AddListCode(company, CodeKind::Location, room, {{Codes.UseLocColourSel, true}});
    }

    Typist& Menu(const QStringList& items) { return keys.Alt(kCustomersMenu).Choose(items); }

    // Asks the grid for its focused column between presses, so the test does not depend on how
    // many columns lie in between. The focus must already be in the grid.
    Typist& TabToColumn(const QString& grid, const QString& column) {
        return keys.PressUntil(Qt::Key_Tab, column, [&] { return user.FocusedColumn(grid) == column; });
    }

    // Ticks the first `count` rooms of the chooser.
    void ChooseRooms(int count) {
        keys.TabTo("bLocations").Press(Qt::Key_Space);
        // A failed ASSERT returns from this helper alone, so the test wraps its calls in
        // ASSERT_NO_FATAL_FAILURE to stop there too.
        ASSERT_EQ(user.Title(), "Colour Selection Locations");
        keys.TabTo("lbLoc");
        for (int room = 0; room < count; ++room)
            keys.Press(Qt::Key_Space).Press(Qt::Key_Down);
        keys.Press(Qt::Key_Return);
    }

    // On the room tab `tab`, a product with its grout.
    void AddProduct(int tab, const QString& product, const QString& grout) {
        // Tab inside the grid moves from cell to cell, and the previous call ends in the grid, so
        // the tabs of the next room are reached by leaving it first.
        if (user.Focused() == kRoomLines)
            keys.Press(Qt::CTRL | Qt::Key_Tab);  // out of the lines, to the room's notes
        const QWidget& tabs = user.Find("tcLocations");
        keys.PressUntil(Qt::SHIFT | Qt::Key_Tab, "tcLocations", [&] { return tabs.hasFocus(); });
        // Five presses to the left reach the first tab wherever the last call stopped, since the
        // bar has four tabs and does not wrap. The rooms begin one tab to the right, so `tab` 2 is
        // the second room.
        keys.Press(Qt::Key_Left, 5).Press(Qt::Key_Right, tab);
        keys.TabTo(kRoomLines);
        TabToColumn(kRoomLines, "Product").Press(Qt::Key_F3).Keys(product + '\n');
        TabToColumn(kRoomLines, "GroutProduct").Press(Qt::Key_F3).Keys(grout + '\n');
        // Down leaves the row, which saves it. Where that begins a new empty row, Up goes back out
        // of it, so each room ends with one stored line and the test can count 3.
        keys.Press(Qt::Key_Down);
        if (user.Find<platform::Grid>(kRoomLines).Rows()->Inserting())
            keys.Press(Qt::Key_Up);
    }

    QString PlanPdf() {
        const QString path = JoinPath(DataFolder(), "plan.pdf");
        // The painter is declared after the writer and so is destroyed before it, and both are
        // gone before the caller has the path: the PDF is complete when it is attached.
        QPdfWriter writer(path);
        QPainter painter(&writer);
        painter.drawText(100, 100, "Ground floor plan");
        return path;
    }

    Typist keys{user};
    FakePrinters printers;
    const int acme = AddCustomer(company, "Acme Builders", {{Debtors.BranchId, basics.branch}});
    const int slate = AddItem(company, {.description = "Slate"});
    const int grout = AddItem(company, {.description = "Grey Grout", .retail = 12, .unit = QtyUnit::Pieces});
};

// Follows selection 1 to the invoice, and its copy, selection 2, through deletion, restoration and
// a job. Rows are keyed by number and type: LCS is a colour selection, LES an estimate and LIN an
// invoice.
TEST_F(ColourSelectionWalk, FromTheShowroomToTheInvoice) {
    StartAndLogOn();
    Menu({"Colour Selections"});
    keys.Fill("eDebtorId", "Acme");
    ASSERT_NO_FATAL_FAILURE(ChooseRooms(3));
    EXPECT_EQ(company.Range(CSelLoc, {1, "LCS"}).Count(), 3);
    for (int tab = 1; tab <= 3; ++tab)
        ASSERT_NO_FATAL_FAILURE(AddProduct(tab, "Slate", "Grey"));
    keys.TabTo("bNotes").Press(Qt::Key_Space).Keys("Gloss white to the ceiling").Alt('O');
    user.Screenshot("walk-colour-selection");
    EXPECT_EQ(company.Range(CSelLocDetail, {1, "LCS"}).Count(), 3);

    // The copy waits for its own customer.
    user.Command("Copy Colour Selection").Answer("Copy this colour selection ?", Yes);
    EXPECT_EQ(user.Text("eTranNo"), "2");
    EXPECT_EQ(user.Text("eDebtorId"), "");
    keys.Fill("eDebtorId", "Acme").Alt('S');
    EXPECT_EQ(company.Lookup(CSel.DebCredId, {2, "LCS"}), acme);
    EXPECT_EQ(company.Range(CSelLocDetail, {2, "LCS"}).Count(), 3);
    EXPECT_EQ(company.Lookup(CSelLoc.Notes, {2, "LCS", company.Find(CSelLoc, {2, "LCS"}).Get(CSelLoc.CSLocId)}), "");

    // Back to the first, to attach the plan and print it.
    keys.Press(Qt::Key_F2).Keys("1\n");
    ASSERT_EQ(user.Text("eTranNo"), "1");
    keys.TabTo("bImages").Press(Qt::Key_Space).TabTo("bOpenPDF").Press(Qt::Key_Space);
    user.AnswerPath(PlanPdf());
    keys.Alt('C');
    ASSERT_EQ(company.Range(TranImages, {1, "LCS"}).Count(), 1);
    keys.TabTo("bPrint").Press(Qt::Key_Space);
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_THAT(printers.jobs.front().Text(), HasSubstr("Gloss white to the ceiling"));

    keys.Alt('V').Answer("Convert this colour selection to an estimate ?", Yes);
    ASSERT_EQ(user.Title(), "Customer Estimates");
    // The estimate's number is not assumed to equal the selection's: it is read from the last row
    // of its type, and ColourSelectionNo is what ties the two together.
    const TranKey estimate{company.Last(Tran.iTranType, {"LES"}).Get(Tran.TranNo), "LES"};
    EXPECT_EQ(company.Lookup(Tran.ColourSelectionNo, estimate), 1);
    EXPECT_FALSE(company.Lookup(TranImages.Document, {estimate.no, "LES", 1}).isEmpty());
    EXPECT_EQ(company.Range(TranDetail, estimate).Count(), 10) << "three rooms of a name, a product and a grout, "
                                                                  "and the notes of one";

    // The estimate is priced by quantity and goes on to an order and an invoice like any other.
    user.Screenshot("walk-colour-selection-estimate");
    keys.TabTo(kLines).Press(Qt::Key_Down);
    TabToColumn(kLines, "Qty").Keys("10").Press(Qt::Key_Down);
    // The last Alt+C closes the estimate and uncovers the colour selection, which must be closed
    // as well before the main menu is used.
    keys.Alt('V').Answer("Convert this estimate to an order ?", Yes).Alt('C');
    ASSERT_EQ(user.Title(), "Colour Selections");
    keys.Alt('C');
    Menu({"Orders"}).Alt('F').Keys("Acme\n");
    // The number passes unchanged from estimate to order to invoice, which is why the LIN row
    // below is looked up by it.
    ASSERT_EQ(user.Text("eTranNo"), QString::number(estimate.no));
    keys.Alt('N').Answer("Finalise this order to an invoice ?", Yes).Alt('C');
    EXPECT_TRUE(company.Exists(Tran, {estimate.no, "LIN"}));
    EXPECT_EQ(company.Lookup(DebtorFin.Out00, {acme}), 550);

    // The finalised selection can be looked at, and the copy is deleted and brought back.
    Menu({"Customer Enquirys", "Finalised Colour Selections Enquiry"});
    EXPECT_EQ(user.Text("eTranNo"), "1");
    EXPECT_EQ(user.Find<QTabBar>("tcLocations").count(), 4);
    user.Screenshot("walk-finalised-colour-selection");
    keys.Alt('C');
    Menu({"Colour Selections"}).Press(Qt::Key_F2).Keys("2\n");
    keys.Alt('D').Answer("Are you sure you want to delete colour selection # 2 ?", Yes).Alt('C');
    Menu({"Customer Enquirys", "Deleted Colour Selections"});
    keys.TabTo("bRestore").Press(Qt::Key_Space);
    user.Answer("Are you sure you want to restore deleted colour selection # 2 ?", Yes);
    keys.Alt('C');
    EXPECT_EQ(company.Range(CSelLocDetail, {2, "LCS"}).Count(), 3);

    Menu({"Customer Reports", "Colour Selection Report"}).Alt('P');
    // The first job is the selection printed earlier, so the report is the last. It counts
    // selection 1 as finalised and selection 2 as live again after its restoration.
    ASSERT_EQ(printers.jobs.size(), 2u);
    const std::string report = printers.jobs.back().Text();
    EXPECT_THAT(report, HasSubstr("Colour Selection Count : 2"));
    EXPECT_THAT(report, HasSubstr("Finalised"));
    EXPECT_THAT(report, HasSubstr("Live"));
    keys.Alt('C');

    // The copy belongs to a job.
    Menu({"Job System"});
    user.Click("bNew").Fill("eDescription", "Lot 7").Click("bAdd").Command("Colour Selection");
    ASSERT_EQ(user.Title(), "Colour Selection Search");
    // Selection 1 is finalised and is not offered here, though the report has just counted both.
    EXPECT_EQ(user.Cells("gList", "TranNo"), QStringList({"2"}));
    user.Press(Qt::Key_Return);
    EXPECT_EQ(user.Cell("gLinks", "Cust/Supplier"), "Acme Builders");
    user.Click("OK");
    EXPECT_EQ(company.Lookup(CSel.JobId, {2, "LCS"}), company.All(Job).Get(Job.JobId));
    EXPECT_THAT(CheckBooks(company), testing::IsEmpty());
}

}  // namespace
}  // namespace testing_support
