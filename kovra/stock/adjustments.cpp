/*
 * Enters, shows and deletes stock adjustments. The editors are bound to the fields of one table,
 * tStockAdj, and its events drive the window: a change of state opens or locks the entry panel, a
 * change of data recalculates the figures, and a post is first checked and then carried out within
 * StoreAdjustment. Choosing a product fills in a default shade, location and unit. Finding or
 * reopening a saved adjustment goes through LeaveEntry first, so that an entry in progress is not
 * dropped without asking once it has a product.
 */
#include "kovra/common/frames/search_dialog.h"
#include "kovra/common/pickers/line_pickers.h"
#include "kovra/posting/stock/stock_adjustments.h"
#include "kovra/procs/accounts/periods.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/procs/stock/units.h"
#include "kovra/stock/stock.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"
#include "platform/forms/window/justified.h"

namespace kovra {
namespace {

constexpr Column<QString> StockDescription{"StockDescription"};
constexpr Column<QString> AdjDescription{"AdjDescription"};
constexpr Column<QString> WLDescription{"WLDescription"};
constexpr Column<QString> StaffName{"StaffName"};

// The four lookup fields are added before the columns that show them. Three of them read the same
// Codes table through different id columns, so each needs a name of its own.
class AdjustmentSearch : public SearchDialog {
public:
    explicit AdjustmentSearch(Office& office) : SearchDialog(office, "fSearchStockAdj", "Stock Adjustment Search") {
        AddLookupField(company_, tSearch, StockDescription, StockAdjust.StockId, Stock.Description);
        AddLookupField(company_, tSearch, AdjDescription, StockAdjust.AdjCodeId, Codes.Description);
        AddLookupField(company_, tSearch, WLDescription, StockAdjust.WHLocationId, Codes.Description);
        AddLookupField(company_, tSearch, StaffName, StockAdjust.StaffId, Codes.Description);
        // The key column given here is what Result returns and what Find in the window below looks
        // up.
        SetRows(tSearch, StockAdjust.StockAdjustId);
        AddColumns({{StockAdjust.StockId, "Stock Id"},
                    {StockDescription, "Stock Item"},
                    {StockAdjust.Shade},
                    {StockAdjust.AdjDate, "Date"},
                    {StockAdjust.AdjTime, "Time"},
                    {StockAdjust.Unit},
                    {StockAdjust.Qty, "Quantity", kTwoDecimals},
                    {StockAdjust.Comments},
                    {AdjDescription, "Adjustment Description"},
                    {WLDescription, "Warehouse Location"},
                    {StaffName, "Staff Name"}});
        SetPreferredSize(1240, 480);
        Arrange();
    }

private:
    CompanyTable& tSearch = Table(StockAdjust.iDate);
};

// A new adjustment is posted to stock as it is saved. A saved one can only be looked at, or deleted.
class AdjustmentWindow : public KovraWindow {
public:
    AdjustmentWindow(Office& office, std::optional<int> slRef)
        : KovraWindow(office, Windows::StockAdjustments.name, "Stock Adjustments") {
        // With this and the panel enabled only while inserting, a saved adjustment cannot be
        // changed through the editors.
        tStockAdj.SetAutoEdit(false);
        tStockAdj.OnStateChange += [this] { pEntry.setEnabled(tStockAdj.Inserting()); };
        tStockAdj.OnDataChange += [this](Field*) { Recalculate(); };
        tStockAdj.BeforePost += [this] { Check(); };
        // The write of the record is handed to StoreAdjustment as an action instead of being done
        // by the table alone. When that returns false, the exception makes the post fail.
        tStockAdj.AroundPost = [this](const Action& write) {
            if (!StoreAdjustment(company_, tStockAdj, write))
                throw VQ_Error("An error occured saving the adjustment.");
        };
        ConnectEditors();
        OfferShadesAndUnits();
        LayOut();
        // The panel is locked first. Append then opens it through OnStateChange, while for a saved
        // adjustment it stays locked and the Close button gets the focus.
        BeforeShow += [this, slRef] {
            pEntry.setEnabled(false);
            slRef ? Reopen(slRef) : tStockAdj.Append();
            Recalculate();
            SetFirstFocus(slRef ? static_cast<QWidget&>(CloseButton()) : eProduct);
        };
    }

