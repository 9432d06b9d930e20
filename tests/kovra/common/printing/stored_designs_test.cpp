/*
 * Stores report designs as FReports rows, then prints or loads them to see which design is used. A
 * document print picks up its stored design by itself, while a list report takes the one the user
 * chooses. Folders and designs share the table, so the row counts cover both.
 */
#include "kovra/common/printing/stored_designs.h"

#include "platform/report/builders/look.h"
#include "platform/report/design/stored_form.h"
#include "printing_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

// The smallest design that prints: one page with one title band. Expressions in square brackets
// within the text are worked out at print time.
report::Design Saying(const QString& text) {
    const report::Band title{
        .kind = report::BandKind::Title, .height = 10, .items = {report::look::Text({0, 0, 150, 8}, text)}};
    return {.pages = {{.bands = {title}}}};
}

class StoredDesignsTest : public PrintingTest {
protected:
    int Rows() { return company.All(FReports).Count(); }
    // Leaves the save window open, so that each test can type a name or pick an entry before it
    // clicks bSave.
    Robot& Save(const QString& reportName, const QString& text, int folder = 0) {
        return user.Do([=, this] { SaveListDesign(company, reportName, Saying(text), folder); });
    }

    const TranKey invoice = AddInvoice(company, acme, {{slate, 2}});
};

TEST_F(StoredDesignsTest, WhatTheDesignerSavesIsPrintedFromThenOn) {
    Run("frInvoice").Click("bDesign").Screenshot("invoice-designer").Command("Text").Type("text", "Thank you");
    user.Click("bSave").Click("Close").Click("Close");
    // The designer starts from the built-in invoice, so the total is still there beside the added
    // text.
    EXPECT_THAT(Printed(Prints::Invoice, invoice), Shows("Thank you", "Invoice Total : $110.00"));

    // Saving under the same print name again replaces the design instead of adding a row.
    SaveReportDesignX(company, "Invoice Print", Saying("[RecipientType] owes [eAmtOwing|Money]"));
    EXPECT_EQ(Rows(), 2);  // the folder and one design
    EXPECT_THAT(Printed(Prints::Invoice, invoice), Shows("D owes $110.00"));
}

TEST_F(StoredDesignsTest, NeitherACustomReportNorADamagedDesignReplacesTheInvoice) {
    // The design has the invoice's name but lies in a folder of the user's own, and so is not
    // taken for printing.
    const int folder = company.Insert(FReports, {{FReports.Name, "Mine"}}).Get(FReports.RepID);
    Save("Invoice Print", "Custom", folder).Click("bSave");
    EXPECT_THAT(Printed(Prints::Invoice, invoice), Shows("TAX INVOICE"));

    SaveReportDesignX(company, "Invoice Print", Saying("Ours"));
    EXPECT_THAT(Printed(Prints::Invoice, invoice), Shows("Ours"));
    // Two folders, each with one design.
    EXPECT_EQ(Rows(), 4);
    // The newest row is the design just saved. Bytes that cannot be read as a design make the
    // print fall back to the built-in one.
    company.Last(FReports, {}).Update({{FReports.Report, QByteArray("{ damaged")}});
    EXPECT_THAT(Printed(Prints::Invoice, invoice), Shows("TAX INVOICE"));
}

TEST_F(StoredDesignsTest, AListReportHasAnyNumberToChooseFrom) {
    report::Report list("Stock List", Saying("Built in"));
    const auto text = [&] { return Printout(list.Prepare()).Text(); };
    user.Do([&] { CheckAndLoadModifiedReportX(company, list); })
        .Dismiss("There are no modified reports for this print.");

    Save("Stock List", "First").Keys("Wide").Click("bSave");
    Save("Other List", "Other").Keys("Wide").Click("bSave");
    Save("Stock List", "Second").Keys("Short").Screenshot("save-design").Click("bSave");
    // Picking a listed design before saving overwrites it, so four saves leave three designs and
    // their folder.
    Save("Stock List", "Third").Choose("lbReports", user.Items("lbReports").front()).Click("bSave");
    EXPECT_EQ(Rows(), 4);

    const auto load = [&] { LoadModifiedReportX(company, list, ReportKind::List); };
    user.Do(load).Screenshot("load-design").Click("Original");
    EXPECT_THAT(text(), Shows("Built in"));
    user.Do(load).Press(Qt::Key_Return);
    EXPECT_THAT(text(), Shows("Third"));
    // Other List's design is not offered here: one step down from Third is Second.
    user.Do(load).Press(Qt::Key_Down).Click("bOpen");
    EXPECT_THAT(text(), Shows("Second"));
}

}  // namespace
}  // namespace kovra
