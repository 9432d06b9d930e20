/*
 * Sets up a small company of items, customers, suppliers and documents, works the list report
 * windows through a robot user and checks the printed text. Run opens a window, the robot fills
 * its boxes by name, and Printed gives the text that Shows and Lacks search. A window stays open
 * between checks and keeps its settings, so the steps inside a test build on one another and
 * cannot be reordered freely. Many expected amounts are read back from the stored documents
 * instead of being typed in.
 */
#include "kovra/procs/accounts/allocations.h"
#include "platform/core/format.h"
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

// Writes an amount as the reports do, so 1234.5 becomes $1,234.50. The dollar sign goes in front
// of whatever the format gives, while the reports print a negative as -$50.00, so callers pass a
// positive amount and add the minus themselves.
std::string Money(double amount) {
    return "$" + FormatFloat("#,##0.00", amount).toStdString();
}

std::string Number(const TranKey& document) {
    return std::to_string(document.no);
}

// Acme and Brown trade; Clark has paid 45 for nothing yet.
class ListReports : public ReportTest {
protected:
    double Total(const TranKey& document) { return company.Lookup(Tran.TranTotal, document); }
    void Change(const TranKey& document, const Changes& changes) { company.Find(Tran, document).Update(changes); }
    void ChangeLines(const TranKey& document, const Changes& changes) {
        for (Records& line : company.Range(TranDetail, document))
            line.Update(changes);
    }
    int CodeOf(const char* kind, const QString& name) { return AddListCode(company, kind, name); }

    const int slate = AddItem(company, {.description = "Slate", .retail = 50});
    const int grout = AddItem(company, {.description = "Grout", .retail = 10, .unit = QtyUnit::Pieces});
    const int acme = AddCustomer(company, "Acme");
    // Type L is what the Layby choice picks out, so Brown is the one customer left when a test
    // chooses it.
    const int brown = AddCustomer(company, "Brown", {{Debtors.AccountType, "L"}});
    const int clark = AddCustomer(company, "Clark");
};

// While open kinds are included the list goes by the document date; with only finalised kinds left
// it goes by the finalising date. The invoice is dated 20 February and finalised on 15 March, so
// over March it is missing at first and appears once estimates and orders are unticked.
TEST_F(ListReports, SalesOfFinalisedKindsAreDatedByWhenTheyWereFinalisedAndCreditsCountAgainstThem) {
    const TranKey invoice = AddInvoice(company, acme, {{slate, 2}}, {{Tran.TranDate, Date(2024, 2, 20)}});
    Change(invoice, {{Tran.TranDate, Date(2024, 2, 20)}});
    const TranKey order = AddOrder(company, brown, {{slate, 1}});
    const TranKey credit = Finalise(company, AddCredit(company, acme, {{slate, 1}}));

    Run("frDSalesList").Fill("eFrom", "1/3/2024").Fill("eTo", "31/3/2024");
    EXPECT_THAT(Printed(), AllOf(Shows("Brown ORD"), Lacks("Acme")));
    user.Check("cbEstimates", false).Check("cbOrders", false);
    EXPECT_THAT(Printed(), AllOf(Shows("20/02/2024 15/03/2024 " + Number(invoice) + " Acme INV"), Lacks("Brown")));
    user.Check("cbInvoices", false);
    ExpectRefusal("Please choose what to include.");
    EXPECT_EQ(user.Focused(), "cbEstimates");

    user.Check("cbFinalisedCredits");
    const std::string credited = Money(Total(credit));
    EXPECT_THAT(Printed(), Shows("Acme FC", "Totals", "-" + credited));
    // The leading space matters: a credit of $55.00 must print as -$55.00, which contains $55.00
    // but not a space followed by it.
    EXPECT_THAT(Printed(), Lacks(" " + credited));

    // Empty dates lift the limit to March, and cbExclude turns the named customer from the one
    // listed into the one left out. Brown's order is then the only row, so the amount after Totals
    // is that order's tax.
    user.Check("cbFinalisedCredits", false).Check("cbOrders").Check("cbInvoices").Fill("eFrom", "").Fill("eTo", "");
    user.Fill("eDebtorId", "Acme").Check("cbExclude");
    EXPECT_THAT(Printed(),
                AllOf(Shows("Brown ORD", "Totals " + Money(company.Lookup(Tran.TaxTotal, order))), Lacks("Acme INV")));
}

