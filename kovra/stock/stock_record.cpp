/*
 * Edits one stock item in a dialog whose boxes are bound to the fields of tRecord. While the user
 * types, handlers keep the unit conversions, the measurement boxes and the duplicate warning in
 * step with the entries. On saving, the prices are completed first, and then StoreItem runs the
 * write of the item together with the provision of its shades. Copying and importing fill the
 * record from another source through CopyFields and then use the same checks and the same saving
 * as an item typed by hand.
 */
#include "kovra/stock/stock_record.h"

#include "kovra/common/frames/record_dialog.h"
#include "kovra/common/lookups/list_fields.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/stock/item_prices.h"
#include "kovra/procs/stock/items.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/stock/stock.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"
#include "platform/forms/look/theme.h"
#include "platform/forms/window/justified.h"

namespace kovra {
namespace {

// These two units are treated specially: Area brings up all three measurements and is the default
// for new items, while Each hides them. The text is itself the value stored in Stock.MeasureUnit,
// so a change of wording would cut saved items off from it.
constexpr char kArea[] = "Area";
constexpr char kEach[] = "Each";

// Each measure unit, with the label of the first measurement.
const Choices kMeasures{{"Width", kArea},
                        {"Length (mm)", "Length - mm"},
                        {"Length (cm)", "Length - cm"},
                        {"Length (m)", "Length - m"},
                        {"Weight (g)", "Weight - g"},
                        {"Weight (kg)", "Weight - kg"},
                        {"Volume (ml)", "Volume - ml"},
                        {"Volume (L)", "Volume - L"},
                        {"", kEach}};

// To four places, where lists show two.
constexpr Column<double> kPalletMetres{"PalletMetres"};

// kMeasures pairs a label with a unit, while the combo box needs the units alone: "Length - mm" is
// offered, not "Length (mm)".
Choices MeasureUnits() {
    Choices units;
    for (const Choice& measure : kMeasures)
        units.emplace_back(measure.value.AsString());
    return units;
}

class StockDialog : public RecordDialog {
public:
    StockDialog(Office& office, const RecordArgs& args)
        : RecordDialog(office, Windows::StockRecord.name, "Stock Maintenance", Stock.Description, args) {
        AddStockListFields(company_, tRecord);
        // Added before the layout, because UnitsAndPacking looks this column up among the record's
        // fields.
        tRecord.AddCalculated(kPalletMetres, [this] { return MetresPerPallet(tRecord, 4); });
        OkButton().setText("OK");  // Alt+O is Copy's
        tRecord.OnNewRecord += [this] { SetDefaults(); };
        ConnectSaving();
        ConnectEditors();
        SetPreferredSize(1080, 0);
        Across body;
        body.Add(Stack{Identity(), Across{Codes(), Stack{UnitsAndPacking(), Flags()}}}, 1);
        body.Add(Stack{Costs(), SellingPrices(), WebPortal()});
        Arrange(body, {bCopy, bLinks, bPicture});
    }

    void Import(const Dataset& source, bool saveAtOnce) {
        // The copying waits until the dialog is about to show, and the handler holds the source by
        // reference, so the source must live until the dialog has been shown.
        BeforeShow += [this, &source] { CopyFields(source, tRecord); };
        // Saving at once presses the real OK button, so an imported item passes the same required
        // fields and saving steps as any other.
        if (saveAtOnce)
            AfterShow += [this] { OkButton().Press(); };
    }

private:
    // The layout ------------------------------------------------------------------------------------------------------
    LayoutItem Identity() {
        lDuplicate.setPixmap(ThemeIcon("dialog-warning").pixmap(fontMetrics().height()));
        lDuplicate.setToolTip(
            "The description entered already exists.\nPlease check to see if this item already \nexists in your stock "
            "list.");
        // Hidden until the user changes the description to one that already exists.
        lDuplicate.hide();
        Across names;
        names.Add(
            Form{{"Description", Across{eDescription, lDuplicate}}, {"Sub Description", Box(Stock.SubDescription)}}, 2);
        names.Add(Form{{"Supplier Part No", Box(Stock.SuppPartNo)}, {"Bar Code", Box(Stock.BarCode)}}, 1);
        return Group{"Item", names};
    }

