/*
 * Prints colour selections to printers, previews, PDF files and mail, and checks the text and the
 * names that come out. Two fixtures build on SelectionTest: one stores a single selection with
 * three long rooms, the other a handful that differ in kind, date and customer for the list
 * report. Both write their rows straight into the company's tables, so the data does not depend on
 * the editor. Jobs gather in printers.jobs until a test clears them, so counts and back() depend
 * on what was printed before. The base TearDown expects no message left showing, so a test must
 * dismiss the ones it provokes.
 */
#include "kovra/projects/selections/selection_print.h"

#include <QDir>

#include "kovra/common/options.h"
#include "platform/core/paths.h"
#include "platform/report/preview/preview_window.h"
#include "selection_fixture.h"
#include "tests/support/mail/mail_server.h"
#include "tests/support/office/outgoing_mail.h"

namespace testing_support {
namespace {

// Selection 17: a kitchen laid up, with notes and a dozen products; a bathroom laid right; a laundry with no direction.
class SelectionPrint : public SelectionTest {
protected:
    // The number and type written here and in AddRoom repeat the key held in `selection`. They
    // must change together, or the tests print a key that has no rows.
    SelectionPrint() {
        company.Insert(CSel, {{CSel.TranNo, 17},
                              {CSel.TranType, "LCS"},
                              {CSel.DebCredId, acme},
                              {CSel.ClientId, client},
                              {CSel.BranchId, basics.branch},
                              {CSel.TranDate, Date(2024, 3, 15)},
                              {CSel.LotAddress, "Lot 7 Hill St"},
                              {CSel.Notes, "Keys are with the site manager."}});
        // The rooms hold 14 + 12 + 10 = 36 lines between them, enough to run past one page. The
        // first test needs at least two pages, so cutting these counts can break it. The last room
        // has neither direction nor notes, which covers the empty values.
        AddRoom(kitchen, "U", "Splashback to the underside of the cupboards.", 14);
        AddRoom(bathroom, "R", "", 12);
        AddRoom(laundry, "", "", 10);
    }

    // Line numbers start again at 1 in each room, because the room is part of the line's key along
    // with the selection's number and type.
    void AddRoom(int room, const QString& direction, const QString& notes, int lines) {
        company.Insert(CSelLoc, {{CSelLoc.TranNo, 17},
                                 {CSelLoc.TranType, "LCS"},
                                 {CSelLoc.CSLocId, room},
                                 {CSelLoc.LayDirection, direction},
                                 {CSelLoc.Notes, notes}});
        for (int line = 1; line <= lines; ++line) {
            // The three prices differ (40, 44 and 60.5), so the figures on a printout tell which
            // price type was used.
            company.Insert(CSelLocDetail, {{CSelLocDetail.TranNo, 17},
                                           {CSelLocDetail.TranType, "LCS"},
                                           {CSelLocDetail.CSLocId, room},
                                           {CSelLocDetail.LineNo, line},
                                           {CSelLocDetail.RoomLocationId, floor},
                                           {CSelLocDetail.StockId, slate},
                                           {CSelLocDetail.Description, QString("Slate, row %1").arg(line)},
                                           {CSelLocDetail.BuildersPriceEx, 40},
                                           {CSelLocDetail.BuildersPriceInc, 44},
                                           {CSelLocDetail.ClientPriceInc, 60.5},
                                           {CSelLocDetail.GroutStockId, grout},
                                           {CSelLocDetail.GroutDescription, "Grey Grout"}});
        }
    }

    // The jobs are cleared first so that the text returned belongs to this call and not to an
    // earlier print. If nothing was printed the result is an empty string, and a HasSubstr check
    // on it fails instead of back() being called on an empty list.
    std::string Printed(PriceType prices) {
        printers.jobs.clear();
        PrintColourSel(company, selection, kCompanyCopies, prices);
        return printers.jobs.empty() ? std::string() : printers.jobs.back().Text();
    }