// An eleventh of 110.00 is 10.00. Tax of 9.95 or 10.05 is 0.05 away and is flagged; 9.96 is only
// 0.04 away and is not. The limit itself therefore counts as a problem, on both sides.
TEST_F(ListReports, TaxFiveCentsOrMoreAwayFromAnEleventhIsFlagged) {
    for (const double tax : {10.0, 9.95, 9.96, 10.05})
        Change(AddInvoice(company, acme, {{slate, 1}}), {{Tran.TranTotal, 110.0}, {Tran.TaxTotal, tax}});
    RunDesigned("frDSalesList", "Customer Sales Report", "Sales", "[TaxTotal|#0.00]=[GstProblem]");
    EXPECT_THAT(Printed(), Shows("10.00=False", "9.95=True", "9.96=False", "10.05=True"));
}

// The first order has three lines and names slate twice. A report that worked by line would repeat
// its heading and add its total three times, so the headings and the grand total are both checked
// under each sort order.
TEST_F(ListReports, EachDocumentIsPrintedAndCountedOnceWhateverTheOrder) {
    const TranKey first = AddOrder(company, acme, {{slate, 1}, {grout, 2}, {slate, 3}});
    const TranKey second = AddOrder(company, brown, {{grout, 1}});
    const TranKey third = AddOrder(company, acme, {{grout, 4}, {slate, 2}});
    const std::string total = "Total Value : " + Money(Total(first) + Total(second) + Total(third));
    // The closing space keeps Order No : 1 from matching the start of Order No : 12.
    const auto heading = [](const TranKey& order) { return "Order No : " + Number(order) + " "; };

    Run("frOutstandOrders");
    EXPECT_EQ(user.Text("eFrom"), "01/03/2024");
    EXPECT_EQ(user.Text("eTo"), "31/03/2024");
    for (const char* order : {"Customer", "Order No", "Staff", "Date"}) {
        SCOPED_TRACE(order);
        user.Choose("rgOrderBy", order);
        const QString text = QString::fromStdString(Printed());
        for (const TranKey& document : {first, second, third})
            EXPECT_EQ(text.count(QString::fromStdString(heading(document))), 1);
        EXPECT_THAT(text.toStdString(), AllOf(Shows("Ord Value : " + Money(Total(third)), total), Lacks("Grout")));
    }
    user.Check("cbDetailed");
    EXPECT_THAT(Printed(), AllOf(Shows("Grout", "Order Value : " + Money(Total(first)), total), Lacks("Ord Value")));

    // After finalising, the order is still listed under its own number, but its value is looked up
    // with that number and the kind LIN.
    Finalise(company, first);
    Run("frOrdersList");
    EXPECT_THAT(Printed(), Shows(heading(first) + "Customer : Acme", "Ord Value : " + Money(Total({first.no, "LIN"}))));
    const TranKey estimate = AddEstimate(company, brown, {{slate, 1}});
    Run("frEstimateList").Check("cbDetailed");
    EXPECT_THAT(Printed(), Shows("Est No : " + Number(estimate), "Estimate Value : " + Money(Total(estimate))));
}

TEST_F(ListReports, OpenPurchaseOrdersAreListedOnceEachAndStockFinalisedOnesOnRequest) {
    const int supplier = AddSupplier(company, "Zeta Tiles");
    const TranKey open = AddPurchaseOrder(company, supplier, {{grout, 4}, {slate, 2}});
    const TranKey received = AddPurchaseOrder(company, supplier, {{slate, 5}});
    // The allocation number is what makes the report treat this order as stock finalised; it is
    // set directly, without receiving any goods.
    Change(received, {{Tran.AllocNo, 1}});
    const auto heading = [](const TranKey& order) { return "P.O. No : " + Number(order) + " Supplier : Zeta Tiles"; };

    Run("frOutstandPurch");
    EXPECT_EQ(user.Text("eFrom"), "01/03/2024");
    EXPECT_THAT(Printed(), AllOf(Shows(heading(open), heading(received), "Ord Value : " + Money(Total(open)),
                                       "Total Value : " + Money(Total(open) + Total(received))),
                                 Lacks("Grout")));
    user.Check("cbIncStockFin", false).Check("cbDetailed");
    EXPECT_THAT(Printed(), AllOf(Shows(heading(open), "Grout", "Purchase Value : " + Money(Total(open)),
                                       "Total Value : " + Money(Total(open))),
                                 Lacks(heading(received), "Ord Value")));
}

