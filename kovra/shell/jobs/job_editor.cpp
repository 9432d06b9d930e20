/*
 * Edits one job together with the list of transactions linked to it. The dialog's own record is
 * the job, and tLinks holds the JobDetails rows for its JobId, each naming a document by its key.
 * The party, dates and totals in the grid are calculated from that document and are not stored
 * with the job. Links are made and removed by LinkToJob and UnlinkFromJob, after which the list is
 * reloaded.
 */
#include "kovra/shell/jobs/job_editor.h"

#include "kovra/common/dialogs/small_dialogs.h"
#include "kovra/common/frames/record_dialog.h"
#include "kovra/posting/documents/job_links.h"
#include "kovra/procs/counters.h"
#include "kovra/procs/documents/tran_kinds.h"
#include "kovra/projects/selections/selections.h"

namespace kovra {
namespace {

constexpr char kLinkFailed[] = "An error occured. Please check this transaction hasn't already been added.";
// The part after the semicolon is for negative amounts: 1234.5 shows as $1,234.50 and -20 as
// -$20.00.
constexpr char kMoney[] = "$,0.00;-$,0.00";

// These columns belong to no stored table. They name the calculated fields that AddLinkFields adds
// to tLinks and the grid shows.
constexpr Column<QString> TypeDescription{"TypeDescription"};
constexpr Column<QString> Customer{"Customer"};
constexpr Column<Date> TranDate{"TranDate"};
constexpr Column<Date> RequiredDate{"RequiredDate"};
constexpr Column<Date> FinalisedDate{"FinalisedDate"};
constexpr Column<double> TaxTotal{"TaxTotal", FieldType::Currency};
constexpr Column<double> TranTotal{"TranTotal", FieldType::Currency};

// For these kinds DebCredId in the Tran header names a row of Debtors; for those in IsPurchase it
// names one of Creditors. A kind in neither list shows no totals, and shows a customer and dates
// only if it is a colour selection.
bool IsCustomerDocument(const QString& kind) {
    return IsOneOf(kind, {TranKind::Estimate, TranKind::Order, TranKind::Invoice, TranKind::CustomerCredit,
                          TranKind::FinalCustomerCredit, TranKind::Receipt, TranKind::FinalReceipt});
}

bool IsPurchase(const QString& kind) {
    return IsOneOf(kind, {TranKind::PurchaseOrder, TranKind::FinalPurchaseOrder});
}

// A date of 0 and a total of 0 show as empty cells.
Value Shown(Date date) {
    return date.IsZero() ? Value() : Value(date);
}
Value Shown(double amount) {
    return amount == 0 ? Value() : Value(amount);
}

class JobEditor : public RecordDialog {
public:
    JobEditor(Office& office, const RecordArgs& args)
        : RecordDialog(office, "fJobsMnt", "Job Maintenance", Job.Description, args),
          tLinks(DetailTable(JobDetails.iJobByTranType, tRecord, {Job.JobId})) {
        // A JobId of 0 marks a job without a number. It gets one only when it is about to be
        // written, so a new job that is cancelled before any save uses up none.
        tRecord.BeforePost += [this] {
            if (tRecord.Get(Job.JobId) == 0)
                tRecord.Set(Job.JobId, GetNextTranNo(company_, SysNexts.NextJobId));
        };
        AddLinkFields();
        // Notes are edited in tLinks, a table apart from the job's record, so a pending edit there
        // has to be posted on OK and dropped on Cancel separately.
        BeforeAccept += [this] {
            if (tLinks.Editing())
                tLinks.Post();
        };
        BeforeReject += [this] { tLinks.Cancel(); };

        pmAdd
            .Add("pmColourSelection", "Colour Selection",
                 [this] { Link(Windows::ColourSelectionSearch, {TranKind::ColourSelection}); })
            .setEnabled(office.Has(Windows::ColourSelectionSearch.name));
        pmAdd.Add("pmEstimate", "Estimate / Order / Invoice", [this] { Link(Windows::DocumentSearch, {"EOI"}); });
        pmAdd.Add("pmCredit", "Credit", [this] { Link(Windows::DocumentSearch, {"DCALL"}); });
        pmAdd.Add("pmPurchase", "Purchase Order",
                  [this] { Link(Windows::SupplierDocumentSearch, {.searchType = "LFPO", .unreceivedOnly = false}); });
        bAdd.SetDropDown(pmAdd);
        bRemove.SetHint("Remove the selected transaction from the current job");
        bNotes.SetHint("Add or edit notes for transaction line items");

        gLinks.Add(TypeDescription, "Transaction").SetWidth(20);
        gLinks.Add(JobDetails.TranNo, "Transaction #").SetWidth(10);
        gLinks.Add(Customer, "Cust/Supplier").SetGrows();
        gLinks.Add(TranDate, "Tran Date").SetWidth(10);
        gLinks.Add(RequiredDate, "Required").SetWidth(10);
        gLinks.Add(FinalisedDate, "Finalised").SetWidth(10);
        gLinks.Add(TaxTotal, "GST").SetFormat(kMoney).SetWidth(10);
        gLinks.Add(TranTotal, "TranTotal").SetFormat(kMoney).SetWidth(11);
        gLinks.Add(JobDetails.Notes).SetWidth(20);
        gLinks.SortBy(gLinks.FindColumn("TranDate"));
        gLinks.SetRowsShown(8);

        eDescription = Box(Job.Description);
        Arrange(
            Stack{
                Form{
                    {"Job Id", lJobId, "Commenced", eCommenced},
                    {"Description", eDescription},
                    {"Status", eStatus},
                    {"Notes", MemoBox(Job.Notes)},
                },
                gLinks,
            },
            {&bAdd, &bRemove, &bNotes});
        SetFirstFocus(eCommenced);
        SetPreferredSize(900, 520);
    }

private:
    void AddLinkFields() {
        // header and kind read whichever row tLinks stands on when they are called. The
        // calculations keep copies of them, since they outlive this function.
        const auto header = [this] { return company_.Find(Tran, TranKeyOf(tLinks)); };
        const auto kind = [this] { return tLinks.Get(JobDetails.TranType); };
        tLinks.AddCalculated(TypeDescription, [kind] { return ExpandedType(kind()); });
        tLinks.AddCalculated(Customer, [this, kind, header] {
            if (IsColourSelection(kind())) {
                // A colour selection has its header in CSel and not in Tran, so its customer takes
                // two steps: from the link to the CSel row, then from its DebCredId to the name in
                // Debtors.
                const int debtorId = company_.Lookup(CSel.DebCredId, TranKeyOf(tLinks));
                return Value(company_.Lookup(Debtors.Company, {debtorId}));
            }
            if (IsCustomerDocument(kind()))
                return Value(company_.Lookup(Debtors.Company, {header().Get(Tran.DebCredId)}));
            if (IsPurchase(kind()))
                return Value(company_.Lookup(Creditors.Company, {header().Get(Tran.DebCredId)}));
            return Value();
        });
        const auto dateOf = [this, kind, header](const Column<Date>& tranColumn, const Column<Date>& selColumn) {
            // Captured by value, because the columns arrive as references and kind and header are
            // locals, while the calculation runs after this function has returned.
            return [=, this] {
                if (IsColourSelection(kind()))
                    return Shown(company_.Find(CSel, TranKeyOf(tLinks)).Get(selColumn));
                return IsCustomerDocument(kind()) || IsPurchase(kind()) ? Shown(header().Get(tranColumn)) : Value();
            };
        };
        tLinks.AddCalculated(TranDate, dateOf(Tran.TranDate, CSel.TranDate));
        tLinks.AddCalculated(RequiredDate, dateOf(Tran.RequiredDate, CSel.RequiredDate));
        tLinks.AddCalculated(FinalisedDate, dateOf(Tran.FinalisedDate, CSel.FinalisedDate));
        // Takes no CSel column, unlike dateOf, so the tax and total of a colour selection stay
        // empty.
        const auto totalOf = [kind, header](const Column<double>& column) {
            return [=] {
                return IsCustomerDocument(kind()) || IsPurchase(kind()) ? Shown(header().Get(column)) : Value();
            };
        };
        tLinks.AddCalculated(TaxTotal, totalOf(Tran.TaxTotal));
        tLinks.AddCalculated(TranTotal, totalOf(Tran.TranTotal));
    }