    const TranKey selection{17, "LCS"};
};

TEST_F(SelectionPrint, EveryRoomPrintsOverSeveralPagesWithTheSigningBlockAtTheFootOfTheLast) {
    PrintColourSel(company, selection, kCompanyCopies, PriceType::ClientInc);
    ASSERT_EQ(printers.jobs.size(), 1u);
    const Printout printout(printers.jobs.front().document);
    ASSERT_GE(printout.PageCount(), 2);
    // Pages are numbered from 1, so the text of the last page is Text(PageCount()).
    const std::string first = printout.Text(1);
    EXPECT_THAT(first, HasSubstr("Colour Selection No : 17"));
    EXPECT_THAT(first, HasSubstr("Lot 7 Hill St"));
    EXPECT_THAT(first, HasSubstr("Jo Owner"));
    EXPECT_THAT(first, HasSubstr("Colour Selection Notes"));
    EXPECT_THAT(first, HasSubstr("Price (Inc)"));
    EXPECT_THAT(first, HasSubstr("60.50"));
    EXPECT_THAT(first, HasSubstr("Splashback to the underside"));
    // With two pages or more asserted above, page 1 is not the last, so the signatures must be
    // absent from it.
    EXPECT_THAT(first, testing::Not(HasSubstr("Client's Signature")));

    const int last = printout.PageCount();
    const std::string end = printout.Text(last);
    EXPECT_THAT(end, HasSubstr("Client's Signature"));
    // arg() replaces both %1 markers with the same number: a printout of two pages must end with
    // "Page 2 of 2".
    EXPECT_THAT(end, HasSubstr(QString("Page %1 of %1").arg(last).toStdString()));
    for (const char* room : {"Kitchen", "Bathroom", "Laundry"})
        EXPECT_THAT(printout.Text(), HasSubstr(room));
    // The block stands at the foot of the page, under whatever the last room left free.
    const std::vector<std::string> lines = printout.Lines(last);
    const auto signature = std::ranges::find_if(
        lines, [](const std::string& line) { return line.find("Client's Signature") != std::string::npos; });
    // This has to be an ASSERT: without a match the iterator is the end, and the distances below
    // would mean nothing.
    ASSERT_NE(signature, lines.end());
    // The distance counts the signature line itself: 1 means it is the last line of the page, and
    // 3 means two lines follow it.
    EXPECT_GE(lines.end() - signature, 1);
    EXPECT_LE(lines.end() - signature, 3) << "only the page footer follows the signatures";
}

// BuilderPrices picks the price type from the company's SystemIsIncGST setting. Before the change
// it gives the ex prices, 40.00 a line; once the setting is on it gives BuilderInc, and the same
// lines print at 44.00.
TEST_F(SelectionPrint, TheBuildersCopyShowsTheBuildersPricesAsTheCompanyEntersThem) {
    EXPECT_THAT(Printed(BuilderPrices(company)), HasSubstr("Builders (Ex)"));
    EXPECT_THAT(Printed(PriceType::BuilderEx), HasSubstr("40.00"));
    company.ChangeSettings(System, {{System.SystemIsIncGST, true}});
    EXPECT_EQ(BuilderPrices(company), PriceType::BuilderInc);
    const std::string inc = Printed(PriceType::BuilderInc);
    EXPECT_THAT(inc, HasSubstr("Builders (Inc)"));
    EXPECT_THAT(inc, HasSubstr("44.00"));
}

// kCompanyCopies leaves the number of copies to the CopiesColSel setting, so 0 there must produce
// no job at all.
TEST_F(SelectionPrint, NoCopiesPrintNothingAndAPdfIsNamedByItsPrices) {
    company.ChangeSettings(System, {{System.CopiesColSel, 0}});
    PrintColourSel(company, selection, kCompanyCopies, PriceType::ClientInc);
    EXPECT_TRUE(printers.jobs.empty());

    Options::PdfFolder.Set(JoinPath(ConfigFolder(), "pdf"));
    // The folder is made before the saves; mkpath also creates missing parents and succeeds if the
    // folder is already there.
    QDir().mkpath(Options::PdfFolder.Get());
    SaveColourSelAsPDF(company, selection, PriceType::ClientInc);
    SaveColourSelAsPDF(company, selection, PriceType::BuilderEx);
    EXPECT_TRUE(QFile::exists(JoinPath(Options::PdfFolder.Get(), "vqColSel_17_ClientInc.pdf")));
    EXPECT_TRUE(QFile::exists(JoinPath(Options::PdfFolder.Get(), "vqColSel_17_BuilderEx.pdf")));
    // The price type is part of the name, so the client's and the builder's files of one selection
    // stand side by side without overwriting each other. The name can be had without saving a
    // file.
    EXPECT_EQ(ColourSelPdfName(selection, PriceType::BuilderInc), "vqColSel_17_BuilderInc.pdf");
}

// One code out of four qualifies. KIT is a Location with the flag set; BAT is a Location without
// it; FLR has the flag but is a RoomLocation; NONE matches no code.
TEST_F(SelectionPrint, ARoomLocationSaysByItsCodeWhetherItPrintsTheGrid) {
    company.Find(Codes, {kitchen}).Update({{Codes.strCode, "KIT"}, {Codes.LPrintGrid, true}});
    company.Find(Codes, {bathroom}).Update({{Codes.strCode, "BAT"}});
    company.Find(Codes, {floor}).Update({{Codes.strCode, "FLR"}, {Codes.LPrintGrid, true}});
    for (const auto& [code, prints] :
         std::vector<std::pair<QString, bool>>{{"KIT", true}, {"BAT", false}, {"FLR", false}, {"NONE", false}})
        EXPECT_EQ(PrintLocationGrid(company, code), prints) << code.toStdString();
}

// Print on an empty editor is refused, and the focus goes to the field that must be filled.
TEST_F(SelectionPrint, TheEditorPrintsOnlyWithACustomer) {
    Run("fColourSel").Click("Print").Dismiss("A customer must be chosen.");
    EXPECT_EQ(user.Focused(), "eDebtorId");
    EXPECT_TRUE(printers.jobs.empty());
    user.Click("Find").Keys("17").Press(Qt::Key_Return).Click("Print");
    // The refused attempt left no job, so the single one here comes from selection 17, found by
    // its number.
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_THAT(printers.jobs.front().Text(), HasSubstr("Price (Inc)"));
}

// The form proposes 17 without being asked, as it is the live selection in the table. The choice
// of print type then decides the prices shown.
TEST_F(SelectionPrint, ThePrintFormPreviewsTheLastLiveSelectionAtThePricesChosen) {
    Run("frColourSel");
    EXPECT_EQ(user.Title(), "Colour Selction Print");
    EXPECT_EQ(user.Text("eTranNo"), "17");
    user.Screenshot("colour-selection-print-form").Choose("rgPrintType", "Builders Print - Ex GST").Click("bPreview");
    // The cast to a reference throws if another kind of window is in front, so the test cannot go
    // on with the wrong one. The text is read from the preview's own document, not from
    // printers.jobs.
    const auto& preview = dynamic_cast<report::PreviewWindow&>(*user.FrontWindow());
    const std::string shown = Printout(preview.GetDocument()).Text();
    EXPECT_THAT(shown, HasSubstr("Builders (Ex)"));
    EXPECT_THAT(shown, HasSubstr("$40.00"));
    user.Press(Qt::Key_Escape).Click("Close");
}

// The first command fails because Acme has no address yet, and it must neither send nor log
// anything: two mails and two log rows are expected after three commands.
TEST_F(SelectionPrint, TheBuilderAndTheClientAreMailedTheirOwnPricesAndEachMailIsLoggedOnce) {
    MailServer server;
    SendMailThrough(server, company);
    user.Do([this] { office.Open(Windows::ColourSelection, selection); });
    user.Command("EMail Colour Selection To Customer (Builder)")
        .Dismiss("The customer in this colour selection does not have an email address entered.");
    EXPECT_EQ(user.Focused(), "eDebtorId");
    // The address is stored for the use "Colour Selection". The client needs no such row, since
    // the fixture gives Jo an address of her own.
    company.Insert(DebtorEmails, {{DebtorEmails.DebtorId, acme},
                                  {DebtorEmails.UsedFor, "Colour Selection"},
                                  {DebtorEmails.EMail, "sites@acme.test"}});
    user.Command("EMail Colour Selection To Customer (Builder)");
    user.Command("EMail Colour Selection To Client");

    // The server lists mails in the order sent, the builder's first. The ASSERT guards the
    // indexing that follows.
    ASSERT_EQ(server.Received().size(), 2u);
    EXPECT_THAT(server.Received()[0].recipients, ElementsAre("sites@acme.test"));
    EXPECT_THAT(server.Received()[1].recipients, ElementsAre("jo@example.com"));
    EXPECT_EQ(company.All(SentMail).Count(), 2);
}

}  // namespace
}  // namespace testing_support

