// What the built-in designs put on paper.

#include "printing_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;
using DesignsTest = PrintingTest;

// The number is joined straight onto the label, so the label must bring its own trailing space:
// "INVOICE NO : " with number 7 gives "INVOICE NO : 7".
std::string Numbered(const char* label, const TranKey& document) {
    return label + std::to_string(document.no);
}

// Builds on a plain text line and appends the kind to its extra fields, so whatever TextLine has
// put there stays.
NewLine SpecialLine(int kind, const QString& text, double price) {
    NewLine line = TextLine(text, price);
    line.more.emplace_back(TranDetail.ManCodeId, kind);
    return line;
}

// The slate line is 12.5 m² at $50.00, so $625.00 with $62.50 GST. Cutting adds $30.00, which
// makes the subtotal $655.00 and the GST $65.50. The sum of $720.50 less the $200.00 payment
// leaves $520.50, the figure printed as Invoice Total. A piece covers 0.25 m², so the slate is 50
// pieces, and the text line counts as one more: 51.00.
TEST_F(DesignsTest, AnInvoiceShowsItsLinesAndWhatIsLeftToPay) {
    const TranKey invoice = AddInvoice(
        company, acme, {{slate, 12.5}, TextLine("Cutting", 30)},
        {{Tran.OrderNo, "PO-77"}, {Tran.DeliveryAddress, "Rear gate\nRing first"}, {Tran.RequiredDate, Today() + 5}});
    ReceivePayment(company, acme, 200);
    EXPECT_THAT(
        Printed(Prints::Invoice, invoice),
        testing::AllOf(Shows("TAX INVOICE", Numbered("INVOICE NO : ", invoice), "12 Quarry Road, Richmond 3121",
                             "ABN : 11 222 333 444", "4 Mill Lane", "Pat Seller", "PO-77", "Ring first", "20/03/2024",
                             "12.50 $50.00 $62.50 $625.00", "Text Item Cutting", "Sub Total : $655.00",
                             "Payment : $200.00", "GST : $65.50", "Invoice Total : $520.50", "Pieces Total 51.00",
                             "Weight Total *250.00", "Page 1 of 1"),
                       Lacks("Job #", "REPRINT")));
}

// The long branch name and the description repeated five times make text wrap, so the layout has
// to cope with rows of unequal height. 32 lines of 1 m² at $50.00 give the $1,600.00 that may
// appear on the last sheet only.
TEST_F(DesignsTest, EverySheetHasTheHeadAndOnlyTheLastTheTotals) {
    company.ChangeSettings(Branch, {{Branch.Name, "Northern Suburbs Floor and Wall Centre"}});
    NewLines lines(32, {slate, 1});
    lines[3].more = {{TranDetail.Description, QString("A long description that must wrap. ").repeated(5)}};
    PrintDocument(company, Prints::Order, AddOrder(company, acme, lines), 1);
    const Printout paper(printers.jobs.back().document);
    // This has to be an ASSERT: the checks below read page 2 and mean nothing without it.
    ASSERT_EQ(paper.PageCount(), 2);
    EXPECT_THAT(paper.Text(1), testing::AllOf(Shows("Centre", "Acme Builders", "Page 1 of 2"), Lacks("Sub Total")));
    EXPECT_THAT(paper.Text(2), Shows("Acme Builders", "Page 2 of 2", "Sub Total : $1,600.00"));
    // The column headings must sit level on the second sheet too, within half a unit.
    EXPECT_NEAR(paper.Find(2, "Amount").top(), paper.Find(2, "Product").top(), 0.5);
}

// Each total line sums the sub-items since the previous total: 31 + 12 = 43 for Bathroom, then 7
// for Laundry, where a sum that was not reset would give 50. The sub-items print without their own
// prices but still count in the estimate: 100 for slate + 43 + 7 = 150, and with 10% GST $165.00.
TEST_F(DesignsTest, AnEstimateSumsPricedTextsOnItsSubtotalLines) {
    const TranKey estimate = AddEstimate(company, acme,
                                         {{slate, 2},
                                          SpecialLine(kSubItemLine, "Screed", 31),
                                          SpecialLine(kSubItemLine, "Seal", 12),
                                          SpecialLine(kTotalLine, "Bathroom", 0),
                                          SpecialLine(kSubItemLine, "Grout", 7),
                                          SpecialLine(kTotalLine, "Laundry", 0)});
    EXPECT_THAT(Printed(Prints::Estimate, estimate),
                testing::AllOf(Shows("Screed", "Bathroom $43.00", "Laundry $7.00", "Estimate Total : $165.00"),
                               Lacks("$31.00", "Qty Supp", "Payment :")));
}

