/*
 * Reads company settings that need a fallback text or a choice by number, and writes the flag for
 * a started stock take. The functions keep nothing between calls and take each value from the
 * Company they are given. Captions that must not be blank go through one helper, while price
 * labels skip it because an empty label has a meaning.
 */
#include "kovra/procs/settings.h"

#include <array>

#include "kovra/schema/settings_tables.h"

namespace kovra {
namespace {

// An empty stored text counts as not set, so clearing a setting brings the fallback back.
QString SettingOr(Company& company, const TableColumn<QString>& column, const char* fallback) {
    const QString text = company.Setting(column);
    return text.isEmpty() ? fallback : text;
}

}  // namespace

bool IncludeGST(Company& company) {
    return company.Setting(System.SystemIsIncGST);
}

bool CostIncludeGST(Company& company) {
    return company.Setting(System.CostIsIncGST);
}

bool StockIncludeGST(Company& company) {
    return company.Setting(System.StockIsIncGST);
}

QString GetPeiCaption(Company& company) {
    return SettingOr(company, System.PeiCaption, "Pei Code");
}

QString PriceLabel(Company& company, int price) {
    static constexpr std::array kLabels{&System.Price1Label, &System.Price2Label, &System.Price3Label,
                                        &System.Price4Label};
    // Price 1 reads the first column. at() throws std::out_of_range for 0 or 5 instead of reading
    // past the table.
    return company.Setting(*kLabels.at(price - 1));
}

InfoSlot SystemInfoStr(Company& company, int slot) {
    struct Slot {
        const TableColumn<QString>& label;
        const TableColumn<QString>& field;
        const char* defaultLabel;
        const char* defaultField;
    };
    static constexpr std::array<Slot, kInfoSlots> kSlots{{
        {System.InfoLabel1, System.InfoField1, "Size", "Size"},
        {System.InfoLabel2, System.InfoField2, "Qty In Box", "QtyInBox"},
        {System.InfoLabel3, System.InfoField3, "Unit", "Unit"},
        {System.InfoLabel4, System.InfoField4, "Supp Part No", "SuppPartNo"},
        {System.InfoLabel5, System.InfoField5, "Stock Group", "StockGroup"},
        {System.InfoLabel6, System.InfoField6, "Box Weight", "BoxWeight"},
    }};
    const Slot& info = kSlots.at(slot - 1);
    // Label and field fall back separately: slot 4 with only its label changed still shows the
    // field SuppPartNo.
    return {SettingOr(company, info.label, info.defaultLabel), SettingOr(company, info.field, info.defaultField)};
}

void UpdateStockStockStart(Company& company, bool stockTakeStarted) {
    company.ChangeSettings(System, {{System.StockTakeStarted, stockTakeStarted}});
}

}  // namespace kovra
