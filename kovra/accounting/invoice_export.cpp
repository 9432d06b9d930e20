// The export of invoices to the accounting service: invoices are ticked in the grid for a run that exports them, so it
// is a window of its own rather than an enquiry.

#include <QButtonGroup>
#include <set>

#include "kovra/accounting/accounting.h"
#include "kovra/accounting/document_run.h"
#include "kovra/accounting/invoice_body.h"
#include "kovra/accounting/service/connection.h"
#include "kovra/accounting/service/json_text.h"
#include "kovra/accounting/service/service_settings.h"
#include "kovra/common/dialogs/logon_dialogs.h"
#include "kovra/common/kovra_window.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/schema/account_tables.h"
#include "kovra/schema/document_tables.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// The chosen view decides which invoices are listed and what the Start button does with the ticked
// ones.
enum class View { Export, MarkExported, MarkNotExported };

// Orders keys by number and then by type, so two keys are the same tick only when both agree.
struct KeyOrder {
    bool operator()(const TranKey& a, const TranKey& b) const {
        return std::tie(a.no, a.type) < std::tie(b.no, b.type);
    }
};

// Lists invoices in a grid, lets the user tick some, and either sends them to the accounting
// service or only sets their exported flag. The three buttons at the top choose the view, which
// sets the filter on tInv, and Start acts on the ticks under that view. Ticks live in ticked_ by
// invoice key, not in the table, and are dropped whenever a view is chosen or the dates are
// refreshed, so a run cannot touch an invoice ticked in an earlier list.
class InvoiceExport : public KovraWindow {
public:
    explicit InvoiceExport(Office& office) : KovraWindow(office, "fAcctXeroInv", "Export Invoices To Xero") {
        AddTranFields(company_, tInv, Debtors.Company);
        // The tick column has no table field behind it: both callbacks use the key of the row tInv
        // stands on. The casts to void are needed because insert and erase return different types,
        // which the two arms of a conditional cannot have.
        gInvoices.AddTick(
            "Export", "Export", [this] { return ticked_.contains(Key()); },
            [this](bool tick) { tick ? void(ticked_.insert(Key())) : void(ticked_.erase(Key())); });
        // The return type is spelled out because a lambda would otherwise return a copy of the
        // column, and the SetWidth and SetVisible calls below would miss the one in the grid.
        const auto shown = [this](const QString& field, const QString& caption) -> GridColumn& {
            return gInvoices.Add(field, caption).SetReadOnly().SetFocusable(false);
        };
        shown("TranNo", "Invoice No");
        shown("TranType", "Type").SetWidth(5);
        shown("Company", "Customer");
        shown("TranDate", "Date");
        shown("Staff", "Staff");
        shown("FinalisedDate", "Finalised Date");
        shown("TaxTotal", "GST");
        shown("TranTotal", "Total");
        shown("ClientCompany", "Client").SetVisible(false);
        shown("Branch", "Branch").SetVisible(false);
        shown("JobNo", "Job No").SetVisible(false);
        shown("FullyPaid", "Fully Paid").SetVisible(false);
        shown("Reference", "Reference").SetVisible(false);
        gInvoices.SetTools({.sorting = true, .customising = true});
        RememberLayout(gInvoices);

        for (Button* view : {&bExport, &bMarkExported, &bMarkNotExported}) {
            view->setCheckable(true);
            views_.addButton(view);
        }
        views_.setExclusive(true);
        bExport.setChecked(true);
        // Hiding the two marking views is only the first barrier; Execute asks for the
        // administrator right again.
        const bool admin = company_.User().UserAdmin();
        bMarkExported.setVisible(admin);
        bMarkNotExported.setVisible(admin);

        Stack{
            Across{bExport, bMarkExported, bMarkNotExported, Stretch},
            pDates.With(Across{"From Invoice Date", eFrom, "To Invoice Date", eTo, bRefresh, Stretch}),
            gInvoices,
            Across{bAll, bNone, pb, bStop, Stretch, bExecute, CloseButton()},
        }
            .AttachTo(this);
        DocumentRun::Prepare(*this, pb, bStop);
        SetPreferredSize(900, 560);
        AfterShow += [this] { ShowView(View::Export); };
    }

private:
    TranKey Key() const { return TranKeyOf(tInv); }

