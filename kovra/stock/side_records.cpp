// The dialogs of an item's own rows: its alternatives, its stock messages, its cost history and its picture. They add
// to or edit the item's rows in place, so they are windows of their own rather than enquiries.

#include <QFileInfo>

#include "kovra/common/kovra_window.h"
#include "kovra/procs/counters.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/stock/items.h"
#include "kovra/stock/item_heading.h"
#include "kovra/stock/stock.h"
#include "kovra/stock/stock_record.h"

namespace kovra {
namespace {

// A grid of the rows that one item has in a table whose key begins with the stock id.
class ItemRowsDialog : public KovraWindow {
protected:
    // The column is taken from Stock but set on tRows, so a table passed in must keep its stock id
    // under that same column name. The range both limits the grid to the item and relies on that
    // id leading the key.
    ItemRowsDialog(Office& office, const DialogKey<int>& key, const QString& caption, const TableSchema& table,
                   int stockId)
        : KovraWindow(office, key.name, caption), stockId_(stockId), tRows(Table(table)) {
        tRows.SetRange({stockId});
        tRows.OnNewRecord += [this] { tRows.Set(Stock.StockId, stockId_); };
        SetPreferredSize(640, 340);
    }

    // Called at the end of each derived constructor rather than from this one, because the derived
    // class's columns and buttons do not exist while the base is being built.
    void Arrange(std::vector<LayoutItem> buttons = {}) {
        buttons.insert(buttons.end(), {Stretch, CloseButton()});
        Stack{ItemHeading(company_, stockId_), gRows, Buttons(buttons)}.AttachTo(this);
    }

    const int stockId_;
    CompanyTable& tRows;
    Grid gRows{"gRows", tRows};
};

class AlternatesDialog : public ItemRowsDialog {
public:
    AlternatesDialog(Office& office, int stockId)
        : ItemRowsDialog(office, Windows::ItemAlternates, "Stock Alternates", StockSuggestions, stockId) {
        // Each row holds two ids, the item's own and that of its alternative in StockIdZ. The
        // description is looked up through the second, so the grid describes the alternative.
        AddLookupField(company_, tRows, Stock.Description, StockSuggestions.StockIdZ, Stock.Description);
        gRows.Add(StockSuggestions.StockIdZ, "Alternate Stock Item");
        gRows.Add(Stock.Description);
        Arrange({bAdd, bDelete});
    }

private:
    void Add() {
        const std::optional<FoundStock> found = office_.Ask(Windows::StockSearch, {.manCodeId = 0});
        if (!found)
            return;
        // Any standard exception from adding the row is turned into this one message, whatever its
        // cause, which is why it says only that the item may already have been chosen.
        try {
            AppendRow(tRows, [&] { tRows.Set(StockSuggestions.StockIdZ, found->stockId); });
        } catch (const std::exception&) {
            throw VQ_Error("Cannot add the chosen stock item. It may already have been chosen.");
        }
    }

    void Delete() {
        const QString id = tRows[StockSuggestions.StockIdZ]->AsString();
        if (tRows.IsEmpty())
            Warning("There are no stock alternatives to delete.");
        else if (Question("Are you sure you want to delete \"" + id + "\" as a stock alternative?"))
            tRows.Delete();
    }