namespace testing_support {
namespace {

// Live 17 for Acme, finalised 18 for a cash customer, deleted 19, and live 20 without rooms; 21 is dated tomorrow.
class SelectionReport : public SelectionTest {
protected:
    // Dates are set relative to Today(), so the report's cut-off at today gives the same result
    // whatever day the tests run.
    SelectionReport() {
        Add(17, "LCS", acme, Today());
        Add(18, "FCS", cashCustomer, Today() - 3);
        Add(19, "DCS", acme, Today() - 5);
        // This header is inserted directly because Add would also give it a room and a line.
        company.Insert(CSel,
                       {{CSel.TranNo, 20}, {CSel.TranType, "LCS"}, {CSel.DebCredId, acme}, {CSel.TranDate, Today()}});
        Add(21, "LCS", acme, Today() + 1);
    }

    // Stores a header with one room and one line. The description carries the number, so the
    // report's text shows which selections were listed.
    void Add(int no, const QString& kind, int debtorId, Date date) {
        company.Insert(CSel, {{CSel.TranNo, no},
                              {CSel.TranType, kind},
                              {CSel.DebCredId, debtorId},
                              {CSel.StaffId, basics.staff},
                              {CSel.BranchId, basics.branch},
                              {CSel.TranDate, date}});
        company.Insert(CSelLoc, {{CSelLoc.TranNo, no}, {CSelLoc.TranType, kind}, {CSelLoc.CSLocId, kitchen}});
        company.Insert(CSelLocDetail, {{CSelLocDetail.TranNo, no},
                                       {CSelLocDetail.TranType, kind},
                                       {CSelLocDetail.CSLocId, kitchen},
                                       {CSelLocDetail.LineNo, 1},
                                       {CSelLocDetail.RoomLocationId, floor},
                                       {CSelLocDetail.StockId, slate},
                                       {CSelLocDetail.Description, QString("Slate for %1").arg(no)},
                                       {CSelLocDetail.GroutDescription, "Grey Grout"}});
    }

