// A month of business, entered through the menus and windows of the whole program.

#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/stock/locations.h"
#include "program_fixture.h"
#include "tests/support/office/document_entry.h"
#include "tests/support/paper/printout.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;
using testing::HasSubstr;

// Slate costs $20 and sells at $50, before 10 per cent tax. The shelves start empty.
class AMonth : public ProgramTest {
protected:
    // The body runs after the members below have their first values, so the customer and supplier
    // exist already, while the slate is added once the warehouse is in use.
    AMonth() {
        company.ChangeSettings(System, {{System.UseWarehouse, true}, {System.AutoOpenInvoice, 2}});
        slate = AddItem(company, {.description = "Slate", .shades = {{"A1", 0}}});
    }

    // Sets the clock to ten in the morning of a day in 2024, in March unless told otherwise. The
    // days end up in the ledger rows, so each step is dated before it runs.
    void On(int day, int month = 3) { clock.Set({Date(2024, month, day), Time(10, 0)}); }

    // It is kept in the location A2.
    void EnterSlate(const QString& qty) {
        // Shared by the purchase order and the customer's order. F3 in the location cell opens a
        // list to pick from, and the quantity is typed after the pick.
        StartItem(user, "Slate").GoToCell(kLines, "WH Location").Press(Qt::Key_F3);
        ChangeLine(Pick(user, "A2"), "Qty", qty);
    }

    // The total is 100 at $20, $2,000, plus 10 per cent tax.
    void OrderFromTheSupplier() {
        user.Menu("Suppliers/Purchase Orders").Fill("eCreditorId", "Terra");
        EnterSlate("100");
        EXPECT_EQ(user.Text("eTranTotal"), "$2,200.00");
        user.Click("Save").Click("Close");
    }

    // Sixty of the hundred arrive, so 40 go to the back order. The date is typed day first. The
    // supplier is then owed 60 x $20 plus tax, $1,320, which the test looks up.
    void ReceiveSixtyMetres() {
        user.Menu("Suppliers/Finalise Purchase Orders").Fill("eJobNo", "T-77").Fill("eFinalisedDate", "5/3/2024");
        user.TypeCell("gFinalise", "Qty Supplied", "60").Click("Finalise");
        user.Answer("Create the back order and finalise the original purchase order ?", Yes);
        EXPECT_EQ(user.Cell("gFinalise", "Qty Ordered"), "40.00");
        user.Click("Close");
    }

    // The order comes to 40 x $50 plus tax, $2,200, and the deposit of $500 leaves $1,700. The
    // window stays open, because Invoice carries on from it.
    void TakeAnOrderWithADeposit() {
        user.Menu("Customers/Orders").Fill("Customer", "Acme");
        EnterSlate("40");
        // The invoice's key is built before there is an invoice: finalising keeps the order's
        // number and changes the kind.
        invoice = {user.Text("eTranNo").toInt(), TranKind::Invoice};
        user.Command("Customer Receipt").Fill("Amount", "500").Fill("Receipt Type", "Cash").Click("Print");
        user.Dismiss("Receipt Number : 1");
        EXPECT_EQ(user.Text("lOut"), "$1,700.00");
    }

    void Invoice() {
        user.Click("Finalise").Answer("Finalise this order to an invoice ?", Yes);
        EXPECT_EQ(user.Title(), "Customer Invoices");
        EXPECT_EQ(user.Text("lOut"), "$1,700.00");
    }

    // The $1,200 goes to the invoice with $1,700 open and leaves $500 owing on it. This is receipt
    // number 2, as the deposit took number 1.
    void ReceiveAndAllocate() {
        user.Menu("Customers/Customer Receipt").Click("New");
        user.Fill("eDebtorId", "Acme").Fill("Amount", "1200").Fill("Receipt Type", "Cash");
        user.Click("Allocate").DoubleClickRow("gOpen", "$1,700.00").Click("OK");
        user.Click("Finalise").Answer("Finalise receipt number 2 ?", Yes);
        EXPECT_THAT(user.Cells("gList", "Payment"), ElementsAre("$1,200.00", "$500.00")) << "the newest first";
        user.Click("Close");
    }

    // Ten metres come back at $50 plus tax, $550. Of that, $400 is set against the invoice, whose
    // balance falls from $500 to $100, and $150 of the credit is left for RefundTheRest.
    void TakeBackTenMetres() {
        user.Menu("Customers/Customer Enquirys/Customer Invoices").Command("Create Credit From Invoice");
        user.Click("All").Click("OK");
        EXPECT_EQ(user.Title(), "Customer Credits");
        ChangeLine(user, "Qty", "10").Click("Allocate").Press(Qt::Key_Return).TypeCell("gAlloc", "Amount", "400");
        user.Click("OK").Click("Finalise").Answer("Finalise credit number 1 ?", Yes).Click("Close");
    }

