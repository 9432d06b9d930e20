#include <QScopeGuard>

#include "engine/components/data/key_walks.h"
#include "kovra/common/appearance.h"
#include "kovra/common/frames/search_dialog.h"
#include "kovra/common/lookups/list_fields.h"
#include "kovra/common/pickers/document_words.h"
#include "kovra/common/pickers/pickers.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/stock/units.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// It is kept from one use to the next, with its filters. The items are read straight from their table, and the
// quantities only for the rows on screen, so it opens as quickly on a long list as on a short one.
class StockSearch : public SearchDialog {
public:
    explicit StockSearch(Office& office) : SearchDialog(office, Windows::StockSearch.name, "Stock Search") {
        AddStockListFields(company_, tStock);
        SetRows(tStock, Stock.StockId);
        AddItemColumns();
        gList.SetRowStyle([this] { return StockStatusStyle(StockStatusOf(tStock)); });
        // A narrowed list reads on two screens past the one it shows, an item at a time, and then reads the lines
        // shown again: the engine's setting holds fewer items than that, so that those would come from the file again.
        constexpr qint64 kItemsCache = 256 * 1024;
        if (dovudu::OpenedHere(tStock))
            tStock.SetRecordCache(kItemsCache);
        gList.SetSkim(
            {.walk = [this](const Bookmark& after, const RowSkim::Visit& visit) { return Walk(after, visit); },
             .mayHold = [this](const QStringList& words,
                               const std::vector<GridColumn*>& columns) { return MayHold(words, columns); },
             .quick = [this](const QStringList& words, const std::vector<GridColumn*>&) { return Quick(words); }});

        pmText.Add("pmTextSubItem", "Text Sub Item", [this] { Give({kTextItem, kSubItemLine}); });
        pmText.Add("pmTextSubTotal", "Text Sub Total", [this] { Give({kTextItem, kTotalLine}); });
        bText.SetSplitMenu(pmText);
        for (ListLookup* box : {&eManCode, &eItemType}) {
            box->UserChanged += [this] { FilterStock(); };
            box->ListClosed += [this] { pFind.eSearch.Focus(); };
        }
        EditWith(Windows::StockRecord);
        RememberPosition(Options::RememberStock, "StockSearch");
        SetPreferredSize(980, 560);
        Arrange({"Filter &Manufacturer", eManCode, "Filter &Stock Type", eItemType, Stretch, StockStatusLegend()},
                {bNew, bRefresh, bText, bHoldItem});
    }

    std::optional<FoundStock> Choose(const StockSearchArgs& args) {
        bText.setVisible(args.textItems);
        bHoldItem.setVisible(args.textItems);
        bNew.setVisible(May(Rights.StockMaintenance));
        cPei->SetCaption(GetPeiCaption(company_));
        if (args.manCodeId != -1)
            eManCode.SetValue(args.manCodeId == 0 ? Value() : args.manCodeId);
        eManCode.setEnabled(args.manCodeId == -1 || !args.lockManCode);
        FilterStock();

        given_.reset();
        if (!ShowModal())
            return std::nullopt;
        return given_.value_or(FoundStock{tStock.Get(Stock.StockId), tStock.Get(Stock.ManCodeId)});
    }

private:
    void AddItemColumns() {
        gList.Add(Stock.StockId, "Stock Id");
        gList.Add(Stock.Description).SetWidth(34).SetGrows();
        gList.Add(Derived::Size).SetWidth(15).SetLetters(kProductSizeLetters);
        AddHiddenColumns({{Stock.QtyInBox, "Qty In Box", kWholeNumber},
                          {Stock.BoxWeight, "Box Weight", kTwoDecimals},
                          {Stock.BoxesPerPallet, "Boxes / Pallet", kWholeNumber}});
        gList.Add(Stock.Unit);
        AddHiddenColumns({{Stock.MinLevel, "Min Level", kWholeNumber},
                          {Stock.MaxLevel, "Max Level", kWholeNumber},
                          {Stock.RetailPrice, "Retail Price"}});
        gList.Add(Stock.SuppPartNo, "Supplier Part No").SetWidth(16);
        AddHiddenColumns({{Stock.DateDiscontinued, "Discontinued"},
                          {Stock.LeadTime, "Lead Time", kWholeNumber},
                          {Stock.Hide},
                          {Stock.Unavailable},
                          {Stock.BarCode, "Bar Code"},
                          {Stock.NonStockItem, "Non Stock Item"},
                          {Stock.RetailPriceInc, "Retail Price Inc"},
                          {Stock.NettItem, "Nett Item"},
                          {Stock.Faces},
                          {Stock.SubDescription, "Sub Description"},
                          {Derived::Manufacturer},
                          {Derived::ItemType, "Item Type"},
                          {Derived::StockGroup, "Stock Group"}});
        cPei = &gList.Add(Derived::PeiCode).Hide();
        AddHiddenColumns(
            {{Derived::Tax, "Tax Code"}, {Derived::RRating, "Slip Code"}, {Derived::Variance, "Variance Code"}});
        AddTotal("TotalInStock", "Available", &ShadeQty::inStock);
        AddTotal("TotalOnHold", "On Hold", &ShadeQty::onHold);
        AddTotal("TotalOnOrder", "On Order", &ShadeQty::onOrder).Hide();
        AddHiddenColumns({{Derived::ManufacturerShortCode, "Manufacturer Short Code"},
                          {Derived::StockGroupShortCode, "Stock Group Short Code"}});
    }