// Cash comes to 30.00 less the 50.00 refund, so -$20.00; the cheque adds 45.00 and the report ends
// at $25.00. Clark has no invoice to pay, so a report that reached receipts through what they pay
// would miss that one.
TEST_F(ListReports, ReceiptsThatPayNothingYetAreCountedAndRefundsListedOnTheirOwn) {
    const TranKey invoice = AddInvoice(company, acme, {{slate, 2}});
    ReceivePayment(company, acme, 30);
    ReceivePayment(company, clark, 45, {{Tran.ReceiptTypeId, CodeOf(CodeKind::PaymentType, "Cheque")}});
    AddReceipt(company, brown, -50);

    Run("frDPaymentList");
    EXPECT_THAT(Printed(), AllOf(Shows("Cash Total $0.00 -$20.00", "Payment Type : Cheque", "Clark",
                                       "Cheque Total $0.00 $45.00", "Report Total $0.00 $25.00"),
                                 Lacks("Amount :")));
    user.Check("cbDetailed");
    EXPECT_THAT(Printed(), Shows("Invoice : " + Number(invoice) + " Amount : $30.00", "Report Total $0.00 $25.00"));
    user.Choose("eAcctType", "Layby");
    EXPECT_THAT(Printed(), AllOf(Shows("Brown", "Report Total $0.00 -$50.00"), Lacks("Acme", "Clark")));

    Run("frDRefundList");
    EXPECT_THAT(Printed(), AllOf(Shows("Brown", "Report Total $0.00 -$50.00"), Lacks("Acme", "Clark")));
    EXPECT_EQ(user.Text("eFrom"), "01/01/1900");
    EXPECT_EQ(user.Text("eTo"), "15/03/2024");
}

// Deposits of 200 and 300 are taken off the value of both orders together. The order without
// deposits must still be listed, or the outstanding total would come out too low.
TEST_F(ListReports, AnOrderShowsItsDepositsAndWhatIsStillOutstanding) {
    const TranKey paid = AddOrder(company, acme, {{slate, 20}});
    TakeDeposit(company, paid, 200);
    TakeDeposit(company, paid, 300);
    const TranKey unpaid = AddOrder(company, brown, {{slate, 2}});
    const double orders = Total(paid) + Total(unpaid);

    Run("frDOrderDep").Fill("eFrom", "1/3/2024");
    EXPECT_THAT(Printed(),
                Shows("1/03/2024 to Today", "$200.00", "$300.00", "$500.00", "Brown", "Total Receipts : $500.00",
                      "Total Orders : " + Money(orders), "Total Outstanding : " + Money(orders - 500)));
    user.Fill("eDebtorId", "Brown");
    EXPECT_THAT(Printed(),
                AllOf(Shows("Total Receipts : $0.00", "Total Outstanding : " + Money(Total(unpaid))), Lacks("Acme")));
}

// Zeta is added before Alpha, so supplier order puts it first where an alphabetical list would
// not. Nil has 20.00 in Forward and -20.00 in Out00: both columns are filled, but the sum is zero,
// and it is the sum that leaves a supplier out.
TEST_F(ListReports, SupplierBalancesRunInSupplierOrderWithoutThoseThatOweNothing) {
    const int zeta = AddSupplier(company, "Zeta Tiles");
    const int alpha = AddSupplier(company, "Alpha Stone");
    const int nil = AddSupplier(company, "Nil Imports");
    company.Find(CreditorFin, {zeta}).Update({{CreditorFin.Out30, 50.0}});
    company.Find(CreditorFin, {alpha}).Update({{CreditorFin.Out00, 12.5}, {CreditorFin.Forward, 4.0}});
    company.Find(CreditorFin, {nil}).Update({{CreditorFin.Forward, 20.0}, {CreditorFin.Out00, -20.0}});

    Run("frCredFin");
    const QString text = QString::fromStdString(Printed());
    EXPECT_LT(text.indexOf("Zeta Tiles"), text.indexOf("Alpha Stone"));
    EXPECT_THAT(text.toStdString(),
                AllOf(Shows("Report Totals $4.00 $12.50 $50.00 $0.00 $0.00 $66.50"), Lacks("Nil Imports")));
    user.Check("cbZero");
    EXPECT_THAT(Printed(), Shows("Nil Imports", "$66.50"));

    Run("frCreditors");
    EXPECT_THAT(Printed(), Shows("Alpha Stone", "Nil Imports", "Zeta Tiles"));
}

