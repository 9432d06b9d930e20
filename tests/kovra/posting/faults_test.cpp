// Posting on a disk that fails, and from many workstations at once.

#include <list>
#include <map>
#include <random>
#include <set>

#include "kovra/posting/accounts/month_end.h"
#include "kovra/posting/accounts/opening_balances.h"
#include "kovra/posting/accounts/receipts.h"
#include "kovra/posting/documents/document_changes.h"
#include "kovra/posting/finalising/finalise_sales.h"
#include "kovra/procs/company/datasets.h"
#include "tests/support/company/failing_disk.h"
#include "tests/support/engine/child_process.h"
#include "tests/support/engine/fault_runs.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;

// Adds up the stock of the item's shades through the key's first part, so a sale from A1 and one
// from B2 both count; an item without shades gives 0.
double InStock(Company& company, int stockId) {
    double sum = 0;
    for (const Records& shade : company.Range(Shades, {stockId}))
        sum += shade.Get(Shades.InStock);
    return sum;
}

using FailingDisk = CompanyOnAFailingDisk;

// Each round places a new order, lets one write of its finalisation fail, checks that the tables
// are as before, then finalises the same order again. The totals at the end therefore grow by one
// order a round, and a posting lost or made twice would show in them.
TEST_F(FailingDisk, AFinalisationIsUndoneWhicheverWriteFailsAndItsRetryPostsOnce) {
    const int slate = AddItem(company, {.description = "Slate", .shades = {{"A1", 5000}, {"B2", 5000}}});
    const int acme = AddCustomer(company, "Acme");
    // A second connection shows what other users can see, so a change that lived on in the first
    // one's memory could not pass for a stored one.
    const auto elsewhere = OtherWorkstation();
    TranKey order;
    std::map<std::string, std::string> before;
    const auto finalise = [&] { return FinaliseOrder(company, order.no, DebtorSystemDate(company, false)); };
    const int nth = FailEachWriteInTurn(
        faults,
        [&] {
            // The retry uses up the order, so a round needs its own. The snapshot follows the
            // order, because the undone finalisation must leave the order standing.
            order = AddOrder(company, acme, {{slate, 2, "A1"}, {slate, 1, "B2"}, TextLine("Cutting", 30)});
            before = Tables();
            return [&] { finalise(); };
        },
        [&] {
            EXPECT_THAT(prompts.TakeMessages(), ElementsAre(FinalisationReversed("order")));
            ASSERT_TRUE(Tables() == before);
            ASSERT_TRUE(company.Exists(Tran, order) && elsewhere->Exists(Tran, order));

            ASSERT_TRUE(finalise());
            // The order is no longer open after the retry, so finalising it again is refused. The
            // messages are then cleared, or they would turn up in the next round's check for a
            // single message.
            ASSERT_FALSE(finalise());
            prompts.TakeMessages();
        });
    // An ASSERT inside a lambda leaves just that lambda, so the test has to ask for itself whether
    // one failed.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(nth, 20) << "It writes and syncs more than that";
    // An order is 2 + 1 metres at 50 plus 30 for cutting, 180, and with 10% tax 198.
    EXPECT_EQ(elsewhere->Lookup(DebtorFin.Out00, {acme}), nth * 198);
    EXPECT_EQ(InStock(*elsewhere, slate), 10000 - nth * 3);
    EXPECT_TRUE(BooksAreInOrder());
}

// Runs five bookings one after another, and the later ones build on what the earlier ones stored.
// Unlike the finalisation above, a failed booking is not retried by the check, so one snapshot
// serves all the failures of that booking.
TEST_F(FailingDisk, MoneyIsBookedWholeOrNotAtAll) {
    const int acme = AddCustomer(company, "Acme");
    const int newcomer = AddCustomer(company, "Newcomer");
    const TranKey invoice = AddInvoice(company, acme, {TextLine("Laying", 100)});
    const TranKey credit = Finalise(company, AddCredit(company, acme, {TextLine("Goodwill", 50)}));
    CompanyTable draft(company, Tran);
    draft.Open();
    // The appended row is never posted here; it carries the customer, date and amount that the
    // deposit and the refund are made from.
    draft.Append();
    Apply({{Tran.DebCredId, acme}, {Tran.TranDate, Today()}, {Tran.Payment, 20.0}}, draft);
    // Opens its own table on every attempt, so no half-edited row is left from a failed one. The
    // row's Post is handed over as a callback, to be undone together with the ledger rows if a
    // write fails.
    const auto openAccount = [&] {
        CompanyTable balances(company, DebtorFin);
        balances.Open();
        balances.FindKey(newcomer);
        balances.Edit();
        Apply({{DebtorFin.Out00, 10.0}, {DebtorFin.Out60, 5.0}}, balances);
        BookOpeningBalances(company, kCustomers, balances, [&] { balances.Post(); });
    };

    const std::pair<const char*, std::function<void()>> bookings[] = {
        {"deposit", [&] { TakeDeposit(company, draft, invoice); }},
        {"refund", [&] { IssueRefund(company, draft, credit); }},
        {"credit creation", [&] { CreateCreditFrom(company, invoice, {1}); }},
        {"opening balances", openAccount},
        {"ageing",
         [&] {
             AgeLedger(company, kCustomers, {2024, 3, 1});
         }},
    };
    for (const auto& [name, book] : bookings) {
        SCOPED_TRACE(name);
        const auto before = Tables();
        FailEachWriteInTurn(
            faults, [&] { return book; }, [&] { ASSERT_TRUE(Tables() == before); }, FaultyFileSystem::kWrite);
        ASSERT_FALSE(HasFatalFailure());
        // Guards against a booking that does nothing, which would pass the check above without
        // proving anything.
        EXPECT_FALSE(Tables() == before);
    }
    prompts.TakeMessages();
    // The invoice of 110 less the credit of 55 leaves 55; the deposit and the refund of 20 cancel
    // out. Ageing comes last and moves the 55 from Out00 to Out30, and the newcomer's 5 from Out60
    // to Out90.
    EXPECT_EQ(company.Lookup(DebtorFin.Out30, {acme}), 55);
    EXPECT_EQ(company.Lookup(DebtorFin.Out90, {newcomer}), 5);
    EXPECT_TRUE(BooksAreInOrder());
}

