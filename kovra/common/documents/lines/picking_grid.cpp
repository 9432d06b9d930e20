/*
 * Shows a document's lines for entering what was supplied, and hooks into the dataset so that each
 * save runs the line rules. An edit first saves the header. Before the post the line is worked out
 * and its supplied quantity converted, SaveLine then wraps the write itself, and the document is
 * refreshed afterwards. The handlers use the document's own company and dataset by reference, so
 * the document must outlive them.
 */
#include "kovra/common/documents/lines/picking_grid.h"

#include "kovra/common/appearance.h"
#include "kovra/common/documents/lines/line_grid.h"
#include "kovra/common/kovra_window.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/posting/finalising/finalise_purchases.h"
#include "kovra/procs/documents/line_values.h"

namespace kovra {

PickingGrid::PickingGrid(Document& document, const PickingColumns& columns)
    : Grid("gFinalise", document.tDetail), document_(document) {
    AddColumns(columns);
    SaveThroughRules();
}

void PickingGrid::AddColumns(const PickingColumns& columns) {
    AddComputed("Product", "Product", FieldType::String, [this] { return ProductText(); }).SetWidth(16);
    // With locationByName set and no warehouses in use, neither branch adds a column, so the grid
    // has no location at all.
    if (!columns.locationByName)
        Add(TranDetail.WHLocationId, columns.locationCaption).SetWidth(9).SetFormat("#");
    else if (document_.company.Setting(System.UseWarehouse))
        Add(Derived::WHLocation, columns.locationCaption).SetWidth(14);
    Add(TranDetail.Description, "Description").SetWidth(28).SetGrows();
    Add(Derived::DefUnit, "DU").SetWidth(3);
    Add(TranDetail.Qty, "Qty Ordered").SetWidth(12).SetFormat(kTwoDecimals);
    // The loop locks only the columns added so far. Unit and QtySupp are added after it and so
    // stay open to the user; a new column must go on the proper side of it.
    for (GridColumn* column : Columns())
        column->SetReadOnly().SetFocusable(false).SetStyle([] { return cxsNonFocusing; });
    Add(TranDetail.Unit, "Unit").SetWidth(5).SetChoicesFrom([this] { return UnitChoices(document_); });
    GridColumn& supplied = Add(TranDetail.QtySupp, columns.suppliedCaption).SetWidth(12).SetFormat(kTwoDecimals);
    SetEditable({.appending = false}).SetTools({.sorting = false, .customising = false});
    MoveTo(supplied);
}

QString PickingGrid::ProductText() const {
    return document_.OnTextLine() ? "Text Item" : QString("%1 : ").arg(document_.StockId()) + document_.Shade().shade;
}

void PickingGrid::SaveThroughRules() {
    Company& company = document_.company;
    CompanyTable& tDetail = document_.tDetail;
    tDetail.BeforeEdit += [this] { document_.SaveHeader(); };
    tDetail.BeforePost += [this, &company, &tDetail] {
        // A text line may be saved without a unit.
        if (!document_.OnTextLine())
            RequireField(tDetail[TranDetail.Unit], "A unit must be chosen.");
        // The worked-out values are put on the line first, because SuppliedDefQty reads the line
        // from the same dataset.
        Apply(WorkOutLine(company, tDetail, document_.TaxExempt()), tDetail);
        try {
            tDetail.Set(TranDetail.DefQtySupp, SuppliedDefQty(company, tDetail));
        } catch (const VQ_Error&) {
            // The focus goes to the quantity that was refused, and the rethrow ends the post
            // before anything is written.
            tDetail[TranDetail.QtySupp]->FocusControl();
            throw;
        }
    };
    // SaveLine gets the write as an action, so that it can do its own work around it.
    tDetail.AroundPost = [&company, &tDetail](const Action& write) { SaveLine(company, tDetail, write); };
    tDetail.AfterPost += [this] { document_.Refresh(); };
}

}  // namespace kovra
