// The payments allocated to one document, and the receipts or payments of the accounts, each with its allocations.
// Not on the enquiry frame: the document view is one record, not a grid; the receipts list shows every row at
// opening yet reads again only on "Re&fresh", has a one-day filter that an empty box drops, and two grids in a fixed
// share without a splitter, more than one addition to the frame.

#include "kovra/common/accounts/payment_enquiries.h"

#include "kovra/common/accounts/date_presets.h"
#include "kovra/common/kovra_window.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/documents/tran_kinds.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr char kMoneyFormat[] = "$,0.00;-$,0.00";
// These columns are calculated or looked up by the windows below, except that Company is the
// account's own field in the first window and a lookup field in the second.
constexpr Column<QString> TypeDesc{"TypeDesc"};
constexpr Column<double> Owing{"LeftOwing", FieldType::Currency};
constexpr Column<QString> BranchName{"Branch"};
constexpr Column<Date> AllocDate{"AllocDate"};
constexpr Column<QString> Company{"Company"};

// Gives the filter text that keeps Tran to the listed kinds of document.
QString KindList(const QStringList& kinds) {
    return FilterText({Condition::In("TranType", {kinds.begin(), kinds.end()})});
}

// The document is the master, and two detail tables follow it: the account it belongs to and the
// allocations made to it. Moving tTran, by the navigator or by a search, is therefore all it takes
// to change the whole window.
class DocumentPayments : public KovraWindow {
public:
    DocumentPayments(Office& office, const DocumentPaymentsDef& enquiry)
        : KovraWindow(office, enquiry.window, enquiry.caption),
          enquiry_(enquiry),
          tTran(Table(Tran, KindList(enquiry.kinds))),
          tAccount(DetailTable(enquiry.accounts, tTran, Tran.DebCredId)),
          tAlloc(DetailTable(Allocation.iATranNo, tTran, {Tran.TranNo, Tran.TranType})) {
        tTran.AddCalculated(TypeDesc, [this] { return ExpandedType(tTran.Get(Tran.TranType)); });
        // Worked out for the current row from its key and total, and not read from a stored field.
        tTran.AddCalculated(Owing, [this] { return LeftOwing(company_, TranKeyOf(tTran), tTran.Get(Tran.TranTotal)); });
        AddLookupField(company_, tTran, BranchName, Tran.BranchId, Branch.Name);
        // An allocation's date is the date of the document that paid, looked up in Tran by the
        // row's own key.
        tAlloc.AddCalculated(AllocDate, [this] { return company_.Lookup(Tran.TranDate, TranKeyOf(tAlloc)); });
        gAlloc.Add(Allocation.TranNo, enquiry.payerCaption).SetWidth(12);
        gAlloc.Add(AllocDate, "Date").SetWidth(12);
        gAlloc.Add(Allocation.Amount, "Amount ").SetWidth(14).SetFormat(kMoneyFormat);
        Arrange();
        SetFirstFocus(bFindTran);
    }

private:
    void Arrange() {
        Form document{
            {enquiry_.dateLabel, Shown(tTran[Tran.TranDate])},
            {"Finalise Date", Shown(tTran[Tran.FinalisedDate])},
        };
        // The definition decides just whether the box is shown; the lookup field is there in
        // either case.
        if (enquiry_.withBranch)
            document.Add({"Branch", Shown(tTran[BranchName])});
        document.Add({enquiry_.totalLabel, Shown(tTran[Tran.TranTotal])});
        document.Add({"Left Owing", Shown(tTran[Owing])});
        Stack all{
            Across{Form{{enquiry_.numberLabel, Across{Shown(tTran[Tran.TranNo]), bFindTran}}}, Shown(tTran[TypeDesc]),
                   Stretch},
            SideBySide{Group{enquiry_.accountGroup,
                             Form{
                                 {"Company", Shown(tAccount[Company])},
                                 {"Address", Shown(tAccount[Column<QString>{"Address1"}])},
                                 {"", Shown(tAccount[Column<QString>{"Address2"}])},
                                 {"", Across{Shown(tAccount[Column<QString>{"Town"}]),
                                             Shown(tAccount[Column<QString>{"PCode"}])}},
                                 {"Phone", Shown(tAccount[Column<QString>{"Phone"}])},
                                 {"Fax", Shown(tAccount[Column<QString>{"Fax"}])},
                             }},
                       Group{enquiry_.documentGroup, document}},
        };
        // The weight gives the grid the height that is left over.
        all.Add(gAlloc, 1);
        all.Add(Buttons{new Navigator("DBNavigator", tTran), bResetFullyPaid, Stretch, CloseButton()});
        all.AttachTo(this);
        SetPreferredSize(760, 520);
    }

    void FindDocument() {
        const auto found = office_.Ask(enquiry_.search, {.searchType = enquiry_.searchType});
        // Giving up the search leaves the document that is shown.
        if (!found)
            return;
        // Drops an edit that is still open, so that moving to the found document does not carry it
        // along.
        tTran.Cancel();
        // The key is number and type together, as two kinds of document may share a number.
        tTran.FindKey(found->no, found->type);
    }

    void ResetFullyPaid() {
        if (tTran.IsEmpty())
            return;
        const WaitCursor busy;
        // The flag is written by key and not through tTran, so the table is refreshed afterwards
        // to show it.
        WriteFullyPaid(company_, TranKeyOf(tTran));
        tTran.Refresh();
    }

