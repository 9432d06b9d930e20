/*
 * Checks the printing of invoices and orders in batches, and the print of a deleted order, by the
 * jobs that reach the recorded printers. The batch window lists the documents of the chosen
 * customer, type and dates; ticking and printing them then sets the printed mark in the ledger.
 * Tests empty the job list just before the print they count.
 */
#include "devtools/sample/documents.h"
#include "devtools/sample/masters.h"
#include "kovra/common/printing/prints.h"
#include "kovra/posting/documents/document_changes.h"
#include "kovra/reports/batch/invoice_batch.h"
#include "kovra/schema/document_tables.h"
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

class BatchPrint : public ReportTest {
protected:
    // The windows have to be in the registry before a test opens one of them by name.
    BatchPrint() {
        RegisterPrintWindows(registry);
        RegisterBatchPrintWindow(registry);
    }

    const int slate = AddItem(company, {.description = "Slate"});
    const int acme = AddCustomer(company, "ACME FLOORS");
    const int other = AddCustomer(company, "BRIGHT TILES");
};

TEST_F(BatchPrint, TheTickedInvoicesOfTheCustomerPrintOnceEachAndAreMarked) {
    const TranKey first = AddInvoice(company, acme, {{slate, 2}});
    const TranKey second = AddInvoice(company, acme, {{slate, 3}});
    const TranKey third = AddInvoice(company, acme, {{slate, 4}});
    AddInvoice(company, other, {{slate, 1}});
    AddOrder(company, acme, {{slate, 5}});
    // One invoice is already marked as printed, which shows that the mark does not keep it off the
    // list.
    UpdateTranPrinted(company, second, Tran.InvPrinted);

    Run("frInvoiceBatch");
    EXPECT_EQ(user.Title(), "Batch Invoice Print");
    // The window proposes the whole month of the clock's date, 15 March 2024.
    EXPECT_EQ(user.Text("eFrom"), "01/03/2024");
    EXPECT_EQ(user.Text("eTo"), "31/03/2024");
    user.Fill("eDebtorId", "ACME FLOORS");
    const QStringList items = user.Items("lbInv");
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0].startsWith(QString::number(first.no) + "\t15/03/2024\t0\t")) << items[0].toStdString();
    EXPECT_TRUE(items[0].endsWith("\tInv"));

    printers.jobs.clear();
    user.Click("bAll").Screenshot("batch-print").Press(Qt::Key_F5);
    ASSERT_EQ(printers.jobs.size(), 3u);
    for (const TranKey& invoice : {first, second, third})
        EXPECT_TRUE(company.Lookup(Tran.InvPrinted, {invoice.no, invoice.type}));
    EXPECT_EQ(printers.jobs[0].Text().find("REPRINT"), std::string::npos);

    user.Choose("rgType", "Orders");
    ASSERT_EQ(user.Items("lbInv").size(), 1);
    EXPECT_TRUE(user.Items("lbInv")[0].endsWith("\tOrder"));
    // Tab leaves the field and so applies the new date. The range now ends on 1 February, before
    // its start on 1 March, and the list is empty.
    user.Type("eTo", "01/02/2024").Press(Qt::Key_Tab);
    EXPECT_TRUE(user.Items("lbInv").isEmpty());
    user.Click("bClose");
}

TEST_F(BatchPrint, ADeletedOrderPrintsWithWhoDeletedItAndWhy) {
    const TranKey order = AddOrder(company, acme, {{slate, 5}});
    DeleteDocument(company, order, TranKind::DeletedOrder, {{Tran.DeliveryAddress, "Changed their mind"}});
    printers.jobs.clear();
    // Deleting changes the type of the document but not its number, so the key is rebuilt with the
    // new type. The reason was passed in as the delivery address.
    Ask(Windows::DeletedOrderPrint, TranKey{order.no, TranKind::DeletedOrder});
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].copies, 1);
    const std::string text = printers.jobs[0].Text();
    for (const char* seen : {"DELETED ORDER", "ORDER NO :", "Reason For Deletion", "Changed their mind", "Slate"})
        EXPECT_NE(text.find(seen), std::string::npos) << seen << " in " << text;
}

}  // namespace
}  // namespace kovra