    // Shows the adjustment with this reference, or the first one if it is not found. It does
    // nothing without a reference, or when the user prefers to keep the current entry.
    void Reopen(std::optional<int> slRef) {
        if (!slRef || !LeaveEntry())
            return;
        if (!tStockAdj.Locate(StockAdjust.SLRef, {*slRef}))
            tStockAdj.First();
    }

private:
    void LayOut() {
        Form entry{{"Product", eProduct.SetWidth(48)}, {"Shade", eShade}};
        // The location is on the form only where warehouses are used, and Check asks for one under
        // the same setting, so nobody is asked for a field they cannot see.
        if (company_.Setting(System.UseWarehouse))
            entry.Add({"Location", Across{eWHLocation, bLocation}});
        entry.Add({"Reason", eAdjCode});
        entry.Add({"Comment", Bound(tStockAdj[StockAdjust.Comments])});
        entry.Add({"Staff", eStaff});
        entry.Add({"Unit", eUnit, "Quantity", eQty});
        // These figures are worked out by ShowValues; without focus they are also passed over by
        // the Tab key.
        for (NumberEdit* figure : std::initializer_list<NumberEdit*>{&eDefaultQty, &eValueEx, &eValueInc}) {
            figure->SetReadOnly();
            figure->setFocusPolicy(Qt::NoFocus);
        }
        Stack{
            Across{
                Group{"Adjustment", pEntry.With(Justified(entry))},
                Stack{
                    Group{"Movement",
                          Form{{"Date", Shown(tStockAdj[StockAdjust.AdjDate])}, {lDefaultQty, eDefaultQty}}},
                    Group{"Adjustment Value", Justified{{"Ex GST", eValueEx}, {"Inc GST", eValueInc}}},
                },
            },
            Buttons{bSave, bUndo.SetCancels(), bDelete, bFind, Stretch, new Navigator("navAdjustments", tStockAdj),
                    CloseButton()},
        }
            .AttachTo(this);
    }

    void ConnectEditors() {
        eProduct.SetSearch([this] { return ChooseProduct(); });
        // The defaults hang on UserChanged and the offered lists on Changed: moving to a saved
        // adjustment must refresh the lists but must not replace its shade, location and unit.
        eProduct.UserChanged += [this] { TakeProduct(); };
        eProduct.Changed += [this] { OfferShadesAndUnits(); };
        eShade.SetSearch([this] { return ChooseShade(); });
        eShade.UserChanged += [this] { eWHLocation.SetValue(GetDefaultShadeLoc(company_, Shade())); };
        eWHLocation.SetSearch([this] { return ChooseLocation(); });
        eWHLocation.OnKey(Qt::Key_F4, [this] { bLocation.Press(); });
        bLocation.SetIcon("list-add").SetHint("Click to choose a location where\nthis stock item does not exist");
        bLocation.setEnabled(office_.Has(Windows::WarehouseLocationSearch.name));
        for (ListLookup* code : {&eWHLocation, &eAdjCode, &eStaff})
            code->OfferToAdd();
        // Follows the text as it is typed, before the field has the value. Text that is not an
        // amount counts as 0.
        eQty.Typing += [this] { ShowValues(ParseAmount(eQty.Text()).value_or(0)); };
        OnKey(Qt::Key_F2, [this] { Find(); });
    }

    // Read from the record and not from the editors, so it reflects a shade only once that has
    // been set in the field.
    ShadeKey Shade() const { return ShadeKeyOf(tStockAdj); }

    std::optional<Value> ChooseProduct() {
        const std::optional<FoundStock> found = office_.Ask(Windows::StockSearch, {.manCodeId = 0});
        return found ? std::optional<Value>(found->stockId) : std::nullopt;
    }

