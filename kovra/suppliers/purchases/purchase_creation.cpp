// A purchase order for the ticked items of a customer's order or invoice, from one supplier at a time.

#include <QScopeGuard>

#include "kovra/common/kovra_window.h"
#include "kovra/posting/documents/purchases_from_sales.h"
#include "kovra/procs/lookups.h"
#include "kovra/suppliers/purchases/purchases.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {
namespace {

// Lists the stock items of the source document and, on OK, has the ticked ones ordered from the
// chosen supplier. The key of the new order is left in order_ for the caller to open.
class PurchaseCreation : public KovraWindow {
public:
    PurchaseCreation(Office& office, const TranKey& source)
        : KovraWindow(office, Windows::PurchaseFromDocument.name, "Purchase Order Creation"), source_(source) {
        eCreditorId.SearchWith(Windows::SupplierSearch).SetUpperCase();
        lbDetails.SetTabStops({10, 22, 36, 66}, {"Product", "Shade", "Manufacturer", "Stock Description"});
        eOrderNo.SetValue(QString::number(source.no));
        eOrderNo.SetReadOnly();
        eOrderNo.setFocusPolicy(Qt::ClickFocus);
        // A stock item is listed once, however many lines it has: lines for items 7, 9 and 7 give
        // two rows. The row shows the shade and line number of the first of them.
        for (const Records& line : company_.Range(TranDetail, source)) {
            const int stockId = line.Get(TranDetail.StockId);
            if (listed_.contains(stockId))
                continue;
            listed_ << stockId;
            // The cells are joined with tabs, so simplified() is needed to turn any tab or line
            // break in the description into a space; a tab left in would shift the columns.
            const QStringList cells{QString::number(stockId), line.Get(TranDetail.Shade),
                                    strStockShortCode(company_, stockId, Stock.ManCodeId),
                                    company_.Lookup(Stock.Description, {stockId}).simplified(),
                                    QString::number(line.Get(TranDetail.LineNo))};
            lbDetails.Add(cells.join('\t'), stockId);
        }
        lbDetails.setCurrentRow(0);
        // Create runs before the dialog is accepted, so Order() already holds the new key when
        // ShowModal returns true.
        BeforeAccept += [this] { Create(); };

        Stack all{Form{{"Order No", eOrderNo}, {"Supplier Id", eCreditorId}},
                  "Place a check next to each item that needs to be ordered for the chosen transaction"};
        all.Add(lbDetails, 1);
        all.Add(pb);
        all.Add(Buttons{bAll, bNone, Stretch, OkButton(), CancelButton()});
        all.AttachTo(this);
        pb.hide();
        SetPreferredSize(640, 400);
        SetFirstFocus(eCreditorId);
    }

    TranKey Order() const { return order_; }

private:
    void Create() {
        if (eCreditorId.AsInteger() == 0) {
            eCreditorId.Focus();
            Information("Please choose a creditor before creating the purchase order.");
            throw Abort();
        }
        std::vector<int> stockIds;
        for (const Value& stockId : lbDetails.CheckedValues())
            stockIds.push_back(stockId.AsInteger());
        try {
            const WaitCursor wait;
            // Hides the bar on success and on failure alike. When an exception is thrown, the bar
            // and the wait cursor are gone before the message below appears.
            const QScopeGuard done([this] { pb.hide(); });
            pb.show();
            // One step for each row of the list, ticked or not: an item ordered stands for the rows above it.
            pb.Start(listed_.size());
            int rowsDone = 0;
            // Turns a position in the list into the steps still to go. With rows 7, 9 and 12 and
            // only 9 ticked, item 9 moves the bar by 2 and the closing call by 1.
            const auto reach = [&](int rows) {
                pb.Step(rows - rowsDone);
                rowsDone = rows;
            };
            order_ = CreatePurchaseFromSale(company_, source_, eCreditorId.AsInteger(), stockIds,
                                            [&](int stockId) { reach(listed_.indexOf(stockId) + 1); });
            reach(listed_.size());
        } catch (const std::exception&) {
            Information("An error occured during the puchase order creation.");
            // Thrown on, or the dialog would be accepted with no order made.
            throw;
        }
    }

    const TranKey source_;
    // Kept in the order of the rows, since the progress bar takes an item's position from here.
    QList<int> listed_;  // the stock ids of the list's rows
    TranKey order_;
    TextEdit eOrderNo{"eOrderNo"};
    ListLookup eCreditorId{"eCreditorId", office_, Lists::Suppliers};
    CheckList lbDetails{"lbDetails"};
    ProgressBar pb{"pb"};
    Button bAll{"bAll", "All", [this] { lbDetails.CheckAll(true); }};
    Button bNone{"bNone", "None", [this] { lbDetails.CheckAll(false); }};
};

}  // namespace

void RegisterPurchaseCreation(WindowRegistry& registry) {
    // The new order is opened only after the dialog has been accepted; a cancelled dialog gives
    // the caller nothing.
    registry.Add(Windows::PurchaseFromDocument, [](Office& office, const TranKey& source) -> std::optional<Nothing> {
        PurchaseCreation dialog(office, source);
        if (!dialog.ShowModal())
            return std::nullopt;
        office.Open(Windows::PurchaseOrder, dialog.Order());
        return Nothing{};
    });
}

}  // namespace kovra