    // Earlier jobs stay in the list here, so back() is the report just printed.
    std::string Printed() {
        user.Click("bPrint");
        return printers.jobs.empty() ? std::string() : printers.jobs.back().Text();
    }

    // Members are initialised before the constructor's body runs, so this customer exists by the
    // time selection 18 is added for it.
    const int cashCustomer = AddCustomer(company, "Cash Sales", {{Debtors.AccountType, "C"}});
};

// As opened, the report counts 17 and 18: 19 is deleted, 20 has no rooms and 21 is dated tomorrow.
// Narrowing it to cash customers leaves 18.
TEST_F(SelectionReport, ListsTheLiveAndFinalisedUpToTodayBySalesperson) {
    Run("frColSelList").Screenshot("colour-selection-report");
    const std::string all = Printed();
    EXPECT_THAT(all, HasSubstr("Salesperson : Pat Seller"));
    EXPECT_THAT(all, HasSubstr("Slate for 17"));
    EXPECT_THAT(all, HasSubstr("Slate for 18"));
    EXPECT_THAT(all, HasSubstr("Finalised"));
    EXPECT_THAT(all, testing::Not(HasSubstr("Slate for 19")));
    EXPECT_THAT(all, testing::Not(HasSubstr("Slate for 21"))) << "dated after today";
    EXPECT_THAT(all, HasSubstr("Colour Selection Count : 2")) << "20 has no rooms";

    user.Choose("eAcctType", "Cash");
    const std::string cash = Printed();
    EXPECT_THAT(cash, HasSubstr("Slate for 18"));
    EXPECT_THAT(cash, HasSubstr("Colour Selection Count : 1"));

    // With both boxes unticked the kind is no longer a filter, so the deleted 19 joins 17 and 18
    // and the count is 3.
    user.Choose("eAcctType", "All Customers").Check("cbOpen", false).Check("cbFinalised", false);
    const std::string none = Printed();
    EXPECT_THAT(none, HasSubstr("Slate for 19"));
    EXPECT_THAT(none, HasSubstr("Deleted"));
    EXPECT_THAT(none, HasSubstr("Colour Selection Count : 3"));
}

}  // namespace
}  // namespace testing_support
