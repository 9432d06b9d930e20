/*
 * Works through the money side of documents: the price a customer gets, the totals of orders,
 * credits and purchase orders, handling fees, rounding, derived line fields and project sums, with
 * checks on order numbers and addresses at the end. Prices start from one item and are shaped by
 * the customer's type, the terms stored for that customer and several settings. The totals then
 * combine lines, charges and tax. Tests switch the settings as they go, so within a test the order
 * of steps matters. Unless a test says otherwise, tax is a tenth.
 */
#include "kovra/procs/company/datasets.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/documents/deliveries.h"
#include "kovra/procs/documents/header_checks.h"
#include "kovra/procs/documents/line_checks.h"
#include "kovra/procs/documents/prices.h"
#include "kovra/procs/documents/totals.h"
#include "kovra/procs/projects/projects.h"
#include "tests/support/company/company_fixture.h"

namespace kovra {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

class DocumentRules : public testing_support::CompanyTest {
protected:
    // Each call adds one more row of terms and leaves the earlier ones in place, so terms build up
    // over a test.
    void GiveTerms(int debtorId, const Changes& terms) {
        company.Insert(DebtorDisc, terms + Changes{{DebtorDisc.DebtorId, debtorId}});
    }
    // The result holds the price without tax, the price with tax, and the discount left to be
    // shown on the line.
    CustomerPrice PriceFor(int debtorId) { return GetDebtorsStockPrice(company, debtorId, slate); }
    DocumentTotals Totals(const TranKey& document) { return TotalsOf(company, company.Find(Tran, document)); }