// A parent number is the only difference between the two orders, and it alone turns the heading
// into that of a back order.
TEST_F(DesignsTest, AnOrderIsNamedByItsParentAndItsPurpose) {
    const TranKey order = AddOrder(company, acme, {{slate, 1}});
    const TranKey backOrder = AddOrder(company, acme, {{slate, 1}}, {{Tran.ParentTran, order.no}});
    EXPECT_THAT(Printed(Prints::Order, order), testing::AllOf(Shows("ORDER NO: "), Lacks("BACK", "Parent")));
    EXPECT_THAT(Printed(Prints::OrderAsTaxInvoice, order), Shows(Numbered("TAX INVOICE: ", order)));
    EXPECT_THAT(Printed(Prints::Order, backOrder), Shows("BACK ORDER NO: ", Numbered("Parent Transaction : ", order)));
    EXPECT_THAT(Printed(Prints::OrderAsTaxInvoice, backOrder), Shows("TAX OFFICE BO: "));
}

// The debtor is changed after the invoice and receipt are made, so these prints must follow the
// debtor's present settings. With UseClient off, the postal address wins over the street and the
// invoice's client is ignored.
TEST_F(DesignsTest, TheAddressIsTheClientsElseThePostalOneElseTheStreet) {
    const int client = AddClient(company, "Lee", "Wong", {{Clients.Address1, "9 Bay View"}, {Clients.Phone, "0400"}});
    const TranKey invoice = AddInvoice(company, acme, {{slate, 1}}, {{Tran.ClientId, client}});
    const TranKey receipt = ReceivePayment(company, acme, 55);
    company.Find(Debtors, {acme}).Update({{Debtors.PostAdd1, "PO Box 5"}, {Debtors.UseClient, false}});
    EXPECT_THAT(Printed(Prints::Invoice, invoice), testing::AllOf(Shows("PO Box 5"), Lacks("Mill Lane", "Wong")));

    company.Find(Debtors, {acme}).Update({{Debtors.UseClient, true}});
    EXPECT_THAT(Printed(Prints::Invoice, invoice), testing::AllOf(Shows("9 Bay View", "0400"), Lacks("Acme")));
    // No client is passed when the payment is received; the invoice is the one document here that
    // was given Lee Wong.
    EXPECT_THAT(Printed(Prints::Receipt, receipt), Shows("Lee Wong"));
    // UseClient is still on, but this order has no client, so the address falls back to the postal
    // one. It also has no lines, and the totals must still print as zero.
    EXPECT_THAT(Printed(Prints::Order, AddOrder(company, acme, {})), Shows("PO Box 5", "Pieces Total 0.00"));
}

// A box holds 4 pieces, or 1 m². The two lines of 3 boxes merge into 24 pieces, "6, 0" meaning 6
// boxes and no loose pieces. The 25 pieces are in another unit and stay apart as "6, 1". Together
// the 49 pieces weigh 245.00. Text lines with different wording are kept separate.
TEST_F(DesignsTest, APickingSlipMergesLikeLinesUnlessGoodsWereTaken) {
    company.ChangeSettings(System, {{System.cbAmalPickSlip, true}});
    const NewLine boxes{.stockId = slate, .qty = 3, .more = {{TranDetail.Unit, QtyUnit::Boxes}}};
    const NewLine pieces{.stockId = slate, .qty = 25, .more = {{TranDetail.Unit, QtyUnit::Pieces}}};
    const TranKey order = AddOrder(company, acme, {boxes, pieces, boxes, TextLine("Note", 0), TextLine("Other", 0)},
                                   {{Tran.InstallationMemo, "Leave the spare boxes in the garage."}});
    EXPECT_THAT(Printed(Prints::PickSlip, order), Shows(": A1", "24 6, 0 6.00 m²", "25 6, 1 6.25 m²", "TC-500", "Note",
                                                        "Other", "Weight Total *245.00", "in the garage"));
    // The installation slip keeps the lines apart even with the merge setting on, so 3 boxes show
    // as 12 pieces.
    EXPECT_THAT(Printed(Prints::InstSlip, order), testing::AllOf(Shows("12 3, 0", "Print Name"), Lacks("6, 0")));

    // Once goods are marked as taken, the picking slip lists each line by itself again, although
    // the setting has not changed.
    company.Find(TranDetail, order).Update({{TranDetail.Taken, true}});
    EXPECT_THAT(Printed(Prints::PickSlip, order), testing::AllOf(Shows("12 3, 0 3.00 m²"), Lacks("6, 0")));
}

