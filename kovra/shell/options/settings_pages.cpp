// The company's general settings.

#include "kovra/shell/options/colour_picker.h"
#include "kovra/shell/options/pages.h"

namespace kovra::option_pages {
namespace {

struct Switch {
    const char* caption;
    const Column<bool>& column;
};

constexpr Switch kSwitches[] = {
    {"Use Picking Slips", System.cbUsePickSlips},
    {"Use Installation Slips", System.cbUseInstSlips},
    {"Auto Increment Orders", System.cbAutoIncOrders},
    {"Hide Hidden Stock Items", System.cbHideStock},
    {"Enforce Payment = Allocated", System.cbEnforcePay},
    {"Allow Payments On Orders", System.cbAllowPayOnOrders},
    {"Round To Nearest 5¢", System.cbRoundMoney},
    {"Track Stock Shades", System.cbTrackShades},
    {"Amalgamate Picking Slips", System.cbAmalPickSlip},
    {"Auto Increment Purchase Orders", System.cbAutoIncPurchaseOrders},
    {"Check If Customer Order No Exists", System.cbCheckDebtorOrderNo},
    {"Inc. Hold Qtys With Ave. Pricing", System.cbAvePricingWithOnHold},
    {"Amalgamate Stock Transfers", System.cbAmalTransfers},
    {"All Prices Include GST", System.SystemIsIncGST},
    {"Auto Open Quantity Calculator", System.AutoOpenQtyRounding},
    {"Staff Entry Is Compulsory", System.StaffCompulsory},
    {"Auto Open Pricing Calculator", System.AutoOpenPricing},
    {"Lock Date On Orders, Colour Selection", System.LockOrderDate},
    {"Allow Line Discounts On Orders", System.ShowLineDisc},
    {"Show Total Discount On Orders", System.ShowTranDiscount},
    {"Record Transfers To Stock Ledger", System.TransfersToLedger},
    {"Default Staff From Customer Acct", System.DefDebSalesRep},
    {"Enforce Customer Credit Limit", System.EnforceDebtorCreditLimit},
    {"Modify Customer Payment Dates", System.AlterDPayDate},
    {"Modify Customer Adjustment Dates", System.AlterDAdjDate},
    {"Default Delivery Address For Est/Ord", System.DefaultDelAddress},
    {"Show Warning For GST Exempt Order", System.cbGstExemptWarning},
    {"Allow Tax Exemption On Orders", System.AllowTaxExemption},
    {"Client Details Are Optional", System.cbClientDetailsOptional},
    {"Cost Price Include GST", System.CostIsIncGST},
    {"Cust Transaction Use Sub Description", System.cbUseSubDescription},
    {"Stock Is Entered Include GST", System.StockIsIncGST},
};

// A ledger's month is typed once, when the company starts; from then on only ageing moves it. So it is checked here.
LayoutItem Ledger(OptionSheet& sheet, const QString& title, const Column<int>& month, const Column<int>& year) {
    Dataset& row = sheet.tSys;
    const auto box = [&](const Column<int>& column) {
        auto* editor = new NumberEdit('e' + column.Name(), row[column], "0");
        editor->setEnabled(row.Get(column) == 0);
        return &editor->SetNeverEmpty().SetWidth(6);
    };
    row.BeforePost += [&row, &month, &year] {
        if (row[month].Get() == row[month].Old() && row[year].Get() == row[year].Old())
            return;
        if (row.Get(month) < 1 || row.Get(month) > 12)
            RefuseField(row[month], "The current month must be from 1 to 12.");
        if (row.Get(year) < 1900 || row.Get(year) > 9999)
            RefuseField(row[year], "The current year must be entered with four digits.");
    };
    return Group{title, Form{{"Current Month", box(month)}, {"Current Year", box(year)}}};
}

// Sets a column that has no editor of its own.
void Store(Dataset& row, const Column<int>& column, int value) {
    if (!row.Editing())
        row.Edit();
    row.Set(column, value);
}

LayoutItem BackgroundColour(Dataset& row) {
    auto* box = new TextEdit("eBackground");
    box->SetReadOnly();
    const auto paint = [box, &row] {
        const int colour = row.Get(System.CompanyBackground);
        box->SetColour(ColourFromStored(colour == 0 ? kDefaultBackground : colour));
    };
    paint();
    row[System.CompanyBackground]->OnChange += paint;
    box->AddButton("color-picker", "Click to choose the background colour", Qt::Key_F3, [&row] {
        if (const std::optional<int> colour = PickColour(row.Get(System.CompanyBackground)))
            Store(row, System.CompanyBackground, *colour);
    });
    return Across{"Background Colour", &box->SetWidth(14),
                  NewIconButton("bDefaultColour", "edit-undo", "Click to set the background colour back to the default",
                                [&row] { Store(row, System.CompanyBackground, kDefaultBackground); }),
                  Stretch};
}

ListLookup* SamplesLocation(OptionSheet& sheet) {
    ListLookup* box = sheet.Lookup(System.SampleLocationId, Lists::WarehouseLocations);
    box->SetSearch([&office = sheet.TheOffice()] {
        const std::optional<int> id = office.Ask(Windows::WarehouseLocationSearch);
        return id ? std::optional<Value>(*id) : std::nullopt;
    });
    return box;
}

LayoutItem HoldingItem(OptionSheet& sheet) {
    Dataset& row = sheet.tSys;
    auto* box = new NumberEdit("eHoldProduct", row[System.HoldStockId], "0;-0;#");
    box->SetReadOnly();
    const Action search = [&row, &office = sheet.TheOffice()] {
        if (const std::optional<FoundStock> found = office.Ask(Windows::StockSearch, {.manCodeId = 0}))
            Store(row, System.HoldStockId, found->stockId);
    };
    return Across{"Product", &box->SetWidth(10), NewIconButton("bFindHoldItem", "edit-find", "Search", search),
                  NewIconButton("bClearHoldItem", "edit-clear", "Clear", [&row] { Store(row, System.HoldStockId, 0); }),
                  Stretch};
}

LayoutItem AttachmentName(Dataset& row) {
    row.BeforePost += [&row] {
        const QStringList parts{row.Get(System.ExtFileName1), row.Get(System.ExtFilename2),
                                row.Get(System.ExtFilename3)};
        if (!parts.contains("[TranNo]")) {
            RefuseField(row[System.ExtFileName1],
                        "One of the email filename attachment parts must contain the [TranNo] variable.");
        }
    };
    const auto part = [&](const Column<QString>& column) {
        const Choices variables{"[TranType]", "[TranNo]", "[OrderNo]", "[JobNo]"};
        return &(new ComboBox('e' + column.Name(), row[column], variables))->SetFreeText().SetWidth(22);
    };
    return Stack{
        Form{
            {"Part 1", part(System.ExtFileName1)},
            {"Part 2", part(System.ExtFilename2)},
            {"Part 3", part(System.ExtFilename3)},
        },
        Paragraph("Please be aware the following characters will be removed, as they are not\n"
                  "allowed in windows file names : / \\ : * ? \" < > | "),
    };
}

}  // namespace

LayoutItem General(OptionSheet& sheet) {
    auto* shade = new TextEdit("eDefaultShade", sheet.tSys[System.DefaultShade]);
    return Stack{
        SideBySide{Ledger(sheet, "Customers", System.CurrMonth, System.CurrYear),
                   Ledger(sheet, "Suppliers", System.CredCurrMonth, System.CredCurrYear)},
        Form{
            {"Handling Fee", sheet.Percent(System.HandlingFee), "Text Item Markup", sheet.Percent(System.TextMarkup)},
            {"Job No Caption", sheet.Box(System.JobFieldName), "Pei Code Caption", sheet.Box(System.PeiCaption)},
            {"Default Shade", &shade->SetUpperCase(), "Default Tax Code",
             &sheet.Lookup(System.DefaultTaxId, Lists::TaxCodes)->OfferToAdd()},
            {"Default Warehouse", &sheet.Lookup(System.DefaultWarehouseId, Lists::Warehouses)->OfferToAdd(),
             "Samples Location", SamplesLocation(sheet)},
        },
        Group{"Overpayment",
              Form{{"Adjustment Code", &sheet.Lookup(System.OPAdjCodeId, Lists::AdjustmentCodes)->OfferToAdd()}}},
        Group{"Company Background", BackgroundColour(sheet.tSys)},
        sheet.Check("Current Company Is Used For Demo Purposes", System.DemoCompany),
    };
}

LayoutItem Settings1(OptionSheet& sheet) {
    Stack columns[2];
    for (std::size_t index = 0; const auto& [caption, column] : kSwitches)
        columns[2 * index++ / std::size(kSwitches)].Add(sheet.Check(caption, column));
    return SideBySide{columns[0], columns[1]};
}

LayoutItem Settings2(OptionSheet& sheet) {
    return Stack{
        SideBySide{
            sheet.Radio("Stock Items Maximum Discount Should Be...", System.MaxDiscountMode,
                        Numbered({"Ignored", "Enforced For Customer Discounts", "Enforced For Line Discounts",
                                  "Enforced For Both"})),
            sheet.Radio("Cost Price Update Method", System.CostPriceUpdate,
                        {{"No Update", "N"}, {"Average Price", "A"}, {"Last In Cost", "L"}}),
        },
        SideBySide{
            Group{"In Estimates, Orders etc...", sheet.Check("Use Taken Indicator", System.UseTaken)},
            Group{"Track Quantites To...", sheet.Check("Warehouse and Locations", System.UseWarehouse)},
        },
        SideBySide{
            sheet.Radio("Branch Defaults...", System.BranchDefaultsFrom,
                        {{"From Customer", "D"}, {"From Sales Staff", "S"}}),
            Group{"Colour Selection Options",
                  Stack{sheet.Check("Convert Rooms To Text Items", System.cbColSelRoomsToText),
                        sheet.Check("Convert Room Notes To Text Items", System.cbColSelRoomNotesToText)}},
        },
        Group{"Stock Holding Item", HoldingItem(sheet)},
    };
}

LayoutItem Settings3(OptionSheet& sheet) {
    return Stack{
        Group{"Colour Selection More Info Label", Form{{"Label", sheet.Box(System.ColSelMoreInfoLabel)}}},
        SideBySide{
            Group{"PDF File Options", sheet.Check("Use Embedded Fonts In PDF Files", System.PdfUseEmbeddedFonts)},
            Group{"Prevent Customer Order Finalising",
                  sheet.Check("If Any Stock Item Has The Default Shade", System.cbNoFinDefaultShade)},
        },
        sheet.Radio("Purchase Order Back Ordering : Finalise...", System.PurchBackOrderFinalise,
                    Numbered({"Never", "Ask Me", "Always"}), 3),
        Group{"Email Attachment Filename", AttachmentName(sheet.tSys)},
    };
}

}  // namespace kovra::option_pages
