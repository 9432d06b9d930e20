// An account's ledger between two dates. The ledger follows the account chosen in a table of accounts, which the
// window navigates, so it is a window of its own rather than an enquiry.

#include "kovra/common/accounts/ledger_enquiry.h"

#include <QScopeGuard>

#include "kovra/common/accounts/enquiry_print.h"
#include "kovra/common/appearance.h"
#include "kovra/common/kovra_window.h"
#include "kovra/procs/accounts/periods.h"
#include "platform/core/clock.h"
#include "platform/report/builders/list_design.h"

namespace kovra {
namespace {

constexpr char kMoneyFormat[] = "$,0.00;-$,0.00";

// The subtitle is made of placeholders such as [Name.Company], where Name is accountDataset. The
// constructor registers the accounts table under the same name, and the two must agree for the
// fields to be found.
report::Design LedgerDesign(const LedgerEnquiryDef& enquiry) {
    using namespace report;
    const QString party = enquiry.accountDataset;
    const auto field = [&](const char* name) { return QString("[%1.%2]").arg(party, name); };
    return ListDesign({
        .title = enquiry.reportName,
        .subtitle = QString(enquiry.accountLabel) + " : " + field("Company") + "\n" + field("Address1") + "  " +
                    field("Address2") + "\n" + field("Town") + "  " + field("PCode") + "\nPhone : " + field("Phone") +
                    "     Fax : " + field("Fax"),
        .dataset = "Ledger",
        .columns = {DateColumn("Date", "LDate"), TextColumn("Type", "Type", 30), TextColumn("Comments", "Comments"),
                    MoneyColumn("Amount", "Amount", 26), MoneyColumn("Balance", "Balance", 26)},
        .totalLabel = {},
    });
}

// The accounts table leads: its current row decides which account the ledger shows. The account
// box and the navigator both work by moving that table, and ApplyRange then sets the ledger's
// range from it and from the dates.
class LedgerEnquiry : public KovraWindow {
public:
    LedgerEnquiry(Office& office, const LedgerEnquiryDef& enquiry)
        : KovraWindow(office, enquiry.window, enquiry.caption),
          enquiry_(enquiry),
          tAccounts(Table(enquiry.byName)),
          tLedger(Table(enquiry.side.ledger)),
          print_(company_, enquiry.reportName, LedgerDesign(enquiry)) {
        print_.AddDataset("Ledger", tLedger);
        print_.AddDataset(enquiry.accountDataset, tAccounts);
        AddColumns();
        Arrange();

        const Date posting = PostingDateOf(enquiry.side);
        eFrom.SetValue(posting.StartOfMonth());
        eTo.SetValue(posting.EndOfMonth());
        // Attached after the dates are set, because the handler applies the range and reads them.
        // From here a move in the accounts table, by the navigator or by Locate, brings the box
        // and the ledger along.
        tAccounts.AfterScroll += [this] {
            eAccount.SetValue(tAccounts.Get(enquiry_.side.accountId));
            ApplyRange();
        };
        OpenOnTheNewestPosting();
        eAccount.SetValue(tAccounts.Get(enquiry_.side.accountId));
        // Attached after the box has its first value, so that filling it does not count as the
        // user's choice.
        eAccount.Changed += [this] { GoToAccount(); };
        for (DateEdit* date : {&eFrom, &eTo})
            date->Exit += [this] { ApplyRange(); };
        // Needed even after OpenOnTheNewestPosting, which moves nothing when the ledger is empty
        // or the account is already current.
        ApplyRange();
        bClear.SetIcon("edit-clear").SetHint("Clear the dates");
        SetFirstFocus(eAccount);
    }

private:
    // The side is told by its address, so a definition must refer to kCustomers itself; a copy of
    // it would be taken for suppliers. Copying the definition does no harm, as it holds the side
    // by reference.
    Date PostingDateOf(const AccountSide& side) {
        return &side == &kCustomers ? DebtorSystemDate(company_, false).date : CreditorSystemDate(company_, false);
    }

    // The account of the latest posting, so that the window opens on what has just happened.
    void OpenOnTheNewestPosting() {
        const TableIndex& byDate = &enquiry_.side == &kCustomers ? DebtorLedger.iDate : CreditorLedger.iDate;
        // With no posting at all the accounts table stays where it opened. The account column has
        // the same name in the ledger and in the accounts, so it serves both to read the id and to
        // locate it.
        if (const Records newest = company_.Last(byDate, {}))
            tAccounts.Locate({enquiry_.side.accountId.Name()}, {newest.Get(enquiry_.side.accountId)});
    }