    // The amount is offered by the window, not typed: $550 less the $400 allocated. Paying it out
    // takes the next receipt number, 3.
    void RefundTheRest() {
        user.Menu("Customers/Customer Enquirys/Finalised Credits").Command("Issue Cheque Refund");
        EXPECT_EQ(user.Text("Amount"), "$150.00");
        user.Fill("Payment Type", "Cash").Click("OK").Dismiss("Receipt Number : 3");
        EXPECT_EQ(user.Text("lOut"), "$0.00");
    }

    // The three questions must come in this order, and ageing goes ahead only after a yes to each.
    void AgeTheLedger() {
        user.Menu("System/Month End/Age System - Customers").Click("Start");
        for (const char* question :
             {"Have you printed the monthly statements ?", "Have you done a backup ?", "Age the customer system now ?"})
            user.Answer(question, Yes);
    }

    // Reads the shade from the company's data, not from a window, so it checks what was stored.
    QString Slate() {
        const Records shade = company.Find(Shades, {slate, "A1"});
        return QString("%1 free, %2 held, %3 on order")
            .arg(shade.Get(Shades.InStock))
            .arg(shade.Get(Shades.OnHold))
            .arg(shade.Get(Shades.OnOrder));
    }

    // Each row as "day type amount balance".
    QStringList Ledger() {
        // Walks the customer's rows in the order of the index, the order in which the test lists
        // them.
        QStringList rows;
        for (const Records& row : company.Range(DebtorLedger.iDebtor, {acme})) {
            rows << QString("%1 %2 %3 %4")
                        .arg(row.Get(DebtorLedger.LDate).Day())
                        .arg(row.Get(DebtorLedger.Type))
                        .arg(row.Get(DebtorLedger.Amount))
                        .arg(row.Get(DebtorLedger.Balance));
        }
        return rows;
    }

    FakePrinters printers;
    const int acme = AddCustomer(company, "Acme");
    const int terra = AddSupplier(company, "Terra Imports");
    int slate = 0;
    TranKey invoice;
};

// Each step needs the one before it: the goods must arrive before they are held, and the invoice
// must exist before money or a credit is set against it. Stock and balances are checked in
// between, so a failure shows near its cause.
TEST_F(AMonth, GoodsAreBoughtSoldPaidForAndTakenBackAndTheLedgerIsAged) {
    On(1);
    StartAndLogOn().Menu("System/Print Control").Click("OK");  // from now on, what is finalised is printed
    OrderFromTheSupplier();
    EXPECT_EQ(Slate(), "0 free, 0 held, 100 on order");

    On(5);
    ReceiveSixtyMetres();
    EXPECT_EQ(Slate(), "60 free, 0 held, 40 on order");
    EXPECT_EQ(company.Lookup(CreditorFin.Out00, {terra}), 1320);

    On(8);
    TakeAnOrderWithADeposit();
    // Of the 60 received, 40 are now held for the order and 20 stay free. The 40 still on order
    // are untouched.
    EXPECT_EQ(Slate(), "20 free, 40 held, 40 on order");

    On(11);
    Invoice();
    On(18);
    ReceiveAndAllocate();
    EXPECT_EQ(LeftOwing(company, invoice), 500);

    On(20);
    TakeBackTenMetres();
    // The last job must be the credit, so this is read before the refund is made.
    EXPECT_THAT(printers.jobs.back().Text(), HasSubstr("Credit Total : $550.00"));
    On(22);
    RefundTheRest();
    EXPECT_TRUE(BooksAreInOrder());

    On(1, 4);
    AgeTheLedger();
    EXPECT_EQ(user.Message(), "");
    // The 20 free metres and the 10 taken back make 30. The 40 held went out with the invoice.
    EXPECT_EQ(Slate(), "30 free, 0 held, 40 on order");
    EXPECT_EQ(GetShadeLocationQty(company, {slate, "A1"}, basics.otherLocation), 30);
    // The last figure is the running balance: -500, then +2200 gives 1700, -1200 gives 500, -550
    // gives -50, and the refund of +150 gives 100. Ageing adds an opening row of 0 that carries
    // the 100 into April.
    EXPECT_THAT(Ledger(), ElementsAre("8 Payment -500 -500", "11 Sales 2200 1700", "18 Payment -1200 500",
                                      "20 Credit -550 -50", "22 Payment 150 100", "1 Month Opening 0 100"));
    EXPECT_EQ(LeftOwing(company, invoice), 100);
    // Ageing moved the $100 from the current column to the 30-day one. It is the same $100 still
    // owing on the invoice.
    EXPECT_EQ(company.Lookup(DebtorFin.Out00, {acme}), 0);
    EXPECT_EQ(company.Lookup(DebtorFin.Out30, {acme}), 100);
    EXPECT_TRUE(BooksAreInOrder());
}

}  // namespace
}  // namespace kovra