    LayoutItem Codes() {
        const QString pei = GetPeiCaption(company_);
        return Group{"Codes and Details",
                     Form{
                         {"Manufacturer", Lookup(Stock.ManCodeId, Lists::Manufacturers)->OfferToAdd()},
                         {"Item Type", Lookup(Stock.TypeCodeId, Lists::ItemTypes)->OfferToAdd()},
                         {"Stock Group", LesserCode(Stock.StockCodeId, Lists::StockGroups, "stock group")},
                         {"Tax Code", Lookup(Stock.TaxId, Lists::TaxCodes)->OfferToAdd()},
                         {pei, Lookup(Stock.PeiCodeId, Lists::PeiCodes)->OfferToAdd({pei, &Rights.PeiCodes})},
                         {"Slip Rating", LesserCode(Stock.RRatingId, Lists::SlipRatings, "R rating")},
                         {"Variance Code", LesserCode(Stock.VarianceId, Lists::VarianceGuides, "variance guide item")},
                         {"Faces", UpperBox(Stock.Faces)},
                         {"Grout Colour", Box(Stock.GroutColour)},
                         {"Notes", MemoBox(Stock.Remarks)->SetLines(3)},
                     }};
    }

    // Whoever may add a manufacturer may add these here too.
    ListLookup& LesserCode(const AnyColumn& column, const ListDef& list, const QString& noun) {
        return Lookup(column, list)->OfferToAdd({noun, &Rights.Manufacturers});
    }

    LayoutItem UnitsAndPacking() {
        // Worked-out figures are for reading only, with the number format set on the field itself;
        // count makes boxes that can be edited.
        const auto figure = [this](const AnyColumn& column, const char* format) {
            return Shown(tRecord.FieldOf(column).SetDisplayFormat(format));
        };
        const auto count = [this](const AnyColumn& column) { return NumberBox(column, kWholeNumber); };
        return Group{
            "Units, Size and Packing",
            Justified{
                {"Sell Unit", eUnit, "Measure", eMeasureUnit},
                {lMeasure1, eMeasure1, "Height", eMeasure2},
                {"Thickness", eMeasure3, "", ""},
                {"Metres", eMConv, "Pieces", ePConv},
                {"Qty In Box", count(Stock.QtyInBox), "Metres / Box", figure(Derived::MetresPerBox, kFourDecimals)},
                {"Boxes / Pallet", count(Stock.BoxesPerPallet), "Metres / Pallet",
                 figure(kPalletMetres, kFourDecimals)},
                {"Box Weight", NumberBox(Stock.BoxWeight), "Metre Weight", figure(Derived::MetreWeight, kTwoDecimals)},
                {"Lead Time (Days)", count(Stock.LeadTime), "Pallet Weight",
                 figure(Derived::PalletWeight, kTwoDecimals)},
                {"Min Level", count(Stock.MinLevel), "Max Level", count(Stock.MaxLevel)},
            }};
    }

    LayoutItem Flags() {
        return Group{
            "Status",
            Stack{
                Justified{{"Created", Box(Stock.DateCreated), "Discontinued", Box(Stock.DateDiscontinued)}},
                SideBySide{
                    Stack{Check("Sold By The Full Box Only", Stock.cbFullBoxOnly),
                          Check("Non-Stock", Stock.NonStockItem), Check("Unavailable", Stock.Unavailable)},
                    Stack{Check("Hide Stock Item", Stock.Hide), Check("Archive This Stock Item", Stock.Archive)}},
                Stretch,
            }};
    }

    LayoutItem Costs() {
        const bool withTax = CostIncludeGST(company_);
        // Only one side of the cost can be edited, the one with tax or the one without, as the
        // company's setting says. The label below changes with it.
        LineEditor* eCost = Box(kCostPrice.Side(withTax));
        eLandCost.setEnabled(May(Rights.SeeCostPrice));
        eCost->setEnabled(May(Rights.SeeCostPrice));
        return Group{"Costs",
                     Justified{
                         {"Last In Cost Ex", eLandCost},
                         {withTax ? "Cost Price Inc" : "Cost Price Ex", eCost},
                         {"Overseas Cost", NumberBox(Stock.OverseasCostPrice)},
                         {"Currency", LesserCode(Stock.OverseasCurrencyId, Lists::Currencies, "currency").SetWidth(10)},
                     }};
    }

    LayoutItem SellingPrices() {
        // This is a separate setting from the one for costs, so costs may be entered without tax
        // while selling prices include it.
        const bool withTax = StockIncludeGST(company_);
        LineEditor* eWholesale = Box(kWholesalePrice.Side(withTax));
        eWholesale->setEnabled(May(Rights.SeeWholesalePrice));
        Form prices{{"Retail Price", Box(kRetailPrice.Side(withTax))}, {"Wholesale Price", eWholesale}};
        for (int level = 0; level < std::ssize(kUserPrices); ++level) {
            const QString label = PriceLabel(company_, level + 1);
            prices.Add(
                {label.isEmpty() ? QString("Price %1").arg(level + 1) : label, Box(kUserPrices[level].Side(withTax))});
        }
        CheckBox* cbOnSale = Check("On Sale", Stock.OnSale);
        LineEditor* eSalePrice = Box(kSalePrice.Side(withTax));
        // The sale price can be edited only while the item is ticked as on sale.
        cbOnSale->Enables(*eSalePrice);
        prices.Add({cbOnSale, eSalePrice});
        prices.Add({"Max Discount", NumberBox(Stock.MaxDiscount)});
        prices.Add({"", Check("Nett Item", Stock.NettItem)});
        return Group{withTax ? "Unit Prices (Including GST)" : "Unit Prices (Excluding GST)", Justified(prices)};
    }

