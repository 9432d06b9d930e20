/*
 * Takes sales documents from estimate to invoice and checks the stock, the customer's balances and
 * the monthly sales after each posting. Other tests cover credits, refusals, the self-checks and
 * postings inside a caller's transaction. Amounts follow from slate at 50 a metre plus 10% tax,
 * unless a line or document says otherwise. An order moves goods from available to reserved, and
 * finalising it takes them out. TearDown checks the books after each test, so a test that upsets
 * them on purpose has to mend them before it ends.
 */
#include "kovra/posting/documents/document_changes.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/posting/finalising/finalise_sales.h"
#include "kovra/posting/posting_frame.h"
#include "kovra/posting/stock/stock_updates.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/documents/line_values.h"
#include "kovra/procs/documents/totals.h"
#include "kovra/procs/stock/locations.h"
#include "posting_fixture.h"

namespace kovra {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using Selling = PostingTest;

// The order keeps the estimate's number, but both dates in the past become today. The 10 metres
// move from available to reserved.
TEST_F(Selling, AnEstimateBecomesAnOrderOfTodayThatReserves) {
    const TranKey estimate = AddEstimate(company, acme, {{slate, 10}, TextLine("Cutting", 30)},
                                         {{Tran.TranDate, Today() - 9}, {Tran.RequiredDate, Today() - 7}});
    EXPECT_THAT(ShadeQuantities(company, slate), FieldsAre(100, 0, 0));
    EXPECT_TRUE(ConvertEstimate(company, estimate));
    EXPECT_THAT(ShadeQuantities(company, slate), FieldsAre(90, 10, 0));
    EXPECT_EQ(company.Lookup(Tran.TranDate, {estimate.no, TranKind::Order}), Today());
    EXPECT_EQ(company.Lookup(Tran.RequiredDate, {estimate.no, TranKind::Order}), Today());

    // The estimate was used up by the first conversion, so a second one must not reserve the goods
    // again.
    EXPECT_FALSE(ConvertEstimate(company, estimate));
    EXPECT_EQ(Told(), "The estimate could not be found and has not been converted.");
    // One missing shade stops the whole estimate: the good line before it reserves nothing either,
    // and the quantities stay at 90 and 10.
    EXPECT_FALSE(ConvertEstimate(company, AddEstimate(company, acme, {{slate, 1}, {slate, 1, "GONE"}})));
    EXPECT_EQ(Told(), "The estimate could not be converted as there are missing shades in this estimate.");
    EXPECT_THAT(ShadeQuantities(company, slate), FieldsAre(90, 10, 0));
}

// The lines come to 500 + 125 + 30 = 655, with tax 720.5, and less the deposit of 100 the customer
// owes 620.5. Sales are counted without tax, 655, and the cost is 12.5 × 20 = 250. Stock leaves
// line by line, which gives the ledger balances 90 and 87.5.
TEST_F(Selling, AnInvoiceTakesTheGoodsAndChargesTheCustomer) {
    const TranKey order = AddOrder(company, acme, {{slate, 10}, {slate, 2.5}, TextLine("Cutting", 30)});
    TakeDeposit(company, order, 100);
    company.Insert(TranImages, {{TranImages.TranNo, order.no}, {TranImages.TranType, order.type}});
    const TranKey invoice = Finalise(company, order);

    EXPECT_THAT(ShadeQuantities(company, slate), FieldsAre(87.5, 0, 0));
    EXPECT_EQ(GetShadeLocationQty(company, shade, basics.location), 87.5);
    EXPECT_THAT(Values(StockLedger, shade, StockLedger.Balance), ElementsAre(100, 90, 87.5));
    EXPECT_EQ(company.Last(StockLedger, shade).Get(StockLedger.Comment), "Invoice # 1");
    EXPECT_THAT(Values(DebtorLedger.iDebtor, {acme}, DebtorLedger.Type), ElementsAre("Payment", "Sales"));
    EXPECT_THAT(Aged(kCustomers, acme), ElementsAre(0, 620.5, 0, 0, 0));
    EXPECT_EQ(LeftOwing(company, invoice), 620.5);
    EXPECT_EQ(company.Lookup(StockSales.Cost, {slate, 2024, 3}), 250);
    EXPECT_EQ(company.Lookup(DebtorSales.Sales, {acme, 2024, 3}), 655);
    // The image was stored under the order's key and has to follow the document to its new one.
    EXPECT_TRUE(company.Exists(TranImages, invoice));
}

TEST_F(Selling, LinesAddedTogetherAreStoredWorkedOut) {
    // Each is written once, with what follows from it: working a stored line out again changes nothing.
    for (const bool taxExempt : {false, true}) {
        const TranKey order = AddOrder(company, acme,
                                       {{.stockId = slate, .qty = 1.5, .more = {{TranDetail.Discount, 10.0}}},
                                        {.stockId = slate, .qty = 3, .shade = "A1", .price = 90},
                                        TextLine("Cut", 5)},
                                       {{Tran.TaxExempt, taxExempt}});
        int lines = 0;
        for (const Records& line : company.Range(TranDetail, order)) {
            ++lines;
            // Works the stored line out afresh and compares every value it would change. A
            // difference means that the line was saved before something that depends on another of
            // its values was known.
            for (const Change& change : WorkOutLine(company, line, taxExempt)) {
                EXPECT_EQ(change.value.AsFloat(), line.Data().FieldOf(change.column).AsFloat())
                    << change.column.Name().toStdString() << " of line " << lines << (taxExempt ? ", tax exempt" : "");
            }
        }
        // Without the count, an order stored with no lines would pass, as the loop would compare
        // nothing.
        EXPECT_EQ(lines, 3);
        EXPECT_EQ(company.Lookup(TranDetail.DefQty, {order.no, order.type, 2}), 3);
    }
    // Two orders of 1.5 + 3 metres reserve 9 of the 100.
    EXPECT_THAT(ShadeQuantities(company, slate), FieldsAre(91, 9, 0));
}

TEST_F(Selling, TotallingMarksWhetherTheDocumentIsPaid) {
    const TranKey nothing = AddOrder(company, acme, {});
    EXPECT_TRUE(company.Lookup(Tran.FullyPaid, nothing)) << "nothing is owed on a total of nothing";

    const TranKey order = AddOrder(company, acme, {TextLine("Work", 100)}, {{Tran.TaxExempt, true}});
    EXPECT_FALSE(company.Lookup(Tran.FullyPaid, order));
    TakeDeposit(company, order, 100);
    EXPECT_TRUE(company.Lookup(Tran.FullyPaid, order));
    // Adding a line totals the document by itself: the total rises to 105 against 100 paid, so the
    // mark must be taken back.
    AddLine(company, order, {{TranDetail.StockId, kTextItem}, {TranDetail.Qty, 1.0}, {TranDetail.Price, 5.0}});
    EXPECT_EQ(company.Lookup(Tran.TranTotal, order), 105);
    EXPECT_FALSE(company.Lookup(Tran.FullyPaid, order)) << "what is added after the deposit is owed";
    TakeDeposit(company, order, 5);
    EXPECT_TRUE(company.Lookup(Tran.FullyPaid, order));
    // A direct update of the charge does not touch the total, so the document is totalled by hand.
    // It then comes to 115 with 105 paid, which leaves 10.
    company.Find(Tran, order).Update({{Tran.DeliveryCharge, 10.0}});
    TotalDocument(company, order);
    EXPECT_EQ(LeftOwing(company, order), 10);
    EXPECT_FALSE(company.Lookup(Tran.FullyPaid, order));
}

// Forward from month 12 has to roll over into month 1 of the next year. The order of 110 less the
// credit of 27.5 gives 82.5 in the Forward column, and 2 - 0.5 = 1.5 metres are counted for
// January 2024.
TEST_F(Selling, PostingForwardInDecemberCountsInJanuary) {
    company.ChangeSettings(System, {{System.CurrYear, 2023}, {System.CurrMonth, 12}});
    const PostingDate forward{Date(2024, 1, 3), true};
    EXPECT_TRUE(FinaliseOrder(company, AddOrder(company, acme, {{slate, 2}}).no, forward));
    EXPECT_TRUE(FinaliseDebtorCredit(company, AddCredit(company, acme, {{slate, 0.5}}).no, forward));
    EXPECT_THAT(Aged(kCustomers, acme), ElementsAre(82.5, 0, 0, 0, 0));
    EXPECT_EQ(company.Lookup(StockSales.SalesUnit, {slate, 2024, 1}), 1.5);
}

TEST_F(Selling, ACreditBringsTheGoodsBackAndLowersTheMonthThatItPays) {
    company.ChangeSettings(System, {{System.CurrMonth, 2}});
    const TranKey invoice = AddInvoice(company, acme, {{slate, 10}});
    company.ChangeSettings(System, {{System.CurrMonth, 3}});
    // Ages the February invoice of 10 × 50 plus tax, 550, by hand from the current column to the
    // 30-day one.
    company.Find(DebtorFin, {acme}).Update({{DebtorFin.Out00, 0.0}, {DebtorFin.Out30, 550.0}});

    const TranKey credit = AddCredit(company, acme, {{slate, 2}});
    AddAllocation(company, credit, invoice, 100);
    const TranKey finalised = Finalise(company, credit);
    // The credit is 2 × 50 plus tax, 110. The 100 allocated to the invoice lowers its month from
    // 550 to 450, and the remaining 10 stand as a credit in the current month.
    EXPECT_THAT(Aged(kCustomers, acme), ElementsAre(0, -10, 450, 0, 0));
    EXPECT_THAT(ShadeQuantities(company, slate), FieldsAre(92, 0, 0));
    EXPECT_EQ(company.Lookup(Codes.Description, {company.Lookup(Tran.FinalisedStaffId, finalised)}), "Manager");
}

// Lets another workstation in at the last moment before a posting starts its transaction.
class Overtaken : public testing_support::ScriptedPrompts {
public:
    // The callback is emptied before it runs, so it acts once and later calls of SetBusy within
    // the same posting pass it by.
    void SetBusy(bool) override {
        if (overtake)
            std::exchange(overtake, {})();
    }
    std::function<void()> overtake;
};

// For each kind of document, the slower workstation sees it as open and then has it finalised
// under its hands. The posting must look again inside its transaction, or the document would be
// posted twice.
TEST_F(Selling, WhatAnotherWorkstationHasJustPostedIsNotPostedAgain) {
    Overtaken user;
    Company slower(CompanyConnection(), user);
    const std::pair<TranKey, QString> documents[] = {
        {AddOrder(company, acme, {{slate, 1}}), "order"},
        {AddCredit(company, acme, {{slate, 1}}), "debtor credit"},
        {AddReceipt(company, acme, 20), "debtor payment"},
        {AddAdjustment(company, acme, 5), "debtor adjustment"},
        {AddPurchaseOrder(company, quarry, {{slate, 1}}), "purchase order"}};
    for (const auto& [document, name] : documents) {
        // Proves that the refusal comes from being overtaken and not from a document that was
        // never visible there.
        ASSERT_TRUE(slower.Exists(Tran, document));
        user.overtake = [&] { Finalise(company, document); };
        EXPECT_THROW(Finalise(slower, document), UserError);
        EXPECT_THAT(user.TakeMessages(),
                    ElementsAre("The " + name + " could not be found and has not been finalised."));
    }
    // The order and the credit cancel out at 55 each, and the receipt of 20 against the adjustment
    // of 5 leaves -15. A second posting of any of the four would shift this.
    EXPECT_THAT(Aged(kCustomers, acme), ElementsAre(0, -15, 0, 0, 0));
}

TEST_F(Selling, PostingsJoinTheirCallersTransaction) {
    const TranKey order = AddOrder(company, acme, {{slate, 10}});
    {
        // It is never committed, so leaving the block undoes everything in it. A posting that
        // committed on its own would survive, as would the purchase order added inside; what
        // remains is the order from before the block, still reserving its 10 metres.
        const Transaction uncommitted(company);
        Finalise(company, order);
        ReceivePayment(company, acme, 100);
        Finalise(company, AddPurchaseOrder(company, quarry, {{slate, 5}}));
    }
    EXPECT_EQ(company.All(Tran).Count(), 1);
    EXPECT_THAT(ShadeQuantities(company, slate), FieldsAre(90, 10, 0));
    EXPECT_FALSE(company.All(DebtorLedger));
}

TEST_F(Selling, TheSelfChecksStopAPostingOnStockThatIsOutOfBalance) {
    const TranKey order = AddOrder(company, acme, {{slate, 10}});
    // Raises the shade alone by 1, so it disagrees with both the ledger and the locations, and
    // each disagreement is reported.
    UpdateShadeQty(company, shade, {.inStock = 1});
    const std::string faults =
        " finalising.\n1: Slate is out of balance (Shade v Ledger).\n1: Slate is out of balance (Shade v Locations).";
    const std::string before = "There was a problem with this transaction before" + faults;

    // With continuing not allowed, the check before the posting refuses outright: nothing is asked
    // and nothing is thrown.
    company.ChangeSettings(System, {{System.cbDebugTranBalanceBefore, true}, {System.cbDebugTBBAllowContinue, false}});
    EXPECT_FALSE(FinaliseOrder(company, order.no, today));
    EXPECT_EQ(Told(), before);

    company.ChangeSettings(System, {{System.cbDebugTBBAllowContinue, true}, {System.cbDebugTranBalanceAfter, true}});
    // The user chooses to go on, so the posting runs until the check after it finds the same
    // faults. By then there is work to undo, so it ends with Abort and a message that the order
    // was reversed.
    prompts.WillAnswer(true);
    EXPECT_THROW(FinaliseOrder(company, order.no, today), Abort);
    EXPECT_EQ(Told(),
              before + "\nContinue with finalising this order?\n" + "There was a problem with this transaction after" +
                  faults + '\n' +
                  "An error occured during the finalisation. The order has been reversed, so you can try again.");

    // Both checks are still switched on, so the next finalisation succeeds because the shade is
    // mended; TearDown needs that too.
    FixShadeQty(company, shade, basics.location);
    EXPECT_TRUE(FinaliseOrder(company, order.no, today));
}

TEST_F(Selling, AProblemCostingMovesNothing) {
    company.Insert(Tran, {{Tran.TranNo, 4}, {Tran.TranType, TranKind::ProblemCosting}, {Tran.DebCredId, acme}});
    EXPECT_TRUE(FinaliseProblemCosting(company, 4));
    EXPECT_EQ(company.Lookup(Tran.FinalisedDate, {4, TranKind::FinalProblemCosting}), Today());
    EXPECT_FALSE(company.All(DebtorLedger));
}

// Numbers run separately for each kind, so the credit and the order share one. A write that went
// by number alone would reach the credit as well, and one for an invoice that does not exist would
// hit something instead of returning false.
TEST_F(Selling, AValueIsWrittenOnlyToTheDocumentOfItsKind) {
    const TranKey credit = AddCredit(company, acme, {});
    const TranKey order = AddOrder(company, acme, {});
    ASSERT_EQ(credit.no, order.no);
    EXPECT_TRUE(intUpdateTranValue(company, order, Tran.ChildTran, 9));
    EXPECT_FALSE(intUpdateTranValue(company, {order.no, TranKind::Invoice}, Tran.ChildTran, 8));
    EXPECT_EQ(company.Lookup(Tran.ChildTran, order), 9);
    EXPECT_EQ(company.Lookup(Tran.ChildTran, credit), 0);
}

}  // namespace
}  // namespace kovra