    // Copied, because the handlers and Arrange read it after the constructor's argument may have
    // gone.
    const DocumentPaymentsDef enquiry_;
    CompanyTable& tTran;
    CompanyTable& tAccount;
    CompanyTable& tAlloc;
    Button& bFindTran = *NewIconButton("bFindTran", "edit-find", "Find a transaction", [this] { FindDocument(); });
    Button& bResetFullyPaid =
        *NewIconButton("bResetFullyPaid", "view-refresh", "Reset \"Fully Paid\" flag", [this] { ResetFullyPaid(); });
    Grid gAlloc{"gAlloc", tAlloc};
};

// Receipts or payments above, and below them the allocations of the current one. Typing in the
// filter boxes changes nothing until Refresh runs, by the button or F5.
class PaymentsEnquiry : public KovraWindow {
public:
    PaymentsEnquiry(Office& office, const PaymentsEnquiryDef& enquiry)
        : KovraWindow(office, enquiry.window, enquiry.caption),
          enquiry_(enquiry),
          tTran(Table(
              Tran, FilterText({Condition::In("TranType", {QString(enquiry.openKind), QString(enquiry.finalKind)})}))),
          tAlloc(DetailTable(Allocation, tTran, {Tran.TranNo, Tran.TranType})) {
        AddLookupField(company_, tTran, Company, Tran.DebCredId, enquiry.accountName);
        gTran.Add(Tran.TranDate, enquiry.dateCaption).SetWidth(11);
        gTran.Add(Company, enquiry.accountLabel).SetWidth(30).SetGrows();
        gTran.Add(Tran.Payment).SetWidth(13).SetFormat(kMoneyFormat);
        gTran.Add(Tran.Discount).SetWidth(13).SetFormat(kMoneyFormat);
        gTran.Add(Tran.TranType, enquiry.kindCaption).SetWidth(7);
        gTran.Add(Tran.TranNo, enquiry.numberCaption).SetWidth(11).SetFormat(",0;-,0");
        gAlloc.Add(Allocation.TranNo, enquiry.payerCaption).SetWidth(12);
        gAlloc.Add(Allocation.ATranNo, "Trans No").SetWidth(12);
        gAlloc.Add(Allocation.Amount).SetWidth(14).SetFormat(kMoneyFormat);
        OnKey(Qt::Key_F5, [this] { Refresh(); });
        Arrange();
        SetFirstFocus(eAccount);
    }

private:
    void Arrange() {
        Form filter{{enquiry_.accountLabel, eAccount}};
        // With a range there are two boxes and the preset button that fills them. Otherwise eFrom
        // alone stands for a single day, and eTo is left out of the window.
        if (enquiry_.dateRange)
            filter.Add({"Date From", eFrom, "Date To", Across{eTo, DatePresetButton(eFrom, eTo, DatePresets::Full)}});
        else
            filter.Add({enquiry_.dateCaption, eFrom});
        Stack all{Across{Group{"Main Filter", filter}, Stack{bRefresh, CloseButton(), Stretch}}};
        // The grids share the height three to one.
        all.Add(gTran, 3);
        all.Add(gAlloc, 1);
        all.AttachTo(this);
        SetPreferredSize(820, 560);
    }

    void Refresh() {
        // F5 can arrive while a box is being typed in. Moving the focus makes the user leave that
        // box before its value is read.
        bRefresh.setFocus();
        const WaitCursor busy;
        // The kinds are put in again, so that this filter is complete in itself and does not lean
        // on the one the table was opened with.
        Conditions conditions{Condition::In("TranType", {QString(enquiry_.openKind), QString(enquiry_.finalKind)})};
        if (!eAccount.IsEmpty())
            conditions << Equals("DebCredId", eAccount.AsInteger());
        // An empty box adds no condition. For account 42 from 1 to 31 March, a range gives
        // DebCredId = 42, TranDate >= 1 March and TranDate <= 31 March; without a range, 1 March
        // in the one box gives TranDate = 1 March.
        if (!eFrom.IsEmpty())
            conditions << Compared("TranDate", enquiry_.dateRange ? ">=" : "=", eFrom.GetValue().AsDate());
        // dateRange is tested as well, since the box is not on the window without it.
        if (enquiry_.dateRange && !eTo.IsEmpty())
            conditions << Compared("TranDate", "<=", eTo.GetValue().AsDate());
        FilterRows(tTran, conditions);
    }

    // Stands before eAccount, whose initialiser reads the box name and the list from it.
    const PaymentsEnquiryDef enquiry_;
    CompanyTable& tTran;
    CompanyTable& tAlloc;
    ListLookup eAccount{enquiry_.accountBox, office_, enquiry_.accounts};
    DateEdit eFrom{"eFrom"};
    DateEdit eTo{"eTo"};
    Button bRefresh{"bRefresh", "Re&fresh", [this] { Refresh(); }};
    Grid gTran{"gTran", tTran};
    Grid gAlloc{"gAlloc", tAlloc};
};

}  // namespace

// The maker keeps its own copy of the definition and each window takes another, so the caller's
// need not last. Anything the definition refers to must.
void RegisterDocumentPayments(WindowRegistry& registry, const DocumentPaymentsDef& enquiry) {
    registry.AddChild(enquiry.window,
                      [enquiry](Office& office) { return std::make_unique<DocumentPayments>(office, enquiry); });
}

// Customers and suppliers can each be registered here, as long as their definitions name different
// windows.
void RegisterPaymentsEnquiry(WindowRegistry& registry, const PaymentsEnquiryDef& enquiry) {
    registry.AddChild(enquiry.window,
                      [enquiry](Office& office) { return std::make_unique<PaymentsEnquiry>(office, enquiry); });
}

}  // namespace kovra