TEST_F(ListReports, PurchasesAreChosenByTheDateTheChoiceNames) {
    const int supplier = AddSupplier(company, "Zeta Tiles");
    // The order is made in March and required on 20 April, so a range of April finds it by one
    // date and misses it by the other. It is still open, so it has no finalising date to match.
    const TranKey order = AddPurchaseOrder(company, supplier, {{slate, 10}}, {{Tran.RequiredDate, Date(2024, 4, 20)}});
    const std::string listed = Number(order) + " Zeta Tiles C";

    Run("frCPurchList").Fill("eFrom", "1/4/2024").Fill("eTo", "30/4/2024");
    EXPECT_THAT(Printed(), Lacks(listed));
    user.Choose("rgDateRange", "Exprected Date");
    EXPECT_THAT(Printed(), Shows(listed));
    user.Choose("rgDateRange", "Finalised Date");
    EXPECT_THAT(Printed(), Lacks(listed));
    user.Check("cbPurchases", false).Check("cbFinPurchases", false);
    ExpectRefusal("Please choose what to include.");
}

TEST_F(ListReports, AdjustmentsAreCountedAndTotalledByCode) {
    const int breakage = CodeOf(CodeKind::Adjustment, "Breakage");
    const int rounding = CodeOf(CodeKind::Adjustment, "Rounding");
    // An adjustment keeps its code in StaffId. Breakage gets 25 + 10 = 35.00 from two customers
    // and Rounding 4.00 from one, so the report ends with 3 adjustments and $39.00.
    for (const auto& [customer, amount, code] :
         {std::tuple{acme, 25.0, breakage}, {brown, 10.0, breakage}, {acme, 4.0, rounding}})
        Finalise(company, AddAdjustment(company, customer, amount, {{Tran.StaffId, code}}));
    // This one carries the Breakage code, so if open adjustments counted, that group would show 3
    // and $134.00.
    AddAdjustment(company, clark, 99, {{Tran.StaffId, breakage}});  // still open

    Run("frDAdjustments");
    EXPECT_THAT(Printed(), AllOf(Shows("Adjustment Code : Breakage", "No. of Adjustments : 2 Total : $35.00",
                                       "Adjustment Code : Rounding", "No. of Adjustments : 3 Total : $39.00"),
                                 Lacks("Clark")));
    user.Choose("eAcctType", "Layby");
    EXPECT_THAT(Printed(), AllOf(Shows("No. of Adjustments : 1 Total : $10.00"), Lacks("Acme", "Rounding")));
    // The account type goes back to all customers first; with Layby still chosen, Acme's rounding
    // adjustment would stay hidden.
    user.Choose("eAcctType", "All Customers").Fill("eAdjCode", "Rounding");
    EXPECT_THAT(Printed(), AllOf(Shows("No. of Adjustments : 1 Total : $4.00"), Lacks("Brown")));

    Run("frCAdjustments");
    EXPECT_THAT(Printed(), Shows("Report Totals No. of Adjustments : 0 Total : $0.00"));
}

