/*
 * Offers a window that lists one customer's invoices or orders for a range of dates and sends the
 * ticked ones to the printer. A change of customer, date or type runs LoadInvoices, which fills
 * the list and stores each document's number with its entry. Print goes through the list later and
 * builds the document keys from those numbers and the chosen type.
 */
#include "kovra/reports/batch/invoice_batch.h"

#include "kovra/common/lookups/list_lookup.h"
#include "kovra/common/office.h"
#include "kovra/common/printing/prints.h"
#include "kovra/common/window_keys.h"
#include "kovra/procs/accounts/periods.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/kinds.h"
#include "platform/core/format.h"
#include "platform/forms/controls/button.h"
#include "platform/forms/controls/list_box.h"
#include "platform/forms/editors/check_box.h"
#include "platform/forms/editors/date_edit.h"
#include "platform/forms/editors/label.h"
#include "platform/forms/window/layout.h"

namespace kovra {
namespace {

constexpr int kInvoices = 0;

class InvoiceBatchWindow : public Window {
public:
    // The dates are set before the Changed handlers are attached, so presetting them does not load
    // the list.
    explicit InvoiceBatchWindow(Office& office)
        : Window("frInvoiceBatch", "Batch Invoice Print"),
          company_(office.Books()),
          eDebtorId("eDebtorId", office, Lists::Customers) {
        eDebtorId.SearchWith(Windows::CustomerSearch);
        // Four stops for the five parts that LoadInvoices joins with tabs; a part added there
        // needs a stop here and a word in the heading line.
        lbInv.SetTabStops({10, 24, 34, 48});
        const Date posting = DebtorSystemDate(company_, false).date;
        eFrom.SetValue(Date(posting.Year(), posting.Month(), 1));
        // The day before the first of the next month is the last of this one, whatever its length:
        // for a posting date in February 2024 the range is 1 to 29 February.
        eTo.SetValue(Date(posting.Year(), posting.Month(), 1).AddMonths(1) - 1);
        // The list type is spelled out because the editors have different classes and a bare
        // braced list would have no common type.
        for (Editor* editor : std::initializer_list<Editor*>{&eDebtorId, &eFrom, &eTo, &rgType})
            editor->Changed += [this] { LoadInvoices(); };
        bPrint.SetHint("Print the report  (F5)");
        OnKey(Qt::Key_F5, [this] { Print(); });
        Stack{
            Form{{"Customer", eDebtorId}, {"Date From", eFrom, "Date To", eTo}},
            rgType,
            Group{"Invoice List", Stack{Paragraph("Tran No    Date          Client     Inv Total       Type"), lbInv}},
            Buttons{bPrint, bAll, bNone, Stretch, bClose},
        }
            .AttachTo(this);
        SetPreferredSize(560, 480);
        KeepStateIn(UserSettings(), "frInvoiceBatch");
        SetFirstFocus(eDebtorId);
    }

private:
    // Anything but the second button counts as invoices, even when no button is chosen.
    bool Invoices() const { return rgType.Index() != 1; }

    void LoadInvoices() {
        const auto from = eFrom.GetDate();
        const auto to = eTo.GetDate();
        if (!from || !to || eDebtorId.IsEmpty())
            return;
        lbInv.Clear();
        const int debtorId = eDebtorId.AsInteger();
        // Invoices are found by the date they were finalised, orders by the date they were made.
        // The date shown in the entry follows the same choice, so it always lies in the range
        // asked for.
        const TableIndex& index = Invoices() ? Tran.iDebCredFinDate : Tran.iDebCredTranDate;
        const QString kind = Invoices() ? TranKind::Invoice : TranKind::Order;
        // A reversed range leaves the list empty, as it has just been cleared.
        if (*to < *from)
            return;
        for (const Records& row : company_.Range(index, {debtorId, *from}, {debtorId, *to})) {
            // The range fixes customer and date only, so documents of other kinds turn up in it
            // and are passed over here.
            if (row.Get(Tran.TranType) != kind)
                continue;
            const Date date = Invoices() ? row.Get(Tran.FinalisedDate) : row.Get(Tran.TranDate);
            const QString entry =
                QStringList{QString::number(row.Get(Tran.TranNo)), DateToStr(date),
                            QString::number(row.Get(Tran.ClientId)), FormatMoney(row.Get(Tran.TranTotal)).trimmed(),
                            Invoices() ? "Inv" : "Order"}
                    .join('\t');
            // The number is kept as the value of the entry, so Print need not read it back from
            // the text.
            lbInv.Add(entry, row.Get(Tran.TranNo));
        }
    }

    // Each ticked document prints once, in the order of the list, and is marked as printed.
    void Print() {
        const bool invoices = Invoices();
        for (int index = 0; index < lbInv.count(); ++index) {
            if (!lbInv.Checked(index))
                continue;
            // A number alone does not name a document; the key needs the kind as well.
            const TranKey document{lbInv.ValueAt(index).AsInteger(), invoices ? TranKind::Invoice : TranKind::Order};
            PrintDocument(company_, invoices ? Prints::Invoice : Prints::Order, document, 1);
            UpdateTranPrinted(company_, document, invoices ? Tran.InvPrinted : Tran.OrderPrinted);
        }
    }

    Company& company_;
    // Has no initialiser here because it needs the office, which only the constructor has.
    ListLookup eDebtorId;
    DateEdit eFrom{"eFrom"};
    DateEdit eTo{"eTo"};
    RadioGroup rgType{"rgType", "Show...", {"Invoices", "Orders"}, 2};
    CheckList lbInv{"lbInv"};
    Button bPrint{"bPrint", "&Print", [this] { Print(); }};
    Button bAll{"bAll", "All", [this] { lbInv.CheckAll(true); }};
    Button bNone{"bNone", "None", [this] { lbInv.CheckAll(false); }};
    Button bClose{"bClose", "&Close", [this] { Close(); }};
};

}  // namespace

void RegisterBatchPrintWindow(WindowRegistry& registry) {
    registry.AddChild<InvoiceBatchWindow>("frInvoiceBatch");
}

}  // namespace kovra