    // The order matters: the default location is looked up for Shade(), which needs the new shade
    // to be set first.
    void TakeProduct() {
        eShade.SetValue(GetDefaultShade(company_, eProduct.AsInteger()));
        eWHLocation.SetValue(GetDefaultShadeLoc(company_, Shade()));
        eUnit.SetValue(GetDefaultUnit(company_, eProduct.AsInteger()));
    }

    // Limits the shade list to those of the product and the unit list to those valid for it.
    void OfferShadesAndUnits() {
        tShades.SetRange({eProduct.AsInteger()});
        eShade.List().Refresh();
        Choices units;
        for (const QChar unit : ValidUnits(company_, eProduct.AsInteger()))
            units.emplace_back(QString(unit));
        eUnit.SetChoices(units);
    }

    // Unlike one that is typed, a shade from the search leaves the location as it is.
    std::optional<Value> ChooseShade() {
        // The value is set here and nothing is handed back, which keeps the handler of UserChanged
        // from fetching a default location.
        if (const std::optional<QString> shade = office_.Ask(Windows::ShadeSearch, eProduct.AsInteger()))
            eShade.SetValue(*shade);
        return std::nullopt;
    }

    std::optional<Value> ChooseLocation() {
        // The placeholder is taken without asking when its code exists and CheckShadeLocationOK
        // turns down kNoLocation for this shade. Otherwise the user picks from the locations of
        // the shade.
        if (CodeExists(company_, kPlaceholderLocation) && !CheckShadeLocationOK(company_, Shade(), kNoLocation))
            return kPlaceholderLocation;
        const std::optional<int> location = AskShadeLocation(office_, Shade());
        return location ? std::optional<Value>(*location) : std::nullopt;
    }

    // Offers the warehouse locations at large, in contrast to ChooseLocation, which goes by the
    // shade.
    void ChooseAnyLocation() {
        if (const std::optional<int> location = office_.Ask(Windows::WarehouseLocationSearch))
            eWHLocation.SetValue(*location);
    }

    void Recalculate() { ShowValues(tStockAdj.Get(StockAdjust.Qty)); }

    // The quantity is a parameter because while typing it comes from the editor and otherwise from
    // the record. Product, shade and unit are read from the record in both cases.
    void ShowValues(double qty) {
        const Records item = company_.Find(Stock, {tStockAdj.Get(StockAdjust.StockId)});
        const double defQty = DefaultQty(company_, Shade(), tStockAdj.Get(StockAdjust.Unit), qty);
        // The unit is added to the caption only if the product was found, so a new entry shows the
        // plain text.
        lDefaultQty.SetText("Default Unit Qty" + (item ? " (" + item.Get(Stock.Unit) + ')' : QString()));
        eDefaultQty.SetValue(defQty);
        // The price is rounded before it is multiplied and the result is rounded again. For 2.5
        // units at 3.337 this gives 2.5 x 3.34 = 8.35, where rounding only at the end would give
        // 8.34. The value with GST comes from its own price and is not derived from the one
        // without.
        eValueEx.SetValue(Round2(defQty * Round2(item.Get(Stock.CostPrice))));
        eValueInc.SetValue(Round2(defQty * Round2(item.Get(Stock.CostPriceInc))));
    }

    // Runs from BeforePost, ahead of the write. A staff member is required only where
    // StaffCompulsory is set.
    void Check() {
        RequireField(tStockAdj[StockAdjust.StockId], "A product must be chosen.");
        RequireField(tStockAdj[StockAdjust.Shade], "A shade must be chosen.");
        if (company_.Setting(System.UseWarehouse) && eWHLocation.AsInteger() == 0)
            eShade.Refuse("A warehouse location must be chosen.");
        RequireField(tStockAdj[StockAdjust.AdjCodeId], "An adjustment code must be chosen.");
        RequireField(tStockAdj[StockAdjust.Comments], "A comment must be entered.");
        if (company_.Setting(System.StaffCompulsory))
            RequireField(tStockAdj[StockAdjust.StaffId], "A sales person must be entered.");
        RequireField(tStockAdj[StockAdjust.Unit], "A unit must be chosen.");
        RequireField(tStockAdj[StockAdjust.Qty], "A quantity must be entered.");
    }