TEST_F(ListReports, TransactionTotalsPriceEachLineInTheItemsOwnUnit) {
    // 2 boxes of 1.5 square metres at 10.00 a metre, and 2.5 pieces of grout at 4.00.
    const TranKey invoice = AddInvoice(company, acme, {{slate, 2}});
    // QtySupp holds the 2 boxes and DefQtySupp the same goods as 3 metres. Sales and cost go by
    // the second, 3 x 10.00 = 30.00 and 3 x 6.00 = 18.00, where the boxes would give 20.00 and
    // 12.00.
    ChangeLines(invoice, {{TranDetail.Unit, "B"},
                          {TranDetail.QtySupp, 2.0},
                          {TranDetail.DefQtySupp, 3.0},
                          {TranDetail.Price, 10.0},
                          {TranDetail.CostPriceEx, 6.0}});
    const TranKey sundries = AddInvoice(company, brown, {{grout, 1}});
    // The amount uses the exact 2.5 pieces, 10.00 in all, but the piece column prints whole
    // numbers and shows 3.
    ChangeLines(sundries, {{TranDetail.QtySupp, 2.5}, {TranDetail.DefQtySupp, 2.5}, {TranDetail.Price, 4.0}});
    AddInvoice(company, clark, {{slate, 1}}, {{Tran.BranchId, AddBranch(company, "Westhaven")}});

    RunDesigned("frDTranTotals", "Customers Transaction Totals Report", "Customer Sales",
                "[Company];[Sales03|#0.00];[Cost03|#0.00];[Metres03];[Pce03];[Sales02|#0.00]");
    EXPECT_THAT(Printed(), Shows("Acme;30.00;18.00;3;0;0.00", "Brown;10.00;", ";0;3;0.00", "Clark"));
    EXPECT_EQ(user.Items("eFinYear").front(), "2023 / 2024");
    user.Fill("eBranch", "Westhaven");
    EXPECT_THAT(Printed(), AllOf(Shows("Clark"), Lacks("Acme", "Brown")));
    user.Fill("eBranch", "").Choose("eFinYear", "2022 / 2023");
    EXPECT_THAT(Printed(), Lacks("Acme", "Brown", "Clark"));
}

// No invoices are made here, so the figures can only come from the DebtorSales rows. August 2023
// and March 2024 both fall in the financial year 2023/2024 and add up to $200.00.
TEST_F(ListReports, MonthlySalesComeFromTheMonthTotals) {
    company.Insert(DebtorSales, {{DebtorSales.DebtorId, acme},
                                 {DebtorSales.Year, 2023},
                                 {DebtorSales.Month, 8},
                                 {DebtorSales.Sales, 120.0},
                                 {DebtorSales.Cost, 70.0}});
    company.Insert(DebtorSales, {{DebtorSales.DebtorId, acme},
                                 {DebtorSales.Year, 2024},
                                 {DebtorSales.Month, 3},
                                 {DebtorSales.Sales, 80.0},
                                 {DebtorSales.Cost, 50.0}});
    // March 2023 belongs to the financial year before, so choosing rows by the Year field alone
    // would let this 999.00 in.
    company.Insert(
        DebtorSales,
        {{DebtorSales.DebtorId, brown}, {DebtorSales.Year, 2023}, {DebtorSales.Month, 3}, {DebtorSales.Sales, 999.0}});

    Run("frDebSales");
    EXPECT_THAT(Printed(), AllOf(Shows("Financial Year 2023/2024", "Acme", "$120.00", "$80.00", "$200.00"),
                                 Lacks("Brown", "Clark", "$999.00")));
    user.Check("cbZero");
    EXPECT_THAT(Printed(), Shows("Brown", "Clark", "Totals"));
}

// Acme has 3 of one shade and 4.5 of another on two orders, which must come out as one row of
// 7.50. The text line has no item and adds nothing.
TEST_F(ListReports, OnHoldAddsUpEachCustomersOrdersOfAnItem) {
    AddShade(company, slate, {"B2", 40});
    AddOrder(company, acme, {{slate, 3, "A1"}, TextLine("Cutting", 20)});
    AddOrder(company, acme, {{slate, 4.5, "B2"}});
    AddOrder(company, brown, {{grout, 2}});

    Run("frDebHold");
    ExpectRefusal("Please choose at least one customer before running the report.");
    user.Choose("clDebtors", QString("Acme\t%1").arg(acme));
    EXPECT_THAT(Printed(),
                AllOf(Shows("Customer : " + std::to_string(acme) + " - Acme", "Slate 7.50", "Report Totals : 7.50"),
                      Lacks("Grout", "Cutting")));
    EXPECT_EQ(user.Text("lStatus"), "Data Build Completed.");

    // The fixture's three customers and these 18 make 21, one over the limit.
    for (int n = 0; n < 18; ++n)
        AddCustomer(company, QString("Extra %1").arg(n));
    user.Click("Close");
    Run("frDebHold").Click("bAll");
    ExpectRefusal("Please choose 20 debtors or less.");
    // After bAll, choosing Acme takes its tick away, which leaves 20 and lets the report run.
    // Brown's grout shows that the others are still ticked.
    user.Choose("clDebtors", QString("Acme\t%1").arg(acme));
    EXPECT_THAT(Printed(), Shows("Brown", "Grout"));
}