    Button bAdd{"bAdd", "&Add", [this] { Add(); }};
    Button bDelete{"bDelete", "&Delete", [this] { Delete(); }};
};

class MessagesDialog : public ItemRowsDialog {
public:
    MessagesDialog(Office& office, int stockId)
        : ItemRowsDialog(office, Windows::ItemMessages, "Stock Messages", StockMessage, stockId) {
        gRows.SetEditable({.deleting = true});
        gRows.Add(StockMessage.StockMessage, "Stock Messages");
        tRows.AroundPost = [this](const Action& write) {
            // The line number is fetched inside the same transaction as the write, so the two
            // belong together. If the write throws, Commit is not reached.
            Transaction transaction(company_);
            // An edited message keeps its number and so its place; just a new one is given the
            // next.
            if (tRows.Inserting())
                tRows.Set(StockMessage.LineNo, GetNextStockMessagelineNo(company_, stockId_));
            write();
            transaction.Commit();
        };
        BeforeShow += [this] { tRows.Append(); };
        BeforeClose += [this] { tRows.CheckBrowseMode(); };
        Arrange({NewButton("bUp", "Move &Up", [this] { Move(Step::Prior); })->SetIcon("go-up"),
                 NewButton("bDown", "Move &Down", [this] { Move(Step::Next); })->SetIcon("go-down")});
    }

private:
    void Move(Step direction) {
        // The pending row is settled first, because a new message gets its line number only while
        // being posted and the move needs that number.
        tRows.CheckBrowseMode();
        const int lineNo = MoveStockMessage(company_, stockId_, tRows.Get(StockMessage.LineNo), direction);
        tRows.Refresh();
        tRows.FindKey(stockId_, lineNo);
    }
};

class CostHistoryDialog : public ItemRowsDialog {
public:
    CostHistoryDialog(Office& office, int stockId)
        : ItemRowsDialog(office, Windows::ItemCostHistory, "Stock Purchase Cost History", StockCostHistory, stockId) {
        gRows.Add(StockCostHistory.Shade);
        gRows.Add(StockCostHistory.MoveDate, "Date");
        gRows.Add(StockCostHistory.CostPrice, "Cost Price");
        gRows.Add(StockCostHistory.OverseasCostPrice, "Overseas Price").SetFormat(kTwoDecimals);
        gRows.Add(StockCostHistory.Comment);
        Arrange();
    }
};

class PictureDialog : public KovraWindow {
public:
    // The dialog works on its own copy in imPicture and touches the field just in Store. It holds
    // the field by reference, so the field must outlive it; the modal call in EditStockPicture
    // sees to that.
    PictureDialog(Office& office, Field& picture) : KovraWindow(office, "fStockPicture", "Stock Picture") {
        imPicture.SetValue(picture.AsValue());
        BeforeAccept += [this, &picture] { Store(picture); };
        SetPreferredSize(480, 420);
        Stack{imPicture, Buttons{bLoad, bClear, Stretch, OkButton(), CancelButton()}}.AttachTo(this);
    }

private:
    static constexpr char kFolderKey[] = "Picture_Initial_Dir";

    void Load() {
        const QString start = UserSettings().ReadString(objectName(), kFolderKey);
        if (const std::optional<QString> path = imPicture.Browse("Load Picture", start))
            file_ = path;
    }

    void Clear() {
        imPicture.Clear();
        // An empty string is not the same as no value: it tells Store that the user cleared the
        // picture on purpose.
        file_ = QString();
    }

    void Store(Field& picture) {
        // Three cases meet here. With file_ unset nothing was loaded or cleared, and saving is
        // refused. With an empty string the cleared picture is stored and the remembered folder
        // stays. With /pics/tiles/a.png the picture is stored and /pics/tiles is remembered for
        // the next Load.
        if (!file_)
            throw VQ_Error("Please choose a new picture before saving.");
        // The owning table must be in edit state before the field is set. Nothing is posted here,
        // so the picture is kept when the owner's row is saved.
        picture.Owner().Edit();
        picture.SetValue(imPicture.GetValue());
        if (!file_->isEmpty())
            UserSettings().WriteString(objectName(), kFolderKey, QFileInfo(*file_).absolutePath());
    }

    std::optional<QString> file_;  // what was loaded; empty after Clear
    PictureBox imPicture{"imPicture"};
    Button bLoad{"bLoad", "&Load", [this] { Load(); }};
    Button bClear{"bClear", "Cl&ear", [this] { Clear(); }};
};

}  // namespace

void EditStockPicture(Office& office, Field& picture) {
    PictureDialog(office, picture).ShowModal();
}

// PictureDialog is left out because it takes a field rather than a stock id; it is opened through
// EditStockPicture.
void RegisterSideRecords(WindowRegistry& registry) {
    registry.Add<AlternatesDialog>(Windows::ItemAlternates);
    registry.Add<MessagesDialog>(Windows::ItemMessages);
    registry.Add<CostHistoryDialog>(Windows::ItemCostHistory);
}

}  // namespace kovra