    // The three prices differ so that a result tells which one it was worked out from: 40 cost,
    // 100 retail, 80 wholesale.
    const int slate = AddItem(company, {.description = "Slate", .cost = 40, .retail = 100, .wholesale = 80});
    const int acme = AddCustomer(company, "Acme");
};

TEST_F(DocumentRules, ADiscountMayStayOnTheLineButAMarkUpGoesIntoThePrice) {
    const int builder = AddCustomer(company, "Builder", {{Debtors.DebtorType, "C"}});
    const int shop = AddCustomer(company, "Shop", {{Debtors.DebtorType, "W"}});
    for (const int customer : {acme, builder, shop})
        GiveTerms(customer, {{DebtorDisc.Discount, 15.0}});

    company.ChangeSettings(System, {{System.ShowLineDisc, false}, {System.WholeDisc, true}});
    // The same 15 means different things by customer type. Acme gets 100 less 15%, or 85; the
    // builder pays cost plus 15%, 40 x 1.15 = 46; the shop gets wholesale less 15%, or 68.
    EXPECT_THAT(PriceFor(acme), FieldsAre(85, 93.5, 0));
    EXPECT_THAT(PriceFor(builder), FieldsAre(46, 50.6, 0));
    EXPECT_THAT(PriceFor(shop), FieldsAre(68, 74.8, 0));

    company.ChangeSettings(System, {{System.ShowLineDisc, true}, {System.WholeDisc, false}});
    // With line discounts shown, Acme's price stays at 100 and the 15 goes to the line. With
    // WholeDisc off the shop's 15 becomes a mark-up, 80 x 1.15 = 92, and a mark-up is not shown on
    // the line.
    EXPECT_THAT(PriceFor(acme), FieldsAre(100, 110, 15));
    EXPECT_THAT(PriceFor(builder), FieldsAre(46, 50.6, 0));
    EXPECT_THAT(PriceFor(shop), FieldsAre(92, 101.2, 0));

    company.Find(Stock, {slate}).Update({{Stock.MaxDiscount, 5.0}});
    // The item's maximum cuts the discount from 15 to 5 but leaves the builder's mark-up as it
    // was.
    EXPECT_THAT(PriceFor(acme), FieldsAre(100, 110, 5));
    EXPECT_THAT(PriceFor(builder), FieldsAre(46, 50.6, 0));
    EXPECT_THAT(PriceFor(999), FieldsAre(0, 0, 0));
}

TEST_F(DocumentRules, TheMostSpecificTermsWinAndALowerSalePriceBeatsThem) {
    company.ChangeSettings(System, {{System.ShowLineDisc, false}, {System.soRetail, true}});
    const Change maker{DebtorDisc.ManCodeId, basics.manufacturer};
    const Change type{DebtorDisc.TypeCodeId, basics.itemType};
    const std::pair<Changes, double> steps[] = {
        {{{DebtorDisc.Discount, 1.0}}, 99},
        {{{DebtorDisc.StockId, slate + 1}, maker, {DebtorDisc.Discount, 50.0}}, 99},
        {{type, {DebtorDisc.Discount, 2.0}}, 98},
        {{maker, {DebtorDisc.Discount, 3.0}}, 97},
        {{maker, type, {DebtorDisc.Discount, 4.0}}, 96},
        {{maker, type, {DebtorDisc.Discount, 5.0}}, 97},  // two of a kind count as none
        {{{DebtorDisc.StockId, slate}, {DebtorDisc.Price, 75.0}, {DebtorDisc.PriceInc, 82.5}}, 75}};
    // Every step adds a row to those before it. Terms for another item are passed over even though
    // the maker matches; then type, maker, and maker with type win in turn. A second row for maker
    // and type cancels both, so the price goes back from 96 to the maker's 97.
    for (const auto& [terms, price] : steps) {
        GiveTerms(acme, terms);
        EXPECT_EQ(PriceFor(acme).price, price);
    }
    company.Find(Stock, {slate}).Update({{Stock.OnSale, true}, {Stock.SalePrice, 70.0}, {Stock.SalePriceInc, 77.0}});
    // The sale price of 70 is below the agreed 75 and therefore wins. Once soRetail is off the
    // sale no longer applies, the price is 75 again, and the comparison finds no difference.
    EXPECT_THAT(PriceFor(acme), FieldsAre(70, 77, 0));
    EXPECT_TRUE(StockPriceDifferent(company, acme, slate, 75));
    company.ChangeSettings(System, {{System.soRetail, false}});
    EXPECT_FALSE(StockPriceDifferent(company, acme, slate, 75));
}

TEST_F(DocumentRules, TotalsAddTaxToLinesAndCharges) {
    const NewLines lines{{.stockId = slate, .qty = 1.5, .more = {{TranDetail.Discount, 10.0}}}};
    const Changes charges{{Tran.DeliveryCharge, 20.0}, {Tran.Discount, 5.0}};
    // The line comes to 1.5 x 100 less 10%, or 135. Delivery of 20 less the discount of 5 brings
    // that to 150, the tax on it is 15, and the total is 165.
    EXPECT_THAT(Totals(AddOrder(company, acme, lines, charges)), FieldsAre(135, 15, 10, 165));
    EXPECT_THAT(Totals(AddOrder(company, acme, lines, charges + Changes{{Tran.TaxExempt, true}})),
                FieldsAre(135, 0, 10, 150));
    EXPECT_THAT(Totals(AddOrder(company, acme, {}, charges)), FieldsAre(0, 1.5, 0, 16.5));
    // A handling fee is a percentage taken off the credit: 200 less 10% is 180, plus 18 tax makes
    // 198.
    EXPECT_THAT(Totals(AddCredit(company, acme, {{slate, 2}}, {{Tran.HandFee, 10.0}})), FieldsAre(200, 18, 0, 198));
    // Two at the cost of 40 make 80, and the discount of 5 leaves 75 plus 7.5 tax. The delivery
    // charge of 20 does not enter into a purchase order's total.
    EXPECT_THAT(Totals(AddPurchaseOrder(company, AddSupplier(company, "Quarry"), {{slate, 2}}, charges)),
                FieldsAre(80, 7.5, 0, 82.5));
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(DocumentRules, TotalsTakeTaxOutOfPricesThatIncludeIt) {
    company.ChangeSettings(System, {{System.SystemIsIncGST, true}});
    const TranKey order = AddOrder(company, acme, {{slate, 2, "A1", 90}}, {{Tran.DeliveryCharge, 11.0}});
    // Here the line shows 2 x 99 = 198 with tax inside, and the delivery of 11 includes its tax
    // too. The total of 209 therefore holds 209 / 11 = 19 of tax, which is not added again.
    EXPECT_THAT(Totals(order), FieldsAre(198, 19, 0, 209));
    // The saving is the list price of 100 against the 90 charged, twice over: 20 without tax and
    // 22 with it. Counted on what has been supplied it is nothing, since the order is not
    // finalised.
    EXPECT_THAT(TotalEOSavings(company, order), FieldsAre(20, 22));
    EXPECT_THAT(TotalEOSavings_OnSupplied(company, order), FieldsAre(0, 0));
    EXPECT_THAT(Totals(AddCredit(company, acme, {{slate, 2}}, {{Tran.HandFee, 10.0}})), FieldsAre(220, 18, 0, 198));
    EXPECT_TRUE(BooksAreInOrder());
}

// A credit's handling fee and its charge, each worked out from the other against the sub total.
TEST_F(DocumentRules, AHandlingFeeAndItsChargeFollowEachOther) {
    const struct { double fee, subTotal, charge; } fees[] = {{10, 100, 10}, {10, 0, 0}, {2.5, 33.3, 0.8325}};
    for (const auto& [fee, subTotal, charge] : fees)
        EXPECT_DOUBLE_EQ(HandlingCharge(fee, subTotal), charge) << fee << " of " << subTotal;
    // Going from charge to fee rounds to two decimals, so 1 of 3 gives 33.33 and the way back is
    // not exact. A sub total of 0 gives a fee of 0, where a division would have no answer.
    const struct { double charge, subTotal, fee; } charges[] = {{10, 100, 10}, {30, 300, 10}, {1, 3, 33.33}, {7, 0, 0}};
    for (const auto& [charge, subTotal, fee] : charges)
        EXPECT_DOUBLE_EQ(HandlingFee(charge, subTotal), fee) << charge << " of " << subTotal;

    // Totalling keeps the charge as the fee makes it, and rounds only the totals.
    company.ChangeSettings(System, {{System.cbRoundMoney, false}});
    const TranKey credit = AddCredit(company, acme, {{slate, 2}}, {{Tran.HandFee, 2.5}, {Tran.DeliveryCharge, 1.0}});
    // The delivery charge of 1 that was passed in does not last: on a credit it is worked out from
    // the fee, 2.5% of 200.
    EXPECT_DOUBLE_EQ(company.Lookup(Tran.DeliveryCharge, credit), 5);
    company.Find(Tran, credit).Update({{Tran.HandFee, 3.333}});
    TotalDocument(company, credit);
    EXPECT_DOUBLE_EQ(company.Lookup(Tran.DeliveryCharge, credit), 6.666);
    // After the charge 193.334 is left, with tax of 19.3334. The total is 193.33 + 19.33 = 212.66;
    // rounding the full sum of 212.6674 just once would have given 212.67.
    EXPECT_THAT(Totals(credit), FieldsAre(200, 19.33, 0, 212.66));
}

TEST_F(DocumentRules, MoneyIsRoundedToFiveCentsOnRequest) {
    company.ChangeSettings(System, {{System.cbRoundMoney, false}});
    // With the setting off, amounts are still rounded to whole cents.
    EXPECT_EQ(RoundMoney(company, 10.034), 10.03);
    company.ChangeSettings(System, {{System.cbRoundMoney, true}});
    // Halfway amounts such as 10.025 go up to 10.05. Negative amounts go to the nearest five cents
    // as well, and -0.01 becomes 0.
    const std::pair<double, double> cases[] = {{10.02, 10},   {10.025, 10.05}, {10.07, 10.05},
                                               {10.08, 10.1}, {-0.01, 0},      {-10.03, -10.05}};
    for (const auto& [amount, rounded] : cases)
        EXPECT_EQ(RoundMoney(company, amount), rounded) << amount;
}

TEST_F(DocumentRules, LinesShowWhatFollowsFromTheirItem) {
    AddOrder(company, acme, {{.stockId = slate, .qty = 2, .more = {{TranDetail.Discount, 10.0}}}, TextLine("Cut", 5)});
    CompanyTable lines(company, TranDetail);
    // The derived fields are added while the table is still closed, and can then be read like
    // stored ones once it is open.
    AddDetailFields(company, lines);
    lines.Open();
    EXPECT_EQ(lines.Get(Derived::Size), "500 x 500");
    EXPECT_EQ(lines.Get(Derived::Manufacturer), "Terra Ceramics");
    EXPECT_EQ(lines.Get(Derived::UnitDescription), "m²");
    // This is the price of one unit after the discount, 110 less 10%, whereas the line's gross
    // below is 2 x 100 before any discount.
    EXPECT_EQ(lines.Get(Derived::DiscountValueInc), 99);
    EXPECT_EQ(lines.Get(Derived::LineGrossEx), 200);
    lines.Next();
    EXPECT_EQ(lines.Get(Derived::Product), "Text Item");
    EXPECT_EQ(lines.Get(Derived::Size), "");
}

TEST_F(DocumentRules, ProjectTotalsTakeLineDiscountsOff) {
    company.ChangeSettings(System, {{System.GSTLabour, 20.0}});
    const auto addItem = [&](int partNo, const char* summaryType, double price, double priceInc, double discount) {
        const auto& item = pmsProjectDetails;
        company.Insert(item, {{item.ProjectID, "P1"},
                              {item.PartNo, partNo},
                              {item.ItemID, slate},
                              {item.SummaryType, summaryType},
                              {item.Qty, 2.0},
                              {item.DefQty, 2.0},
                              {item.Price, price},
                              {item.PriceInc, priceInc},
                              {item.Discount, discount}});
    };
    addItem(1, "S", 100, 110, 25);
    addItem(2, "L", 45, 54, 0);
    // Item 1 makes 200 less 25%, which is 150 plus 15 tax; item 2 makes 90 plus 18 tax at the
    // labour rate of 20%. Together that is 33 of tax and 240 without it.
    EXPECT_THAT(GetProjectTotal(company, "P1"), FieldsAre(33, 240));
    // The summary includes tax, 240 + 33 = 273. A part number or a summary type narrows it down,
    // and leaving out the number or passing an empty type means no narrowing.
    EXPECT_EQ(GetProjectSummary(company, "P1", std::nullopt, ""), 273);
    EXPECT_EQ(GetProjectSummary(company, "P1", 1, ""), 165);
    EXPECT_EQ(GetProjectSummary(company, "P1", std::nullopt, "L"), 108);
    EXPECT_EQ(GetProjVariationDefault(company, "P1"), 1);
}

TEST_F(DocumentRules, OrderNumbersAddressesAndRoomLimitsAreChecked) {
    const TranKey order = AddOrder(company, acme, {}, {{Tran.OrderNo, "Job 7"}});
    EXPECT_EQ(DebtorOrderNoExists(company, acme, "JOB 7", 0), order.no);
    // The last argument names a document to leave out, so that an order does not clash with its
    // own number when it is checked again.
    EXPECT_EQ(DebtorOrderNoExists(company, acme, "JOB 7", order.no), 0);

    SaveDeliveryAddress(company, kCustomerAddress, acme, "5 Hill St");
    // Addresses that differ only in case count as the same, so the second save gives a message and
    // stores nothing.
    SaveDeliveryAddress(company, kCustomerAddress, acme, "5 HILL ST");
    EXPECT_THAT(prompts.TakeMessages(), ElementsAre("This address already exists for this customer."));
    EXPECT_EQ(company.All(DelAddress).Count(), 1);

    Records limit = company.Insert(DebtorSpecs, {{DebtorSpecs.DebtorId, acme},
                                                 {DebtorSpecs.RoomLocationId, 3},
                                                 {DebtorSpecs.MaxArea, 0.24},
                                                 {DebtorSpecs.WarningMsg, "Too large"}});
    // The tile measures 500 x 500, which is 0.25 square metres and so above the limit of 0.24. A
    // tile exactly at the limit is accepted, as the second check shows.
    EXPECT_EQ(CustSpecNotOk(company, acme, 3, slate), "Too large");
    limit.Update({{DebtorSpecs.MaxArea, 0.25}});
    EXPECT_EQ(CustSpecNotOk(company, acme, 3, slate), std::nullopt);
}

}  // namespace
}  // namespace kovra