TEST_F(ListReports, PurchaseQuantitiesAreCountedInPiecesAndMetres) {
    const int supplier = AddSupplier(company, "Zeta Tiles");
    // The two grout lines add up to 10 pieces, while the slate is kept apart as 12.50 metres.
    AddPurchaseOrder(company, supplier, {{grout, 4}, {grout, 6}, {slate, 12.5}});

    Run("frPurchByUnit");
    ExpectRefusal("Please choose at least one supplier before running the report.");
    EXPECT_FALSE(user.Enabled("eFrom"));
    user.Choose("clbSuppliers", "Zeta Tiles").Screenshot("purchase-quantities");
    EXPECT_THAT(Printed(), Shows("Open Purchase Orders", "Supplier : Zeta Tiles", "10 12.50"));

    user.Choose("rgReportOn", "Finalised Purchase Orders");
    EXPECT_TRUE(user.Enabled("eFrom"));
    ExpectRefusal("Please choose a date range before running the report on finalised purchase orders.");
    user.Fill("eFrom", "1/3/2024").Fill("eTo", "31/3/2024");
    // Earlier jobs are cleared so that an empty list can only mean that this click printed
    // nothing. There is no finalised purchase order to report, and the window gives neither a
    // message nor a page.
    printers.jobs.clear();
    EXPECT_EQ(user.Click("bPrint").Message(), "");
    EXPECT_TRUE(printers.jobs.empty());
}

// Brown has both a street and a postal address, and the expected labels carry Box 12 but not 9
// High St, so the postal fields are the ones used. Acme and Clark have a name only and get labels
// of one line.
class CustomerLabels : public ListReports {
protected:
    CustomerLabels() {
        company.Find(Debtors, {brown})
            .Update({{Debtors.Address1, "9 High St"},
                     {Debtors.PostAdd1, "Box 12"},
                     {Debtors.PostTown, "Westhaven"},
                     {Debtors.PostPCode, "4021"}});
    }
    // An entry is the id, a tab and the name. Choosing one that is already ticked unticks it,
    // which is how the tests drop a customer again.
    Robot& Tick(const QString& name, int id) { return user.Choose("lbStock", QString("%1\t%2").arg(id).arg(name)); }
};

TEST_F(CustomerLabels, TheSheetIsReadFromTheDesignAndAChangedOneOffered) {
    Run("frDebLabels");
    for (const auto& [box, value] : {std::pair{"eWidth", "104.77"},
                                     {"eHeight", "36.80"},
                                     {"eAcross", "2"},
                                     {"eHGap", "0.00"},
                                     {"eVGap", "0.00"},
                                     {"eLGap", "0.00"},
                                     {"eTGap", "0.00"}})
        EXPECT_EQ(user.Text(box), value) << box;
    EXPECT_EQ(user.Screenshot("customer-labels-sheet").Focused(), "eWidth");
    EXPECT_FALSE(user.Enabled("bPrint"));
    user.Click("bNext");
    EXPECT_EQ(user.Title(), "Customer Labels");
    EXPECT_EQ(user.Focused(), "bFilter");

    // A changed size makes bNext ask for a name to save the design under. Sizes are stored in
    // whole units, which fit 1/96 inch: 99.1 mm is 374.55 units, rounded to 375, and that reads
    // back as 99.22 mm.
    user.Click("bBack").Fill("eWidth", "99.1").Click("bNext");
    EXPECT_EQ(user.Title(), "Save Report Definition");
    user.Keys("Narrow").Click("bSave");
    EXPECT_EQ(user.Title(), "Customer Labels");
    user.Click("Close");
    Run("frDebLabels").Click("bOpen");
    EXPECT_EQ(user.Text("eWidth"), "99.22");  // 375 whole units
}