// No table is open while the workstations start, since a new process would share its locks.
class ManyWorkstations : public testing::Test, protected TestInstallation {
protected:
    static constexpr int kWorkstations = 8;
    static constexpr int kOpeningQty = 1000000;

    // The company is local, so it is closed again before a test body starts the first process.
    ManyWorkstations() {
        Company company(CompanyConnection(), prompts);
        AddBasics(company);
        for (const char* name : {"Slate", "Onyx"}) {
            items.push_back(
                AddItem(company, {.description = name, .shades = {{"A1", kOpeningQty}, {"B2", kOpeningQty}}}));
            customers.push_back(AddCustomer(company, QString(name) + " & Sons"));
        }
    }

    // Each sale takes one metre of each item, in either order.
    void Sell(int workstation, int sales, const ChildProcess::Line& parent) {
        Company company(CompanyConnection(), prompts);
        company.User().Logon(kAdministratorName, "");
        // Seeded with the workstation's number: the workstations differ from each other, but a run
        // can be repeated.
        std::mt19937 random(workstation);
        const auto shade = [&] { return random() % 2 == 0 ? "A1" : "B2"; };
        // Logging on is done before the wait, so that the sales themselves start together and
        // compete for the same rows.
        parent.Await();
        for (int sale = 0; sale < sales; ++sale) {
            const int first = random() % 2;
            const int customer = customers[random() % 2];
            AddInvoice(company, customer, {{items[first], 1, shade()}, {items[1 - first], 1, shade()}});
            if (sale % 3 == 0)
                Finalise(company, AddReceipt(company, customer, 50));
        }
    }

    ScriptedPrompts prompts;
    std::vector<int> items;
    std::vector<int> customers;
};

// Eight processes sell two items to two customers, taking the items in either order, so they meet
// on the same locks from both sides. Afterwards the numbers, the stock and the books must be those
// of sales made one by one.
TEST_F(ManyWorkstations, SellTheSameShadesToTheSameCustomers) {
    const int sales = FaultRuns(6);
    std::list<ChildProcess> workstations;
    for (int number = 0; number < kWorkstations; ++number) {
        workstations.emplace_back([&](const ChildProcess::Line& parent) {
            Sell(number, sales, parent);
            // A workstation's result is its count of messages, so 0 also means that the user was
            // told nothing.
            return prompts.TakeMessages().size();
        });
    }
    std::ranges::for_each(workstations, &ChildProcess::Signal);
    // One that waited for a lock in vain ends with an error.
    for (ChildProcess& workstation : workstations)
        EXPECT_EQ(workstation.Finish(), 0);

    Company company(CompanyConnection(), prompts);
    std::map<QString, std::set<int>> numbers;
    for (const Records& document : company.All(Tran))
        numbers[document.Get(Tran.TranType)].insert(document.Get(Tran.TranNo));
    const std::set<int>& invoices = numbers[TranKind::Invoice];
    ASSERT_EQ(std::ssize(invoices), kWorkstations * sales);
    // The set's size shows that no number was given twice, and this span that none was left out.
    EXPECT_EQ(*invoices.rbegin() - *invoices.begin() + 1, kWorkstations * sales);
    // Sales 0, 3, 6 and so on bring a receipt, which is a third rounded up: six sales give (6 + 2)
    // / 3 = 2.
    EXPECT_EQ(std::ssize(numbers[TranKind::FinalReceipt]), kWorkstations * ((sales + 2) / 3));
    for (const int item : items)
        EXPECT_EQ(InStock(company, item), 2 * kOpeningQty - kWorkstations * sales);
    EXPECT_TRUE(BooksAreInOrder(company));
}

}  // namespace
}  // namespace kovra