    void Save() {
        tStockAdj.Append();
        eProduct.Focus();
    }

    void Undo() {
        tStockAdj.Cancel();
        bFind.Focus();
    }

    void Delete() {
        // Tested first, since the date and the id read below need a saved record to stand on.
        if (tStockAdj.Inserting() || tStockAdj.IsEmpty())
            throw VQ_Error("Please find the adjustment to delete first.");
        // Deleting is tied to the current month of the debtors, by the date of the adjustment and
        // not by when it is looked at.
        if (!TransactionInDebtorCurrentMonth(company_, tStockAdj.Get(StockAdjust.AdjDate)))
            throw VQ_Error("The adjustment is not in the current month and cannot be deleted.");
        if (!Question("Are you sure you want to delete this adjustment ?"))
            return;
        DeleteAdjustment(company_, tStockAdj.Get(StockAdjust.StockAdjustId));
        tStockAdj.Refresh();
    }

    // Drops the adjustment that is being entered, unless the user wants to keep it.
    bool LeaveEntry() {
        // Asks only if a product has been chosen; an entry without one is dropped silently. A
        // return of false means the user is still entering, and the caller must then leave the
        // table where it is.
        if (tStockAdj.Inserting() && eProduct.AsInteger() != 0 &&
            !Question("You are currently editing. Do you want to cancel to start the search ?"))
            return false;
        tStockAdj.Cancel();
        tStockAdj.Refresh();
        return true;
    }

    void Find() {
        // The entry has to be closed before the search can move the table to another record.
        if (!LeaveEntry())
            return;
        if (AdjustmentSearch search(office_); search.ShowModal())
            tStockAdj.FindKey(search.Result());
    }

    // Both tables stand before the editors, which are bound to their fields as they are built;
    // members are built in this order.
    CompanyTable& tStockAdj = Table(StockAdjust);
    CompanyTable& tShades = Table(Shades);
    Panel pEntry{"pEntry"};
    ListLookup eProduct{"eProduct", office_, Lists::StockItems, tStockAdj[StockAdjust.StockId]};
    LookupBox eShade{"eShade", tStockAdj[StockAdjust.Shade],
                     std::make_shared<LookupList>(tShades, Shades.Shade, Shades.Shade)};
    ListLookup eWHLocation{"eWHLocation", office_, Lists::WarehouseLocations, tStockAdj[StockAdjust.WHLocationId]};
    Button bLocation{"bLocation", {}, [this] { ChooseAnyLocation(); }};
    ListLookup eAdjCode{"eAdjCode", office_, Lists::AdjustmentCodes, tStockAdj[StockAdjust.AdjCodeId]};
    ListLookup eStaff{"eStaff", office_, Lists::Staff, tStockAdj[StockAdjust.StaffId]};
    ComboBox eUnit{"eUnit", tStockAdj[StockAdjust.Unit], {}};
    NumberEdit eQty{"eQty", tStockAdj[StockAdjust.Qty], kTwoDecimals};
    Label lDefaultQty{"lDefaultQty"};
    NumberEdit eDefaultQty{"eDefaultQty", kTwoDecimals};
    MoneyEdit eValueEx{"eValueEx"};
    MoneyEdit eValueInc{"eValueInc"};
    Button bSave{"bSave", "&Save", [this] { Save(); }};
    Button bUndo{"bUndo", "&Undo", [this] { Undo(); }};
    Button bDelete{"bDelete", "&Delete", [this] { Delete(); }};
    Button bFind{"bFind", "&Find", [this] { Find(); }};
};

}  // namespace

void RegisterAdjustments(WindowRegistry& registry) {
    registry.Add<AdjustmentWindow>(Windows::StockAdjustments);
}

}  // namespace kovra
