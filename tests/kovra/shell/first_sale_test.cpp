// The walk of the README: from an empty machine to an e-mailed invoice, by the keyboard alone.

#include <QImage>

#include "kovra/common/options.h"
#include "platform/core/paths.h"
#include "platform/report/preview/preview_window.h"
#include "program_fixture.h"
#include "tests/support/books/books_checker.h"
#include "tests/support/mail/mail_server.h"
#include "tests/support/office/document_entry.h"
#include "tests/support/paper/printout.h"
#include "typist.h"

namespace testing_support {
namespace {

using namespace kovra;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

// The letters of the main menu.
constexpr char kCustomersMenu = 'C';
constexpr char kStockMenu = 'T';
constexpr char kListsMenu = 'L';
constexpr char kSystemMenu = 'Y';

// The total follows from the walk: 12 of Slate at 50 make 600, and GST of 10 per cent adds 60. The
// same matcher serves the preview, the saved PDF and the mailed one.
const auto kIsTheInvoice = AllOf(HasSubstr("TAX INVOICE"), HasSubstr("1 High Street"), HasSubstr("Acme Builders"),
                                 HasSubstr("Slate"), HasSubstr("Invoice Total : $660.00"));

// Bases are constructed in the order written, so the new workstation is in place before Program is
// constructed. No company is prepared: the walk has to make its own.
class FirstSale : public testing::Test, private NewWorkstation, public Program {
protected:
    void CreateCompany() {
        Start();
        // Fill leaves the focus on the field after the one it filled, so the bare Keys types the
        // password a second time as its confirmation. Other steps rely on this too.
        keys.Keys("Tile Barn").Fill("Administrator Password", "sesame").Keys("sesame\n");
    }

    void SetUpBranchAndTax() {
        keys.Alt(kListsMenu).Choose({"Branches"}).Alt('N').Keys("Tile Barn\t1 High Street\n").Alt('C');
        keys.Alt(kListsMenu).Choose({"Tax Codes"}).Alt('N').Keys("GST\t10\n").Alt('C');
    }

    // The other codes are made where they are first needed.
    void FillWithNewCode(const QString& control, const QString& text, const QString& noun) {
        // The question comes only for a code that does not exist yet, so each code can be given
        // this way once. The final newline accepts the new code's form with nothing more typed.
        keys.Fill(control, text).Answer("This " + noun + " does not exist. Add it now ?", Yes).Keys("\n");
    }

    void AddItemWithShades() {
        keys.Alt(kStockMenu).Choose({"Stock Maintenance"}).Alt('N').Keys("Slate");
        FillWithNewCode("Manufacturer", "Quarry", "manufacturer");
        FillWithNewCode("Item Type", "Tiles", "item type");
        keys.Fill("Tax Code", "GST").Fill("eMeasure1", "500").Keys("500").Fill("Cost Price Ex", "30");
        keys.TabTo("Retail Price").Keys("50\n");

        keys.Alt('H').Keys("a1").Alt('S').Keys("b2").Alt('S');
        // Shades are stored in capitals whatever was typed, and NA is there without being entered.
        ASSERT_THAT(user.Items("lbShades"), ElementsAre("A1", "B2", "NA"));
        keys.Alt('C').Alt('C');
    }

    void AdjustStockIn() {
        keys.Alt(kStockMenu).Choose({"Stock Adjustments"}).Keys("Slate\tA1");
        FillWithNewCode("Reason", "Opening stock", "adjustment item");
        // These 100 in shade A1 are the stock from which the order's free and reserved figures are
        // later reckoned.
        keys.Keys("Counted").Fill("eQty", "100").Alt('S').Alt('C');
    }

    void AddCustomer() {
        keys.Alt(kCustomersMenu).Choose({"Customer Maintenance"}).Alt('N').Keys("Acme Builders");
        keys.Fill("Phone", "5550 9000").Fill("EMail", "accounts@acme.example");
        keys.Fill("eAddress1", "4 Mill Lane").Fill("eTown", "Carlton").Fill("ePCode", "3053");
        keys.Fill("Account Type", "Account").Fill("Cust Type", "Retail");
        FillWithNewCode("Group", "Builders", "customer group");
        keys.Keys("Tile\t\n").Alt('C');
    }

    void WriteAndConvertEstimate() {
        keys.Alt(kCustomersMenu).Choose({"Estimates"}).Keys("Acme").TabTo(kLines);
        keys.Press(Qt::Key_F3).Keys("Slate\n");
        TabToColumn("Shade").Keys("a1");
        // Down leaves the line, which brings its amount into the total: 10 at 50 is 500, and with
        // 10 per cent tax 550.
        TabToColumn("Qty").Keys("10").Press(Qt::Key_Down);
        user.Screenshot("walk-estimate");
        // Kept for the rest of the walk, since the order, the invoice and the names of the PDF
        // files all carry it.
        number = user.Text("eTranNo");
        ASSERT_EQ(user.Text("eTranTotal"), "$550.00");
        keys.Alt('V').Answer("Convert this estimate to an order ?", Yes).Alt('C');
    }

    void ChangeAndFinaliseOrder() {
        keys.Alt(kCustomersMenu).Choose({"Orders"}).Alt('F').Keys("Acme\n").TabTo(kLines);
        ASSERT_EQ(user.Text("eTranNo"), number);
        EXPECT_EQ(FreeAndReserved(), "90.00 / 10.00");
        // Down saves the changed line and Up returns to it, so that the stock labels speak of
        // Slate again. Of the 100 in stock, 12 are now reserved and 88 free, where it was 10 and
        // 90.
        TabToColumn("Qty").Keys("12").Press(Qt::Key_Down).Press(Qt::Key_Up);
        user.Screenshot("walk-order");
        EXPECT_EQ(FreeAndReserved(), "88.00 / 12.00");
        keys.Alt('N').Answer("Finalise this order to an invoice ?", Yes).Alt('C');
    }