    LayoutItem WebPortal() {
        return Group{"Web Portal",
                     Stack{Check("Show Custom Back Order Message For This Stock Item", Stock.WPOShowCustomBackOrderMsg),
                           Check("Hide This Stock Item From Showing In The Web Portal", Stock.WPOHideItem),
                           Check("Display Zero For This Stock Item's Qty In The Web Portal", Stock.WPOHideQty)}};
    }

    // What it does ----------------------------------------------------------------------------------------------------
    void SetDefaults() {
        // These run for any new row, including the one that Copy appends. Copy then overwrites all
        // but the creation date, which therefore stays today's.
        Apply({{Stock.DateCreated, Today()},
               {Stock.TaxId, company_.Setting(System.DefaultTaxId)},
               {Stock.MeasureUnit, kArea},
               {Stock.MConv, 1}},
              tRecord);
    }

    void ConnectSaving() {
        Require(Stock.Description, "A description must be entered.");
        Require(Stock.ManCodeId, "A manufacturer code must be entered.");
        Require(Stock.TypeCodeId, "A type code must be entered.");
        Require(Stock.TaxId, "A tax code must be entered.");
        // Completed before the post, so that the prices worked out are part of the row being
        // written.
        tRecord.BeforePost += [this] { CompletePrices(company_, tRecord); };
        // An item and its first shades are saved together, or not at all.
        tRecord.AroundPost = [this](const Action& write) {
            // The write and the shades run as one action inside StoreItem; moving either outside
            // would break the rule above.
            StoreItem(company_, tRecord, [&] {
                // Read before the write, because afterwards the record is no longer being
                // inserted.
                const bool inserting = tRecord.Inserting();
                write();
                // A new item may still show id 0 after the write, and its id is then the last one
                // the table generated: if that is 57, the shades go to item 57. An edited item
                // uses its own id.
                const int stockId = inserting && StockId() == 0 ? tRecord.LastAutoIncValue() : StockId();
                ProvideShades(company_, stockId);
            });
        };
        BeforeAccept += [this] { CreateDefaultShade(company_, StockId()); };
    }

    void ConnectEditors() {
        // The icon is a warning and no more; nothing here stops a repeated description from being
        // saved.
        eDescription.UserChanged +=
            [this] { lDuplicate.setVisible(StockDescriptionExists(company_, eDescription.AsString(), StockId())); };
        // Choosing a unit resets the conversions in full, while leaving the box just restores the
        // 1 that belongs to the unit, in case it was altered. Changed also covers values that did
        // not come from the user, so the enabled boxes stay right.
        eUnit.UserChanged += [this] { SetConversions(true); };
        eUnit.Exit += [this] { SetConversions(false); };
        eUnit.Changed += [this] { ShowUnit(); };
        eMeasureUnit.Changed += [this] { SetMeasurement(); };
        // Moving to another row need not touch the combo boxes, so the enabled and visible boxes
        // are brought into line here as well.
        tRecord.AfterScroll += [this] { ShowUnit(), SetMeasurement(); };
        eMeasure2.Exit += [this] {
            // Pieces are worked out from width and height only if none have been entered. Rounding
            // to two places decides that: 0.004 counts as empty and is replaced, 0.01 is kept.
            if (eMeasureUnit.AsString() == kArea && Round2(ePConv.AsFloat()) == 0)
                ePConv.SetValue(PiecesPerMetre(eMeasure1.AsFloat(), eMeasure2.AsFloat()));
        };
        eLandCost.Exit += [this] {
            // Passing through the box without editing must not change any prices.
            if (tRecord.Editing())
                PriceFromMarkups(company_, tRecord);
        };
    }

    // The sell unit holds exactly one of itself.
    void SetConversions(bool unitIsNew) {
        // Outside an edit the boxes merely show the saved item, and leaving the unit box must not
        // write to it.
        if (!tRecord.Editing())
            return;
        if (eUnit.AsString() == QtyUnit::Metres)
            eMConv.SetValue(1);
        if (eUnit.AsString() == QtyUnit::Pieces) {
            ePConv.SetValue(1);
            // On a change from metres to pieces MConv still holds the 1 that suited metres, so it
            // is cleared for a new figure. If the user then enters 0.09, merely leaving the unit
            // box later keeps it.
            if (unitIsNew)
                eMConv.SetValue(0);
        }
    }

