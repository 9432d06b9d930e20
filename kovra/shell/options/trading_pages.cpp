// The company's prices and tax, and what its documents show and do.

#include "kovra/posting/archive/archive_folder.h"
#include "kovra/procs/settings.h"
#include "kovra/shell/folder_button.h"
#include "kovra/shell/options/pages.h"

namespace kovra::option_pages {
namespace {

constexpr int kUserPrices = 4;

// One of a numbered run of columns: "Price%1Label".
Field& Nth(Dataset& row, const char* pattern, int number) {
    return row.FieldByName(QString(pattern).arg(number));
}

Choices StockFacts() {
    return {{"Bar Code", "BarCode"},
            {"Box Weight", "BoxWeight"},
            {"Boxes Per Pallet", "BoxesPerPallet"},
            {"Lead Time", "LeadTime"},
            {"Manufacturer", "Manufacturer"},
            {"Manufacturer Short Code", "ManufacturerShortCode"},
            {"Maximum Level", "MaxLevel"},
            {"Minimum Level", "MinLevel"},
            {"On Sale", "OnSale"},
            {"Pei Code", "PeiCode"},
            {"Pieces Per Meter", "PConv"},
            {"Price 1", "Price1"},
            {"Price 2", "Price2"},
            {"Price 3", "Price3"},
            {"Price 4", "Price4"},
            {"Qty In Box", "QtyInBox"},
            {"Retail Price", "RetailPrice"},
            {"Sale Price", "SalePrice"},
            {"Size", "Size"},
            {"Stock Group", "StockGroup"},
            {"Stock Group Short Code", "StockGroupShortCode"},
            {"Stock Unit", "Unit"},
            {"Supplier Part No", "SuppPartNo"},
            {"Metres / Box", "MetresPerBox"}};
}

// Once a path has been saved it stays.
LineEditor* DataPath(OptionSheet& sheet, const Column<QString>& column, const QString& title) {
    LineEditor* box = sheet.Box(column);
    AddFolderButton(*box, title);
    const auto lock = [box] { box->setEnabled(box->AsString().isEmpty()); };
    lock();
    sheet.tSys.AfterPost += lock;
    return box;
}

// What the archive run would refuse to write into is refused here too, before the path is stored or listed.
void CheckArchivePath(OptionSheet& sheet) {
    Dataset& row = sheet.tSys;
    row.BeforePost += [&row, &company = sheet.Books()] {
        const TypedField<QString> path = row[System.ArchiveDataPath];
        if (path.Get() == path.Old() || path.Get().isEmpty())
            return;
        try {
            CheckArchiveFolder(company, path.Get());
        } catch (const UserError& refusal) {
            RefuseField(path, QString::fromUtf8(refusal.what()));
        }
    };
}

}  // namespace

LayoutItem PriceLabels(OptionSheet& sheet) {
    Form form;
    for (int price = 1; price <= kUserPrices; ++price) {
        form.Add({QString("Price %1 Label").arg(price), Bound(Nth(sheet.tSys, "Price%1Label", price)),
                  BoundCheck(QString("Use Price %1 As A Discount").arg(price), Nth(sheet.tSys, "Price%1Disc", price))});
    }
    return form;
}

LayoutItem SaleOptions(OptionSheet& sheet) {
    Stack prices{sheet.Check("Cost Price", System.soCost), sheet.Check("Retail Price", System.soRetail),
                 sheet.Check("Wholesale Price", System.soWholesale)};
    for (int price = 1; price <= kUserPrices; ++price) {
        const QString label = PriceLabel(sheet.Books(), price).replace('&', "&&");
        prices.Add(BoundCheck(label.isEmpty() ? "User Price " + QString::number(price) : label,
                              Nth(sheet.tSys, "soPrice%1", price)));
    }
    return Group{"Sale Price Over-Rides...", prices};
}

LayoutItem TaxRates(OptionSheet& sheet) {
    return Form{
        {"Text Items", sheet.Percent(System.GSTText)},
        {"Delivery Charges", sheet.Percent(System.GSTDelivery)},
        {"Discount", sheet.Percent(System.GSTDiscount)},
        {"Handling Charges", sheet.Percent(System.GSTHandling)},
        {"Adjustment GST Rate", sheet.Percent(System.GSTAdjust)},
        {"Labour GST Rate", sheet.Percent(System.GSTLabour)},
    };
}

LayoutItem InformationLabels(OptionSheet& sheet) {
    Form form;
    for (int slot = 1; slot <= kInfoSlots; ++slot) {
        Field& field = Nth(sheet.tSys, "InfoField%1", slot);
        form.Add({QString("Information Field %1").arg(slot), new ComboBox('e' + field.Name(), field, StockFacts()),
                  QString("Information Label %1").arg(slot), Bound(Nth(sheet.tSys, "InfoLabel%1", slot))});
    }
    return Stack{Paragraph("These are the labels that appear on the estimate, order, purchase order screens etc, for "
                           "the stock information."),
                 form};
}

LayoutItem Archiving(OptionSheet& sheet) {
    CheckArchivePath(sheet);
    Form shades;
    for (int shade = 1; shade <= 3; ++shade) {
        Field& field = Nth(sheet.tSys, "NoArchShade%1", shade);
        shades.Add({"Shade " + QString::number(shade),
                    &(new TextEdit('e' + field.Name(), field))->SetUpperCase().SetWidth(12)});
    }
    return Stack{
        Paragraph("The following paths point to the live and archive data folders. Once they have been set, you cannot "
                  "change them."),
        Form{
            {"Live Data Path", DataPath(sheet, System.LiveDataPath, "Select The Live Data Folder")},
            {"Archive Data Path", DataPath(sheet, System.ArchiveDataPath, "Select The Archive Data Folder")},
        },
        Group{"Do Not Archive These Shades", shades},
    };
}

LayoutItem TransactionPrinting(OptionSheet& sheet) {
    return Stack{
        Paragraph(
            "The default setting for printing transactions (estimates, orders, purchase orders, credits, payments "
            "etc) is to not show a print dialog. Your choices are to not show a dialog, always show a dialog or "
            "check the user options to decide if a dialog is shown or not."),
        sheet.Radio(
            "Transaction Print Setting", System.TranPrintSetting,
            Numbered({"Never Show Print Dialog", "Always Show Print Dialog", "Use User Setting For Print Dialog"})),
    };
}

LayoutItem AutoOpen(OptionSheet& sheet) {
    const auto choice = [&](const char* occasion, const char* label, const Column<int>& column) {
        auto* box = new ComboBox('e' + column.Name(), sheet.tSys[column], Numbered({"No", "Ask", "Always"}));
        return Group{occasion, Across{label, Stretch, &box->SetWidth(9)}};
    };
    return Group{"Auto Open Options...",
                 Stack{
                     SideBySide{choice("On Convert Colour Selection", "Open Estimate", System.AutoOpenEstimate),
                                choice("On Convert Estimate", "Open Order", System.AutoOpenOrder)},
                     SideBySide{choice("On Finalise Order", "Open Invoice", System.AutoOpenInvoice),
                                choice("On Finalise Purchase Order", "Open Purchase Order", System.AutoOpenPurchase)},
                     SideBySide{choice("On Finalise Customer Credit", "Open Customer Credit", System.AutoOpenDCredit),
                                choice("On Finalise Supplier Credit", "Open Supplier Credit", System.AutoOpenCCredit)},
                 }};
}

LayoutItem DebugSwitches(OptionSheet& sheet) {
    CheckBox* before = sheet.Check("Debug Transaction Balance Before Finalising", System.cbDebugTranBalanceBefore);
    CheckBox* goOn = sheet.Check("If Error, Allow Continue", System.cbDebugTBBAllowContinue);
    before->Enables(*goOn);
    before->UserChanged += [before, goOn] {
        if (!before->Checked())
            goOn->SetChecked(false);
    };
    return Stack{before, goOn,
                 sheet.Check("Debug Transaction Balance After Finalising", System.cbDebugTranBalanceAfter)};
}

}  // namespace kovra::option_pages