    void PutLogoOnInvoice() {
        QImage logo(200, 100, QImage::Format_RGB32);
        logo.fill(Qt::red);
        const QString path = JoinPath(DataFolder(), "logo.png");
        ASSERT_TRUE(logo.save(path));

        keys.Alt(kSystemMenu).Choose({"Report Setup", "Invoice Print"}).Alt('V');
        EXPECT_THAT(Printout(Previewed()).Text(), kIsTheInvoice);
        EXPECT_FALSE(PreviewHasLogo());
        keys.Press(Qt::Key_Escape).Alt('D').Alt('I').Choose({"Picture"});
        user.AnswerPath(path);
        // The layout is saved and the designer closed before a second preview is opened, because
        // the first one was drawn without the logo.
        keys.Alt('S').Alt('C').Alt('V');
        user.Screenshot("walk-preview");
        EXPECT_TRUE(PreviewHasLogo());
        keys.Press(Qt::Key_Escape).Alt('C');
    }

    void SetUpMail() {
        keys.Alt(kSystemMenu).Choose({"Options"}).TabTo("lbPages");
        keys.PressUntil(Qt::Key_Down, "EMail Account", [&] { return user.Text("lbPages") == "EMail Account"; });
        keys.Fill("SMTP Server", "127.0.0.1").Fill("ePort", QString::number(server.Port()));
        // Space flips the tick rather than setting it, so this step depends on the state in which
        // the option starts.
        keys.TabTo("Use SSL/TLS").Press(Qt::Key_Space).Fill("From Address", "sales@barn.example").Alt('O');
    }

    void SaveAndMailInvoice() {
        keys.Alt(kCustomersMenu).Choose({"Customer Enquirys", "Customer Invoices"});
        keys.Alt('O').Choose({"Save Invoice As PDF"});
        const QString saved = JoinPath(Options::PdfFolder.Get(), "vqInvoice_" + number + ".pdf");
        EXPECT_THAT(Printout(saved).Text(), kIsTheInvoice);
        EXPECT_TRUE(HasPicture(ReadWholeFile(saved)));

        keys.Alt('O').Choose({"EMail Invoice To Customer"}).Fill("Subject", "Your invoice").Alt('S').Alt('C');
        ASSERT_EQ(server.Received().size(), 1u);
        const ReceivedMail& mail = server.Received().front();
        EXPECT_THAT(mail.recipients, ElementsAre("accounts@acme.example"));
        const QString attachment = JoinPath(DataFolder(), "received.pdf");
        // Written to a file because Printout reads from a path. If no attachment has this name,
        // value() gives empty bytes and the checks below fail.
        ReplaceFile(attachment, mail.attachments.value("vq_" + number + ".pdf"));
        EXPECT_THAT(Printout(attachment).Text(), kIsTheInvoice);
        EXPECT_TRUE(HasPicture(ReadWholeFile(attachment)));
    }

    Typist& TabToColumn(const QString& column) {
        return keys.PressUntil(Qt::Key_Tab, column, [&] { return user.FocusedColumn(kLines) == column; });
    }

    QString FreeAndReserved() const { return user.Text("lInStock") + " / " + user.Text("lOnHold"); }

    const report::Document& Previewed() const {
        // Casting to a reference throws if another window is in front, so a preview that did not
        // open cannot pass unnoticed. The document belongs to the window, so it must be read
        // before Escape closes it.
        return dynamic_cast<report::PreviewWindow&>(*user.FrontWindow()).GetDocument();
    }
    bool PreviewHasLogo() const {
        return std::ranges::count(Previewed().sheets.front().marks, report::MarkKind::Image, &report::Mark::kind) > 0;
    }
    // Searches the raw bytes, which works because the dictionary that describes an image is plain
    // text in the file even where the image data is compressed.
    static bool HasPicture(const QByteArray& pdf) { return pdf.contains("/Subtype /Image"); }

    MailServer server;
    Typist keys{user};
    QString number;  // of the estimate, and so of the order and the invoice
};

// Each step uses what the one before it stored, so the order is fixed. The steps that contain an
// ASSERT are wrapped, because a fatal failure would otherwise end only the helper.
TEST_F(FirstSale, ANewcomerGetsFromAnEmptyMachineToAMailedInvoiceWithoutAMouse) {
    CreateCompany();
    SetUpBranchAndTax();
    ASSERT_NO_FATAL_FAILURE(AddItemWithShades());
    AdjustStockIn();
    AddCustomer();
    ASSERT_NO_FATAL_FAILURE(WriteAndConvertEstimate());
    ASSERT_NO_FATAL_FAILURE(ChangeAndFinaliseOrder());
    ASSERT_NO_FATAL_FAILURE(PutLogoOnInvoice());
    SetUpMail();
    ASSERT_NO_FATAL_FAILURE(SaveAndMailInvoice());

    Company& company = OpenCompany();
    const Records shade = company.Find(Shades, {1, "A1"});
    // The 12 reserved have left with the invoice: on hold falls to 0 while the free stock stays at
    // 88. The customer owes the invoice total of 660.
    EXPECT_EQ(shade.Get(Shades.InStock), 88);
    EXPECT_EQ(shade.Get(Shades.OnHold), 0);
    EXPECT_EQ(company.Lookup(DebtorFin.Out00, {1}), 660);
    EXPECT_THAT(CheckBooks(company), testing::IsEmpty());
}

}  // namespace
}  // namespace testing_support
