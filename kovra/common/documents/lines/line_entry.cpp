// The life of a line: started, saved, moved, copied and deleted.

#include "kovra/common/documents/lines/line_entry.h"

#include <QScopedValueRollback>

#include "engine/base/errors.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/documents/line_values.h"
#include "platform/forms/window/prompts.h"

namespace kovra {

LineEntry::LineEntry(Document& document, LineGrid& grid) : document_(document), grid_(grid) {
    AllowNewLines(true);
    grid.Enter += [this] { EnterGrid(); };
    SetUpColumns();
    SaveThroughRules();
    if (policy_.canCopy) {
        pmGrid.Add("pmCopyDetailLine", "Copy Detail Line", [this] { CopyDetailLine(); });
        pmGrid.PopUpOn(grid);
    }
}

// Switches the grid and the context menu together, so that copying a line is not left as a way
// round the ban.
void LineEntry::AllowNewLines(bool allowed) {
    newLinesAllowed_ = allowed;
    grid_.SetEditable({.appending = allowed, .deleting = allowed});
    for (QAction* command : pmGrid.actions())
        command->setEnabled(allowed);
}

void LineEntry::SaveThroughRules() {
    // The header is saved before a line is started, changed or deleted, so that the line has a
    // stored document to belong to.
    for (Event<>* event : {&tDetail.BeforeInsert, &tDetail.BeforeEdit, &tDetail.BeforeDelete})
        *event += [this] { document_.SaveHeader(); };
    tDetail.OnNewRecord += [this] { document_.Run(policy_.onNew); };
    tDetail.AfterInsert += [this] { StartLine(); };

    // The rules come first because they may correct the line, and the amounts must be worked out
    // from what they leave. Whether the line is new has to be noted now, as the dataset is no
    // longer inserting once AfterPost runs.
    tDetail.BeforePost += [this] {
        document_.Run(policy_.beforeSave);
        Apply(WorkOutLine(company_, tDetail, document_.TaxExempt()), tDetail);
        savingNewItem_ = tDetail.Inserting() && document_.OnStockLine();
    };
    // The dataset's own write is handed over to SaveLine, which decides when it happens; deletes
    // go the same way through DeleteLine.
    tDetail.AroundPost = [this](const Action& write) { SaveLine(company_, tDetail, write); };
    tDetail.AfterPost += [this] { LineSaved(); };

    tDetail.AroundDelete = [this](const Action& write) { DeleteLine(company_, tDetail, write); };
    tDetail.AfterDelete += [this] { document_.Refresh(); };

    for (auto* event : {&tDetail.OnPostError, &tDetail.OnEditError})
        *event += [this](const std::exception& error, ErrorAction& action) { ExplainError(error, action); };
}

// An empty document gets its header first, then a first line, so the user can start typing at
// once. With lines present, or new ones not allowed, the grid is just entered.
void LineEntry::EnterGrid() {
    if (document_.tTran.IsEmpty())
        document_.tTran.Insert();
    document_.SaveHeader();
    document_.Run(policy_.onEnter);
    if (!tDetail.IsEmpty() || !newLinesAllowed_)
        return;
    grid_[LineColumn::Product].Focus();
    tDetail.Append();
}

void LineEntry::StartLine() {
    if (!policy_.salesAids || productChosen_)
        return;
    if (Options::OpenStockSearch.Get() || Options::FastEntryOrders.Get())
        grid_[LineColumn::Product].Focus();
    if (Options::OpenStockSearch.Get())
        values_.ChooseProduct();
}

// A new line whose product is settled, so that no search opens for it.
void LineEntry::StartChosenLine(bool atEnd) {
    // The rollback drops the flag again even if starting the line throws; left up, it would keep
    // the search from opening for later lines.
    const QScopedValueRollback chosen(productChosen_, true);
    atEnd ? tDetail.Append() : tDetail.Insert();
}

void LineEntry::LineSaved() {
    // Key, stock item and passed value are read before the refresh, after which the current row
    // need not be the saved one.
    const TranKey key = document_.Key();
    const int stockId = document_.StockId();
    Changes passed;
    if (policy_.passedToMessages)
        passed = {{*policy_.passedToMessages, tDetail.Get(*policy_.passedToMessages)}};
    document_.Refresh();
    // Only a new stock line brings its messages along, so saving an old line again does not add
    // them twice. The second refresh shows them and the cursor goes to the end.
    if (savingNewItem_ && policy_.salesAids && AddStockMessages(company_, key, stockId, passed)) {
        document_.Refresh();
        tDetail.Last();
    }
}

void LineEntry::ExplainError(const std::exception& error, ErrorAction& action) {
    const auto* engineError = dynamic_cast<const dovudu::EDOVUDUEngineError*>(&error);
    const int code = engineError ? engineError->ErrorCode() : 0;
    // An error from outside the engine counts as code 0 and leaves here with its action untouched,
    // so the usual handling applies.
    if (code != dovudu::DOVUDU_KEYVIOL && code != dovudu::DOVUDU_INVALIDBLOBHANDLE)
        return;
    ErrorInfo(code == dovudu::DOVUDU_KEYVIOL
                  ? "This detail line already exists.\r\n<ESC> cancels the line."
                  : "A problem has occured with the description (blob handle).\r\n <ESC> cancels the line.");
    action = ErrorAction::Abort;
}

void LineEntry::Move(Step direction) {
    tDetail.CheckBrowseMode();
    if (tDetail.IsEmpty())
        return;
    document_.SaveHeader();
    const int lineNo = MoveLine(company_, document_.Key(), tDetail.Get(TranDetail.LineNo), direction);
    tDetail.Refresh();
    // The cursor follows the line to its new number, so repeated moves keep shifting the same
    // line.
    document_.GoToLine(lineNo);
}

// The copy books nothing until it has been given a quantity and is saved.
void LineEntry::CopyDetailLine() {
    tDetail.CheckBrowseMode();
    if (tDetail.IsEmpty() || !Question("Copy this product to a new line ?"))
        return;
    document_.SaveHeader();
    const int lineNo = tDetail.Get(TranDetail.LineNo);
    const Changes copy =
        CopyOf(tDetail, {TranDetail.StockId, TranDetail.ManCodeId, TranDetail.Shade, TranDetail.Description,
                         TranDetail.Unit, TranDetail.Price, TranDetail.PriceInc, TranDetail.Discount,
                         TranDetail.LocCodeId, TranDetail.WarehouseId, TranDetail.Taken, TranDetail.QtyInBox,
                         TranDetail.BoxWeight, TranDetail.BoxesPerPallet});
    MakeRoomAfterLine(company_, document_.Key(), lineNo);
    tDetail.Refresh();

    StartChosenLine(tDetail.MoveBy(1) == 0);
    values_.Fill(copy + Changes{{TranDetail.LineNo, lineNo + 1}});
    grid_[grid_[LineColumn::WhLocation].Visible() ? LineColumn::WhLocation : LineColumn::Qty].Focus();
}

void LineEntry::CheckDetailStatus() {
    if (!tDetail.Editing())
        return;
    const QString essential = document_.OnTextLine() ? tDetail.Get(TranDetail.Description) : document_.Shade().shade;
    // Only a new line can be blank and is dropped without asking. A stored line whose text has
    // been cleared still brings up the question, since cancelling it loses a change.
    const bool blank = tDetail.Inserting() && essential.isEmpty();
    if (!blank && Question("Save the detail line you are currently editing ?"))
        tDetail.Post();
    else
        tDetail.Cancel();
}

}  // namespace kovra