    // The DebtorLedger columns are used for either side, so the suppliers' ledger must have fields
    // that answer to them. A column added here has to exist in both ledgers.
    void AddColumns() {
        gLedger.Add(DebtorLedger.LDate, "Date").SetWidth(11);
        gLedger.Add(DebtorLedger.Type, "Type").SetWidth(16);
        gLedger.Add(DebtorLedger.Comments, "Comments").SetWidth(30).SetGrows();
        gLedger.Add(DebtorLedger.Amount, "Amount").SetWidth(13).SetFormat(kMoneyFormat);
        gLedger.Add(DebtorLedger.Balance, "Balance").SetWidth(13).SetFormat(kMoneyFormat);
        gLedger.Add(DebtorLedger.TransNo).Hide();
        gLedger.Add(enquiry_.side.accountId.Name()).Hide();
        // The style is asked for row by row and reads the type from the table's current record.
        // Rows that carry a balance forward are set apart from ordinary postings.
        gLedger.SetRowStyle([this] {
            const QString type = tLedger.Get(DebtorLedger.Type);
            return type == "Month Opening" || type == "Opening Balance" ? cxsMonthOpening : CellStyle{};
        });
        gLedger.Activated += [this] { OpenDocument(); };
    }

    void Arrange() {
        Navigator* navigator = new Navigator("DBNavigator", tAccounts);
        Stack all{Across{
            Form{{enquiry_.accountLabel, eAccount}, {"Date &Range", Across{eFrom, "To", eTo, bClear}}},
            Stretch,
            Stack{Across{navigator, Stretch}, Buttons{print_.bPrint, CloseButton()}},
        }};
        all.Add(gLedger, 1);
        all.AttachTo(this);
        SetPreferredSize(860, 520);
    }

    void GoToAccount() {
        // The comparison ends the circle between box and table: Locate scrolls the table, the
        // scroll sets the box, and by then the two ids agree, so there is no second Locate. An
        // emptied box leaves the table on its account.
        if (!eAccount.IsEmpty() && eAccount.AsInteger() != tAccounts.Get(enquiry_.side.accountId))
            tAccounts.Locate({enquiry_.side.accountId.Name()}, {eAccount.GetValue()});
        ApplyRange();
    }

    // Always of the account on which the table stands. An empty To is today, an empty From the beginning.
    void ApplyRange() {
        // The ledger's index must begin with the account and then the date. For account 42 from 1
        // to 31 March the range is {42, 1 March} to {42, 31 March}; with From empty it starts at
        // {42}, the account's first row.
        const int accountId = tAccounts.Get(enquiry_.side.accountId);
        const Date to = eTo.IsEmpty() ? Today() : eTo.GetValue().AsDate();
        tLedger.DisableControls();
        // The guard turns the controls on again at every way out, an exception included. It goes
        // off after Last, so the grid does not show the steps between the old range and the new.
        const QScopeGuard thaw([this] { tLedger.EnableControls(); });
        tLedger.CancelRange();
        if (eFrom.IsEmpty())
            tLedger.SetRange({accountId}, {accountId, to});
        else
            tLedger.SetRange({accountId, eFrom.GetValue().AsDate()}, {accountId, to});
        tLedger.Last();  // the newest row, with the balance as it stands
    }

    void OpenDocument() {
        if (tLedger.IsEmpty())
            return;
        const QString type = tLedger.Get(DebtorLedger.Type);
        // The first opener that matches the type and whose window this program has is used. A row
        // with no such opener, an opening balance perhaps, does nothing on a double click.
        for (const LedgerOpener& opener : enquiry_.opens) {
            if (type == opener.type && office_.Has(opener.window))
                return opener.open(office_, tLedger.Get(DebtorLedger.TransNo));
        }
    }

    // Declared ahead of the boxes because their initialisers read it, and members are built in the
    // order of declaration.
    const LedgerEnquiryDef enquiry_;
    CompanyTable& tAccounts;
    CompanyTable& tLedger;
    EnquiryPrint print_;

    ListLookup eAccount{enquiry_.accountBox, office_, enquiry_.accounts};
    DateEdit eFrom{"eFrom"};
    DateEdit eTo{"eTo"};
    // The date boxes apply the range when they are left, which clearing them from code does not
    // do, so it is applied here. The result is the account's ledger from its beginning up to
    // today.
    Button bClear{"bClear", "", [this] {
                      eFrom.Clear();
                      eTo.Clear();
                      ApplyRange();
                  }};
    Grid gLedger{"gLedger", tLedger};
};

}  // namespace

// The definition is copied for windows opened later, but its side, list and index are references
// and must last as long as the registry.
void RegisterLedgerEnquiry(WindowRegistry& registry, const LedgerEnquiryDef& enquiry) {
    registry.AddChild(enquiry.window,
                      [enquiry](Office& office) { return std::make_unique<LedgerEnquiry>(office, enquiry); });
}

}  // namespace kovra