    // Over the item's shades; blank when it has none. The totals of one line share one reading of the item's shades:
    // each column takes it once, and a column that has taken it reads the shades anew, as when the line is read again.
    GridColumn& AddTotal(const QString& name, const QString& caption, double ShadeQty::*quantity) {
        const unsigned column = 1U << totalColumns_++;
        const auto total = [this, quantity, column]() -> Value {
            const int stockId = tStock.Get(Stock.StockId);
            if (shades_.stockId != stockId || (shades_.takenBy & column) != 0)
                shades_ = ReadShades(stockId);
            shades_.takenBy |= column;
            const double sum = shades_.sums.*quantity;
            return sum != 0 || shades_.any ? sum : Value();
        };
        return gList.AddComputed(name, caption, FieldType::Float, total).SetFormat(kTwoDecimals).SetSearched(false);
    }

    // As ShadeQuantities sums them, from the table of the window's own. A range that ends on the index page where it
    // starts reads its own records only; this table reads in short runs too where an item's shades go on to the next.
    struct LineShades {
        std::optional<int> stockId;
        ShadeQty sums;
        bool any = false;
        unsigned takenBy = 0;  // the totals' bits
    };
    LineShades ReadShades(int stockId) {
        constexpr int kShadesPerRead = 16;
        if (!tShades) {
            tShades = &Table(Shades);
            tShades->SetLocalReadSize(kShadesPerRead);
            // In a large catalogue each line's shades lie in an index leaf of their own, and a screen of lines is read
            // again as the list reads on or is refreshed: the engine's setting holds fewer leaves than a screen has
            // lines, so that each would come from the file again.
            constexpr qint64 kShadesIndexCache = 256 * 1024;
            if (dovudu::OpenedHere(*tShades))
                tShades->SetIndexCache(kShadesIndexCache);
        }
        LineShades read{.stockId = stockId};
        tShades->SetRange({stockId});
        tShades->ForEach([&] {
            read.any = true;
            read.sums.inStock += tShades->Get(Shades.InStock);
            read.sums.onHold += tShades->Get(Shades.OnHold);
            read.sums.onOrder += tShades->Get(Shades.OnOrder);
        });
        read.sums = {Round2(read.sums.inStock), Round2(read.sums.onHold), Round2(read.sums.onOrder)};
        return read;
    }

    // The few items that may hold the words lie far apart, so each is read by itself, not with those after it.
    bool Walk(const Bookmark& after, const RowSkim::Visit& visit) {
        const int readSize = tStock.LocalReadSize();
        tStock.SetLocalReadSize(1);
        const auto restore = qScopeGuard([&] { tStock.SetLocalReadSize(readSize); });
        return dovudu::ForEachShownRow(tStock, after, visit);
    }

    // False only for an item that none of the columns can show every word in, as the keys of the indexes of its texts
    // tell; null when a word may stand in a column of no index, or when too many items may hold them.
    RowSkim::MayHold MayHold(const QStringList& words, const std::vector<GridColumn*>& columns) {
        constexpr int kRowsPerLoneRead = 8;
        DocumentWords found(company_, tStock, [](const auto&, const auto&) {});
        std::optional<RecordSet> read = found.MayHold(words, columns);
        if (!read || read->Count() > tStock.RecordCount() / kRowsPerLoneRead)
            return nullptr;
        return [read = std::move(*read)](int record) { return read.Has(record); };
    }