    // A job that was never saved has no number yet to link with, so it is saved first.
    template <typename Key>
    void Link(const Key& search, const DocumentSearchArgs& args) {
        // A job with unsaved changes is saved as well. This comes before the search, so the job
        // stays saved even if no document is then chosen.
        if (tRecord.Get(Job.JobId) == 0 || tRecord.Editing())
            Save();
        const std::optional<TranKey> found = office_.Ask(search, args);
        if (!found)
            return;
        if (tLinks.Editing())
            tLinks.Post();
        try {
            LinkToJob(company_, tRecord.Get(Job.JobId), *found);
        } catch (const std::exception&) {
            return ShowLinkFailed();
        }
        Reload(tLinks);
    }

    void Unlink() {
        if (tLinks.IsEmpty())
            return;
        // Taken while the row is still current; after the reload tLinks may stand on another
        // document.
        const TranKey document = TranKeyOf(tLinks);
        if (!Question("Delete the selected transaction : " + tLinks.Get(TypeDescription) + " # " +
                      QString::number(document.no)))
            return;
        // Unposted notes belong to the row that is about to go, so they are dropped here, whereas
        // Link posts them.
        tLinks.Cancel();
        try {
            UnlinkFromJob(company_, tRecord.Get(Job.JobId), document);
        } catch (const std::exception&) {
            return ShowLinkFailed();
        }
        Reload(tLinks);
    }

    // Reads the links again before the message appears, so that the grid behind it shows what is
    // stored and not a failed change.
    void ShowLinkFailed() {
        tLinks.Cancel();
        Reload(tLinks);
        ErrorInfo(kLinkFailed);
    }

    void EditNotes() {
        if (!tLinks.IsEmpty())
            EditMemo("Job Detail Message", tLinks.FieldOf(JobDetails.Notes));
    }

    // Must be declared before gLinks, which is built on it.
    CompanyTable& tLinks;
    Label lJobId{"lJobId", tRecord.FieldOf(Job.JobId)};
    LineEditor* eDescription = nullptr;
    DateEdit eCommenced{"eCommenced", tRecord.FieldOf(Job.Commenced)};
    ComboBox eStatus{"eStatus", tRecord.FieldOf(Job.Status), {{"New / In Progress", "N"}, {"Completed", "C"}}};
    Menu pmAdd;
    Button bAdd{"bAdd", "Add"};
    Button bRemove{"bRemove", "Remove", [this] { Unlink(); }};
    Button bNotes{"bNotes", "Notes", [this] { EditNotes(); }};
    Grid gLinks{"gLinks", tLinks};
};

}  // namespace

void RegisterJobEditor(WindowRegistry& registry) {
    registry.Add<JobEditor>(JobRecord);
}

}  // namespace kovra