// Each row gives the invoice total, the part paid and what remains. The payment settles the
// earlier invoice first: $110.00 of the $150.00 goes there, and the other $40.00 leaves $180.00 of
// $220.00 owing.
TEST_F(DesignsTest, AReceiptListsWhatItPaid) {
    company.ChangeSettings(Branch, {{Branch.Name, "Northern Suburbs Floor and Wall Centre"}});
    const TranKey first = AddInvoice(company, acme, {{slate, 2}});
    const TranKey second = AddInvoice(company, acme, {{slate, 4}});
    EXPECT_THAT(Printed(Prints::Receipt, ReceivePayment(company, acme, 150)),
                Shows("15 Mar 2024", Numbered("Invoice Number : ", first) + " $110.00 $110.00 $0.00",
                      Numbered("Invoice Number : ", second) + " $220.00 $40.00 $180.00", "Payment Received : $150.00"));
}

TEST_F(DesignsTest, ACreditIsNamedByItsState) {
    const TranKey credit = AddCredit(company, acme, {{slate, 2}});
    EXPECT_THAT(Printed(Prints::Credit, credit),
                testing::AllOf(Shows("ADJUSTMENT NOTE", "Credit Total : $110.00"), Lacks("FINALISED")));
    // Finalising keeps the number, so the old key still gives the expected heading.
    EXPECT_THAT(Printed(Prints::Credit, Finalise(company, credit)), Shows(Numbered("FINALISED CREDIT NO : ", credit)));

    // The deleted credit is inserted as a bare row without lines, so the printed $33.00 can only
    // come from its stored total.
    const TranKey deleted{900, TranKind::DeletedCustomerCredit};
    company.Insert(Tran, {{Tran.TranNo, deleted.no},
                          {Tran.TranType, deleted.type},
                          {Tran.DebCredId, acme},
                          {Tran.BranchId, basics.branch},
                          {Tran.TranTotal, 33}});
    EXPECT_THAT(Printed(Prints::DeletedCredit, deleted), Shows("DELETED CREDIT", "Invoice Total : $33.00"));
}

// The price of 16 is per m², not per piece: 25 pieces are 6.25 m², so $100.00. The $330.00 total
// with 10% GST leaves $200.00 for the other 10 m². On the docket those 10 m² count as 40 pieces,
// which with the 25 make 65.00.
TEST_F(DesignsTest, PurchasesGoFromTheCompanyToTheSupplier) {
    const int supplier = AddSupplier(company, "Terra Imports", {{Creditors.Address1, "7 Dock Road"}});
    const NewLine pieces{.stockId = slate, .qty = 25, .price = 16, .more = {{TranDetail.Unit, QtyUnit::Pieces}}};
    const TranKey order = AddPurchaseOrder(company, supplier, {{slate, 10}, pieces}, {{Tran.ParentTran, 41}});
    EXPECT_THAT(Printed(Prints::PurchaseOrder, order),
                testing::AllOf(Shows("Floors and Walls Pty Ltd", "7 Dock Road", "PURCHASE ORDER NO : ", "TC-500",
                                     "(Back Order) Parent : 41", "Invoice Total : $330.00"),
                               Lacks("Supplier Inv", "Head Office")));
    EXPECT_THAT(Printed(Prints::Docket, order), Shows("STOCK RECEIVED NO : ", "6.25 m² 6, 1 25", "Pieces Total 65.00"));
    // The supplier's invoice number is expected only after finalising; the open order above must
    // not show even its label.
    EXPECT_THAT(Printed(Prints::PurchaseOrder, Finalise(company, order)),
                Shows("FINALISED PURCHASE : ", "Supplier Inv # : SI-"));
}

}  // namespace
}  // namespace kovra