    // The pieces of the items' texts tell at once which items may hold a word of a piece's length or more; any other
    // word is looked for in every key of the indexes of their texts, which costs as much as reading some items. Only
    // a table of this workstation's is walked so.
    bool Quick(const QStringList& words) {
        const std::optional<std::size_t> length = dovudu::PieceLengthOf(tStock);
        return length &&
               std::ranges::all_of(words, [&](const QString& word) { return word.size() >= qsizetype(*length); });
    }

    void FilterStock() {
        NoteTime("StockSearchStartTime");
        FilterRows(tStock, {ConditionOf(Stock.ManCodeId, eManCode), ConditionOf(Stock.TypeCodeId, eItemType),
                            company_.Setting(System.cbHideStock) ? "Hide = False" : ""});
        NoteTime("StockSearchEndTime");
    }

    static void NoteTime(const char* key) {
        UserSettings().WriteString("TimeTest", key, FormatDateTime("hh:nn:ss:zzz", Now()));
    }

    void Refresh() {
        Reload(tStock);
        FilterStock();
        gList.Refresh();
        pFind.eSearch.Focus();
    }

    void GiveHoldItem() {
        const int stockId = company_.Setting(System.HoldStockId);
        Give({stockId, company_.Lookup(Stock.ManCodeId, {stockId})});
    }

    // Closes with something other than the focused item.
    void Give(const FoundStock& found) {
        given_ = found;
        Accept();
    }

    CompanyTable& tStock = Table(Stock.iDescription);
    ListLookup eManCode{"eManCode", office_, Lists::Manufacturers};
    ListLookup eItemType{"eItemType", office_, Lists::ItemTypes};
    Menu pmText;
    Button bRefresh{"bRefresh", "&Refresh", [this] { Refresh(); }};
    Button bText{"bText", "&Text Item", [this] { Give({kTextItem, 0}); }};
    Button bHoldItem{"bHoldItem", "&Hold Item", [this] { GiveHoldItem(); }};
    GridColumn* cPei = nullptr;
    std::optional<FoundStock> given_;
    CompanyTable* tShades = nullptr;
    LineShades shades_;
    int totalColumns_ = 0;
};

class ShadeSearch : public SearchDialog {
public:
    ShadeSearch(Office& office, int stockId) : SearchDialog(office, Windows::ShadeSearch.name, "Shade Search") {
        tShades.SetRange({stockId});
        SetRows(tShades, Shades.Shade);
        gList.SetTools({.sorting = false});
        gList.Add(Shades.Shade).SetStyle([this] {
            return tShades.Get(Shades.CurrentShade) ? cxsCurrentShade : CellStyle();
        });
        AddColumns({{Shades.InStock, "Available", kTwoDecimals},
                    {Shades.OnHold, "On Hold", kTwoDecimals},
                    {Shades.OnOrder, "On Order", kTwoDecimals}});
        gList.Add(Shades.BinLoc1, "Bin 1").SetWidth(10).SetGrows();
        gList.Add(Shades.BinLoc2, "Bin 2").SetWidth(10).SetGrows();
        gList.Add(Shades.BinLoc3, "Bin 3").SetWidth(10).SetGrows();
        AddHiddenColumns({{Shades.BinLoc4, "Bin 4"}, {Shades.BinLoc5, "Bin 5"}, {Shades.BinLoc6, "Bin 6"}});
        gList.Add(Shades.CurrentShade, "Current Shade");
        cbHideZero.Changed += [this] { FilterRecords(); };
        SetPreferredSize(780, 380);
        Arrange({cbHideZero}, {CurrentShadeLegend()});
    }

    QString Result() { return CurrentKey().AsString(); }

private:
    void FilterRecords() {
        const Condition held = AnyOf({"InStock <> 0", Equals("Shade", company_.Setting(System.DefaultShade))});
        FilterRows(tShades, {cbHideZero.Checked() ? held : Condition()});
    }

    CompanyTable& tShades = Table(Shades);
    CheckBox cbHideZero{"cbHideZero", "Hide Shades With &Zero Quantity"};
};

}  // namespace

void RegisterStockSearches(WindowRegistry& registry) {
    registry.Add(Windows::StockSearch,
                 [](Office& office, const StockSearchArgs& args) { return office.Kept<StockSearch>().Choose(args); });
    registry.Add<ShadeSearch>(Windows::ShadeSearch);
}

}  // namespace kovra