    // Empties the ticks and closes the table before the filter changes. The export view opens its
    // list at once, while the marking views leave the table closed until Refresh is pressed, which
    // is why TickAll and Ticked first ask whether it is active.
    void ShowView(View view) {
        view_ = view;
        ticked_.clear();
        tInv.Close();
        if (view == View::Export) {
            // An invoice with only one of its two documents sent still has AcctExported false, so
            // it is listed again here for the rest.
            tInv.SetFilter(FilterText({Equals("TranType", QString(TranKind::Invoice)), "AcctExported = False"}));
            tInv.SetFiltered(true);
            tInv.Open();
            pDates.hide();
            tInv.First();
            gInvoices.setFocus();
        } else {
            tInv.SetFilter({});
            pDates.show();
            eFrom.setFocus();
        }
        gInvoices.Refresh();
    }

    // Fills the list of a marking view. An empty start date means 1 January 1970 and an empty end
    // date means today. Both ends are included, and they are compared with FinalisedDate, not with
    // TranDate.
    void RefreshDates() {
        CommitEditor();
        const Date from = eFrom.GetDate().value_or(Date(1970, 1, 1));
        const Date to = eTo.GetDate().value_or(Today());
        ticked_.clear();
        tInv.Close();
        // Lists the invoices that are in the opposite state to the one the view sets: marking as
        // exported shows those not yet exported, and the other way round.
        tInv.SetFilter(FilterText({Equals("TranType", QString(TranKind::Invoice)),
                                   view_ == View::MarkExported ? "AcctExported = False" : "AcctExported = True",
                                   Compared("FinalisedDate", ">=", from), Compared("FinalisedDate", "<=", to)}));
        tInv.SetFiltered(true);
        tInv.Open();
        tInv.First();
        gInvoices.Refresh();
    }

    // Works on the rows the grid shows, so a ticked invoice that is not among them keeps its tick.
    void TickAll(bool tick) {
        if (!tInv.Active())
            return;
        gInvoices.ForEachShownRow([&] { tick ? void(ticked_.insert(Key())) : void(ticked_.erase(Key())); });
        gInvoices.Refresh();
    }

    // The ticked invoices in the order the list shows them.
    std::vector<TranKey> Ticked() {
        std::vector<TranKey> keys;
        if (tInv.Active())
            gInvoices.ForEachShownRow([&] {
                // Walking the shown rows rather than ticked_ gives the order of the list, and
                // leaves out a ticked key whose row is not shown.
                if (ticked_.contains(Key()))
                    keys.push_back(Key());
            });
        return keys;
    }

    // One Start button serves all three views. Exporting needs no administrator account here,
    // marking does; both ask for the password later.
    void Execute() {
        if (view_ == View::Export)
            return ExportInvoices();
        if (!company_.User().UserAdmin())
            return Information(view_ == View::MarkExported
                                   ? "You need to login with an administrator account to mark invoices as exported."
                                   : "You need to login with an administrator account to mark invoices as not "
                                     "exported.");
        MarkInvoices(view_ == View::MarkExported);
    }

    // One document of an invoice; the id is stored as soon as it returns, so that a run that breaks off later sends
    // nothing twice.
    void SendDocument(const TranKey& key, const QString& kind, DocumentRun& run) {
        // The stored id is the record that this document has gone. A filled column ends the call
        // here, so a repeated run does not create the document a second time.
        const TableColumn<QString>& field = kind == kSalesInvoice ? Tran.SaleAcctId : Tran.PurchAcctId;
        if (!company_.Lookup(field, key).isEmpty())
            return;
        const QString document =
            QString("Invoice %1 (%2)").arg(key.no).arg(kind == kSalesInvoice ? "sales invoice" : "purchase bill");
        try {
            // Checked before each document and not once per run, because a long run can outlast
            // the 25 minutes after which a token is refreshed.
            CheckTokenValidity(company_);
            const ApiAnswer answer = CallApi(company_, "PUT", ApiUrl("Invoices"), InvoiceBody(company_, key, kind));
            // Success is judged by the returned id, not by the status: an answer without one
            // counts as a refusal, and its text goes into the report.
            const QString id = ReturnedValue("", "Invoices", "InvoiceID", answer.body);
            if (id.isEmpty()) {
                run.Refused(document, RefusalReason(answer.status, answer.body));
                return;
            }
            // The row is read afresh, so the other document's id is seen if it was stored a moment
            // ago. After the sales invoice of a new export PurchAcctId is still empty and
            // AcctExported stays false; after the bill SaleAcctId is filled and it becomes true.
            Records invoice = company_.Find(Tran, key);
            const bool both = !invoice.Get(kind == kSalesInvoice ? Tran.PurchAcctId : Tran.SaleAcctId).isEmpty();
            invoice.Update({{field, id.left(128)}, {Tran.AcctExported, both}});
        } catch (const UserError& error) {
            // CallApi throws this when no answer came. It is reported like a refusal and the run
            // carries on with the next document.
            run.Refused(document, error.Message());
        }
    }

