/*
 * Tests the questions put to an order before it may be invoiced, and the message that goes with
 * each refusal. The fixture makes one customer with one order; the tests then change that
 * customer's row or the company's settings and ask again, so a step starts from what the steps
 * before it left. Messages gather in the prompts until they are taken and are compared as whole
 * lists, so an extra one fails a test as a missing one does.
 */
#include "kovra/procs/documents/order_checks.h"

#include "tests/support/company/company_fixture.h"

namespace kovra {
namespace {

using testing::ElementsAre;

class OrderChecks : public testing_support::CompanyTest {
protected:
    void ChangeAcme(const Changes& changes) { company.Find(Debtors, {acme}).Update(changes); }

    // Whether the order may be invoiced, and what the user was told.
    std::pair<bool, QStringList> Invoicing() {
        // No options are given, so the holding item and full payment are both asked about.
        const bool may = OrderMayBeInvoiced(company, order, company.Lookup(Tran.TranTotal, order));
        return {may, prompts.TakeMessages()};
    }

    // Members are initialised in the order they are declared, so the customer and the item have to
    // stand before the order that uses their ids.
    const int acme = AddCustomer(company, "Acme");
    const int slate = AddItem(company, {.description = "Slate", .shades = {{"A1", 100}}});
    const TranKey order = AddOrder(company, acme, {{slate, 1, "A1", 100}});
};

TEST_F(OrderChecks, TheCustomerIsCheckedInTurnAndTheUserToldWhy) {
    const QString seeManager = "\r\n\r\nPlease see your manager.";
    company.ChangeSettings(System, {{System.EnforceDebtorCreditLimit, true}});
    // All three reasons to refuse hold at once: the order comes to $110.00, one cent above the
    // limit. Only the first is told, and the steps below take them away one by one.
    ChangeAcme({{Debtors.DebtorType, "Q"}, {Debtors.CreditLimit, 109.99}, {Debtors.FullyPaidToFinalise, true}});
    EXPECT_THAT(Invoicing(),
                testing::Pair(false, ElementsAre("This customer is in query. This transaction cannot be finalised." +
                                                 seeManager)));
    ChangeAcme({{Debtors.DebtorType, "R"}});
    EXPECT_THAT(Invoicing(), testing::Pair(false, ElementsAre("Finalising this order, will put the customer over their "
                                                              "credit limit. This transaction cannot be finalised." +
                                                              seeManager)));
    // A limit of 0 counts as no limit, even while limits are enforced, so the check moves on to
    // full payment.
    ChangeAcme({{Debtors.CreditLimit, 0.0}});
    EXPECT_THAT(Invoicing(), testing::Pair(false, ElementsAre("This customer requires full payment before "
                                                              "finalisation.\r\nAmount Outstanding : $110.00")));
    ChangeAcme({{Debtors.FullyPaidToFinalise, false}});
    EXPECT_THAT(Invoicing(), testing::Pair(true, ElementsAre()));
}

// Finalising in part asks neither: the holding item is the order window's, and full payment is asked of what was
// picked once that has been valued.
TEST_F(OrderChecks, TheHoldingItemAndFullPaymentAreLeftOutWhereTheCallerSaysSo) {
    const int hold = AddItem(company, {.description = "Holding", .shades = {{"STD", 5}}});
    company.ChangeSettings(System, {{System.HoldStockId, hold}});
    ChangeAcme({{Debtors.FullyPaidToFinalise, true}});
    const TranKey held = AddOrder(company, acme, {{hold, 1, "STD", 10}});
    const double total = company.Lookup(Tran.TranTotal, held);
    // Each call leaves out one question, so its refusal has to come from the other.
    EXPECT_FALSE(OrderMayBeInvoiced(company, held, total, {.paidInFull = false}));
    EXPECT_FALSE(OrderMayBeInvoiced(company, held, total, {.holdingItem = false}));
    EXPECT_THAT(prompts.TakeMessages(),
                ElementsAre("The system holding product has been used in this order. This transaction cannot be "
                            "finalised.\r\n\r\nPlease see your manager for more information.",
                            "This customer requires full payment before finalisation.\r\nAmount Outstanding : $11.00"));
    EXPECT_TRUE(OrderMayBeInvoiced(company, held, total, {.holdingItem = false, .paidInFull = false}));
}

TEST_F(OrderChecks, AnItemLineMayNotKeepTheDefaultShadeWhereTheCompanySaysSo) {
    const TranKey withDefault = AddOrder(company, acme, {{slate, 1, "STD", 100}});
    // The setting alone refuses nothing. Once cbNoFinDefaultShade is on, std matches the line's
    // STD whatever the case.
    company.ChangeSettings(System, {{System.DefaultShade, "std"}});
    EXPECT_TRUE(OrderHasChosenShades(company, withDefault));
    company.ChangeSettings(System, {{System.cbNoFinDefaultShade, true}});
    EXPECT_TRUE(OrderHasChosenShades(company, order));
    EXPECT_FALSE(OrderHasChosenShades(company, withDefault));
    EXPECT_THAT(prompts.TakeMessages(),
                ElementsAre("One or more items are using the default shade (STD). Please choose a shade before "
                            "finalising."));
}

}  // namespace
}  // namespace kovra