    // The conversion of the sell unit to itself is fixed at 1, so its box is disabled. With
    // neither unit chosen both boxes stay open.
    void ShowUnit() {
        eMConv.setEnabled(eUnit.AsString() != QtyUnit::Metres);
        ePConv.setEnabled(eUnit.AsString() != QtyUnit::Pieces);
    }

    // Fits the boxes to the measure unit. Area gives the label "Width" and all three boxes;
    // "Weight - kg" gives "Weight (kg)" and the first box alone; Each gives an empty label and no
    // boxes. A unit not in kMeasures shows the first box and leaves the label and the other two as
    // they were.
    void SetMeasurement() {
        const QString unit = eMeasureUnit.AsString();
        eMeasure1.setVisible(unit != kEach);
        const auto measure = std::ranges::find(kMeasures, Value(unit), &Choice::value);
        if (measure == kMeasures.end())
            return;
        lMeasure1.SetText(measure->text);
        eMeasure2.setVisible(unit == kArea);
        eMeasure3.setVisible(unit == kArea);
    }

    void Copy() {
        if (!Question("Copy this stock item ?"))
            return;
        // Saved first, so that the copy read back from the table includes changes just made and a
        // new item has an id to be found by.
        Save();
        // The original is read into records of its own, because tRecord leaves it at the Append
        // below. It may be gone by now if someone else has deleted it.
        const Records original = company_.Find(Stock, {StockId()});
        if (!original)
            throw VQ_Error("This stock item has been deleted.");
        tRecord.Append();
        // The bar code and the supplier's part number belong to the original alone, and the
        // creation date keeps the default set by Append.
        CopyFields(original, tRecord, {Stock.BarCode, Stock.SuppPartNo, Stock.DateCreated});
        eDescription.Focus();
    }

    void ShowLinks() {
        // The messages are stored under the stock id, so a new item must be saved before they can
        // be opened.
        Save();
        office_.Ask(Windows::ItemMessages, StockId());
    }

    // Read from the record at each call, since Copy moves it to another item while the dialog is
    // open. It can be 0 for a new item.
    int StockId() const { return tRecord.Get(Stock.StockId); }

    TextEdit eDescription{"eDescription", tRecord[Stock.Description]};
    Label lDuplicate{"lDuplicate"};
    // An item is sold in metres or pieces; boxes and pallets are units for stating quantities and
    // are not offered here.
    ComboBox eUnit{"eUnit", tRecord[Stock.Unit], {{"Metres (M²)", QtyUnit::Metres}, {"Pieces", QtyUnit::Pieces}}};
    ComboBox eMeasureUnit{"eMeasureUnit", tRecord[Stock.MeasureUnit], MeasureUnits()};
    Label lMeasure1{"lMeasure1", "Width"};
    NumberEdit eMeasure1{"eMeasure1", tRecord[Stock.Measure1]};
    NumberEdit eMeasure2{"eMeasure2", tRecord[Stock.Measure2]};
    NumberEdit eMeasure3{"eMeasure3", tRecord[Stock.Measure3]};
    NumberEdit eMConv{"eMConv", tRecord[Stock.MConv], kFourDecimals};
    NumberEdit ePConv{"ePConv", tRecord[Stock.PConv], kFourDecimals};
    MoneyEdit eLandCost{"eLandCost", tRecord[Stock.LandCost]};
    Button bCopy{"bCopy", "C&opy", [this] { Copy(); }};
    Button bLinks{"bLinks", "&Links", [this] { ShowLinks(); }};
    // The picture dialog changes the field of this same record, so a new picture is written with
    // the item when it is saved.
    Button bPicture{"bPicture", "&Picture", [this] { EditStockPicture(office_, tRecord[Stock.Picture]); }};
};

}  // namespace

// Runs the dialog for an item from an import and gives the new item's id, or nothing if the user
// leaves without accepting. ShowModal returns only when the dialog is done, so the reference to
// the source held by Import stays valid throughout.
std::optional<int> AddImportedItem(Office& office, const Dataset& source, bool saveAtOnce) {
    StockDialog dialog(office, {});
    dialog.Import(source, saveAtOnce);
    return dialog.ShowModal() ? std::optional(dialog.Result()) : std::nullopt;
}

void RegisterStockRecord(WindowRegistry& registry) {
    registry.Add<StockDialog>(Windows::StockRecord);
}

}  // namespace kovra
