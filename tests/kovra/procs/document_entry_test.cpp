/*
 * Runs the checks made while a document is being entered, on an order's header and line that are
 * open in two tables. A test edits these tables without saving, calls a rule through an entry that
 * refers to them, and looks at what came of it. Rules answer in different ways: some refuse with
 * an error, some ask the user, and some tell the user and may change the header. Cancelling the
 * edit afterwards brings back the stored order.
 */
#include "kovra/procs/company/datasets.h"
#include "kovra/procs/documents/header_checks.h"
#include "kovra/procs/documents/line_checks.h"
#include "tests/support/company/company_fixture.h"

namespace kovra {
namespace {

using testing::ElementsAre;

// The rules of entry on an order's stored header and first line, with no window about them.
class DocumentEntryRules : public testing_support::CompanyTest {
protected:
    // The members below are set up in the order they are declared, so the customer, the item and
    // the order exist by the time the tables look for the order's rows.
    DocumentEntryRules() {
        header.Open();
        EXPECT_TRUE(header.FindKey(order.no, order.type));
        line.Open();
        EXPECT_TRUE(line.FindKey(order.no, order.type, 1));
    }

    // The entry refers to the fixture's own tables, so a rule sees unsaved edits, and what a rule
    // changes can be read from the header afterwards.
    DocumentEntry Entry(EntryOptions options = {}) {
        return {.company = company, .header = header, .line = line, .kind = order.type, .options = options};
    }

    // What the rule refused with, or an empty text.
    QString RefusalOf(const std::function<void(const DocumentEntry&)>& rule) {
        try {
            // An error of another kind is not caught here and fails the test, so it cannot pass
            // for a refusal.
            rule(Entry());
        } catch (const VQ_Error& refusal) {
            return refusal.what();
        }
        return {};
    }

    const int acme = AddCustomer(company, "Acme");
    const int slate = AddItem(company, {.description = "Slate", .shades = {{"A1", 100}}});
    const TranKey order = AddOrder(company, acme, {{slate, 2, "A1", 100}});
    CompanyTable header{company, Tran};
    CompanyTable line{company, TranDetail};
};

TEST_F(DocumentEntryRules, RequiredFieldsRefuseWithTheirMessage) {
    using namespace HeaderChecks;
    using namespace LineChecks;
    // Without this setting, a missing sales person would be no reason to refuse.
    company.ChangeSettings(System, {{System.StaffCompulsory, true}});
    const struct {
        const char* what;
        Changes header;
        Changes line;
        std::function<void(const DocumentEntry&)> rule;
        QString refusal;
    } cases[] = {
        {"no branch", {{Tran.BranchId, 0}}, {}, RequireBranch, "A branch must be entered."},
        {"a branch", {{Tran.BranchId, basics.branch}}, {}, RequireBranch, ""},
        {"no sales person", {{Tran.StaffId, 0}}, {}, RequireStaffIfCompulsory, "A sales person must be entered."},
        {"no quantity", {}, {{TranDetail.Qty, 0.0}}, RequireQty, "A quantity must be chosen."},
        {"a text line", {}, {{TranDetail.StockId, kTextItem}, {TranDetail.Qty, 0.0}}, RequireQty, ""},
        {"no shade",
         {},
         {{TranDetail.Shade, ""}},
         [](const DocumentEntry& entry) { RequireShade(entry, "Pick one."); },
         "Pick one."},
        {"a shade of none",
         {},
         {{TranDetail.Shade, "Z9"}},
         [](const DocumentEntry& entry) { RequireExistingShade(entry, "No such shade."); },
         "No such shade."},
        {"a shade", {}, {}, [](const DocumentEntry& entry) { RequireExistingShade(entry, "No such shade."); }, ""},
    };
    // Each case alters the order in edit mode only and is then cancelled, so the next one starts
    // from the stored rows. The changes must be in place before the rule runs, as it reads the
    // tables and not the case.
    for (const auto& c : cases) {
        header.Edit();
        Apply(c.header, header);
        line.Edit();
        Apply(c.line, line);
        EXPECT_EQ(RefusalOf(c.rule), c.refusal) << c.what;
        header.Cancel();
        line.Cancel();
    }
    // These rules speak through the error alone; a message shown to the user as well would fail
    // here.
    EXPECT_THAT(prompts.TakeMessages(), ElementsAre());
}

TEST_F(DocumentEntryRules, ShortStockIsQueriedOnlyWhereTheUserWantsIt) {
    line.Edit();
    line.Set(TranDetail.Qty, 1000.0);
    // The quantity is far beyond the stock, but with the warning off nothing is asked. The two
    // messages expected below belong to the two calls that follow.
    LineChecks::QueryShortStock(Entry({.stockWarn = false}));
    prompts.WillAnswer(true);
    LineChecks::QueryShortStock(Entry({.stockWarn = true}));
    prompts.WillAnswer(false);
    // Answering no abandons the entry with Abort, while answering yes lets the same quantity
    // through.
    EXPECT_THROW(LineChecks::QueryShortStock(Entry({.stockWarn = true})), Abort);
    EXPECT_THAT(prompts.TakeMessages(),
                ElementsAre("There is not enough available stock. Is the quantity entered correct ?",
                            "There is not enough available stock. Is the quantity entered correct ?"));
    // What the stored line holds already counts as its own.
    line.Set(TranDetail.Qty, 100.0);
    // There are 100 in stock, of which this order holds 2. Only 98 would seem free for the 100
    // asked, but the line's own 2 are added back, so no question comes up.
    LineChecks::QueryShortStock(Entry({.stockWarn = true}));
    EXPECT_THAT(prompts.TakeMessages(), ElementsAre());
}

TEST_F(DocumentEntryRules, TheCustomerIsToldAndPutRight) {
    company.ChangeSettings(System, {{System.cbCheckDebtorOrderNo, true}});
    const TranKey earlier = AddOrder(company, acme, {{slate, 1, "A1", 100}}, {{Tran.OrderNo, "PO7"}});
    header.Edit();
    header.Set(Tran.OrderNo, "PO7");
    // A used order number brings a message but no refusal, and it names the earlier document, not
    // the one being edited.
    HeaderChecks::WarnOfUsedOrderNo(Entry());
    EXPECT_THAT(prompts.TakeMessages(),
                ElementsAre("This order number has been used before for this customer.\r\nInvoice # " +
                            QString::number(earlier.no)));

    company.Find(Debtors, {acme}).Update({{Debtors.DebtorType, "Q"}});
    HeaderChecks::DropCustomerInQuery(Entry());
    // The customer is taken off the header being edited instead of the entry being refused. The
    // stored order keeps its customer, since the edit is cancelled.
    EXPECT_EQ(header.Get(Tran.DebCredId), 0);
    EXPECT_THAT(prompts.TakeMessages(),
                ElementsAre("This customer is in query and cannot be used.\r\n\r\nPlease see your manager."));
    header.Cancel();
}

}  // namespace
}  // namespace kovra