TEST_F(CustomerLabels, SkippedLabelsStayBlankAndEachCustomerHasItsCopies) {
    Run("frDebLabels").Click("bNext");
    Tick("Acme", acme);
    Tick("Brown", brown);
    // Two copies for each of two customers fill four labels, with Acme's copies before Brown's.
    // Text is read across the sheet, so Acme's second copy and Brown's first share a line in the
    // expected text.
    user.Click("bNext").Fill("eSkip", "3").Fill("eCount", "2");
    // The fourth to seventh labels: the second of the second row, both of the third, the first of the fourth.
    EXPECT_EQ(Printed(), "Acme\nAcme Brown\nBox 12\nWesthaven\n4021\nBrown\nBox 12\nWesthaven\n4021\n\n");
    const Printout labels(printers.jobs.front().document);
    // With two labels across, the fourth is in the second column of the second row, so it lies one
    // label width from the left and one label height from the top, plus 0.3. The text may start up
    // to 10 further in.
    const QRectF first = labels.Find(1, "Acme");
    EXPECT_GT(first.left(), 0.3 + 104.77);
    EXPECT_LT(first.left(), 0.3 + 104.77 + 10);
    EXPECT_GT(first.top(), 0.3 + 36.8);
    EXPECT_LT(first.top(), 0.3 + 36.8 + 10);
    // The post code stands on the third line, at the right, with no town beside it.
    EXPECT_GT(labels.Find(1, "4021").top(), labels.Find(1, "Westhaven").bottom());
    EXPECT_GT(labels.Find(1, "4021").left(), labels.Find(1, "Westhaven").right());

    user.Click("bBack");
    // Ticks outlast going back a page, so this unticks Acme. The count of 2 stays as well, which
    // is why Brown is found twice.
    Tick("Acme", acme);
    user.Click("bNext").Fill("eSkip", "0");
    const QString two = QString::fromStdString(Printed());
    EXPECT_EQ(two.count("Brown"), 2);
    EXPECT_EQ(two.count("Acme"), 0);
    user.Click("bBack");
    // With Brown unticked too, nobody is left, and the outcome is an empty printout and not a
    // refusal.
    Tick("Brown", brown);
    user.Click("bNext");
    EXPECT_EQ(Printed(), "\n");

    user.Click("Close");
    Run("frDebLabels").Click("bNext");
    Tick("Clark", clark);
    user.Click("bNext");
    EXPECT_EQ(user.Text("eSkip"), "0");
    EXPECT_EQ(user.Text("eCount"), "1");
    EXPECT_EQ(Printed(), "Clark\n\n");
}

TEST_F(CustomerLabels, TheListIsNarrowedByTypedConditions) {
    Run("frDebLabels").Click("bNext").Screenshot("customer-labels-choose").Click("bFilter");
    EXPECT_FALSE(user.Screenshot("customer-labels-filter").Enabled("bNext"));
    // This keeps names with an r anywhere, in either case: Brown and Clark, but not Acme.
    user.Fill("eFilterCompany", "#R#").Click("bOK");
    EXPECT_THAT(user.Items("lbStock"),
                testing::ElementsAre(QString("%1\tBrown").arg(brown), QString("%1\tClark").arg(clark)));
    EXPECT_TRUE(user.Enabled("bNext"));
    EXPECT_TRUE(user.Enabled("bPrint"));
    EXPECT_EQ(user.Focused(), "bFilter");
    // Clark begins with C, yet nothing is listed: a table name typed into the box is not read as
    // part of the condition.
    user.Click("bFilter").Fill("eFilterCompany", "Debtors.C%").Click("bOK");
    EXPECT_TRUE(user.Items("lbStock").isEmpty());
    // bClear removes the company condition first; left in place, it would still keep the list
    // empty.
    user.Click("bFilter").Click("bClear").Choose("eFilterAcctType", "Layby").Click("bOK");
    EXPECT_THAT(user.Items("lbStock"), testing::ElementsAre(QString("%1\tBrown").arg(brown)));
    user.Click("bNext");
    EXPECT_TRUE(user.Enabled("bPrint"));
}

}  // namespace
}  // namespace kovra