    // Asks for the password, checks the connection, then takes the ticked invoices one by one and
    // reports at the end those that failed.
    void ExportInvoices() {
        if (!ConfirmPassword(company_.User()))
            return;
        // The keys are copied out now because ShowView empties ticked_ at the end of the run.
        const std::vector<TranKey> keys = Ticked();
        const std::optional<ServiceConnection> connection = ReadConnection(company_);
        // With nothing ticked the connection does not matter, and the run passes through with no
        // invoices.
        if (!keys.empty() && (!connection || connection->tenant.isEmpty()))
            return Information("The company is not connected to the accounting service.");
        {
            DocumentRun run(*this, pb, bStop, static_cast<int>(keys.size()));
            tInv.DisableControls();
            // The destructor switches the controls back on however the block is left, also when an
            // exception ends the run.
            struct Resume {
                Dataset& rows;
                ~Resume() { rows.EnableControls(); }
            } resume{tInv};
            for (const TranKey& key : keys) {
                // Stop takes effect between invoices, so the one in hand still has both its
                // documents tried.
                if (run.Stopped())
                    break;
                run.Step();
                QString reason;
                // Only kinds without a stored id are checked. If the sales invoice went earlier
                // and the bill is missing, a customer group without a contact no longer matters.
                // For a new invoice one reason against either kind holds back both, before
                // anything is sent.
                for (const char* kind : {kSalesInvoice, kPurchaseBill})
                    if (reason.isEmpty() &&
                        company_.Lookup(kind == kSalesInvoice ? Tran.SaleAcctId : Tran.PurchAcctId, key).isEmpty())
                        reason = UnsendableReason(company_, key, kind);
                if (!reason.isEmpty()) {
                    run.Refused(QString("Invoice %1").arg(key.no), reason);
                    continue;
                }
                // Each document on its own: a refused sales invoice still lets the bill go, and the next run
                // sends only what is missing.
                SendDocument(key, kSalesInvoice, run);
                SendDocument(key, kPurchaseBill, run);
            }
            // The list is rebuilt before the report appears, so the invoices that are now complete
            // have already left it.
            ShowView(View::Export);
            run.Report("These invoices were not exported:");
        }
    }

    // Writes the flag alone; the ids of documents already sent stay in the row. An invoice that
    // can no longer be found is passed over.
    void MarkInvoices(bool exported) {
        if (!ConfirmPassword(company_.User()))
            return;
        for (const TranKey& key : Ticked())
            if (Records invoice = company_.Find(Tran, key))
                invoice.Update({{Tran.AcctExported, exported}});
        // The marked invoices no longer match the filter, so reading the list again removes them
        // and clears the ticks.
        RefreshDates();
    }

    // Members are built in the order they are declared, so this must stay above gInvoices, which
    // is constructed from it.
    CompanyTable& tInv = Table(Tran);
    std::set<TranKey, KeyOrder> ticked_;
    View view_ = View::Export;
    QButtonGroup views_;

    Button bExport{"bExport", "&Export Invoices", [this] { ShowView(View::Export); }};
    Button bMarkExported{"bMarkExported", "&Mark as Exported", [this] { ShowView(View::MarkExported); }};
    Button bMarkNotExported{"bMarkNotExported", "Mark as &Not Exported", [this] { ShowView(View::MarkNotExported); }};
    Panel pDates{"pDates"};
    DateEdit eFrom{"eFrom"};
    DateEdit eTo{"eTo"};
    Button bRefresh{"bRefresh", "&Refresh", [this] { RefreshDates(); }};
    Grid gInvoices{"gInvoices", tInv};
    Button bAll{"bAll", "Check &all invoices", [this] { TickAll(true); }};
    Button bNone{"bNone", "&Uncheck all invoices", [this] { TickAll(false); }};
    ProgressBar pb{"pb"};
    Button bStop{"bStop", "S&top"};
    Button bExecute{"bExecute", "&Start", [this] { Execute(); }};
};

}  // namespace

void RegisterInvoiceExport(WindowRegistry& registry) {
    registry.AddChild<InvoiceExport>("fAcctXeroInv");
}

}  // namespace kovra
