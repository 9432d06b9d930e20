#pragma once

#include "kovra/schema/table_schema.h"

namespace kovra {

// A container of imported goods, whose costs are spread over its purchase lines.
struct CogTable : TableSchema {
    constexpr CogTable() : TableSchema({.name = "Cog", .description = "Cost of Goods Landed Table", .version = 4}) {}

    Integer CogNo{this, "CogNo", "0"};
    DateOnly CogDate{this, "CogDate"};
    DateOnly ExpectedDate{this, "ExpectedDate"};
    DateOnly FinalisedDate{this, "FinalisedDate"};
    Text ContainerId{this, "ContainerId", 20};
    Text ShipNo{this, "ShipNo", 20};
    Integer StaffId{this, "StaffId", "0"};
    Text ExtraInfo{this, "ExtraInfo", 256};
    UpperText Status{this, "Status", 1, "O", "O=Open, C=Completed"};
    Currency Freight{this, "Freight", "0"};
    Currency Agency{this, "Agency", "0"};
    Currency Duty{this, "Duty", "0"};
    Integer FreightCurrencyId{this, "FreightCurrencyId", "0"};
    Integer AgencyCurrencyId{this, "AgencyCurrencyId", "0"};
    Float FreightCRate{this, "FreightCRate", "0"};
    Float AgencyCRate{this, "AgencyCRate", "0"};

    Index primary{this, "", {CogNo}};
    Index iCogDate{this, "iCogDate", {CogDate}};
    Index iExpDate{this, "iExpDate", {ExpectedDate}};
    Index iContainerNo{this, "iContainerNo", {ContainerId}, kTrailing | kAnyCase};
    Index iShipNo{this, "iShipNo", {ShipNo}, kTrailing | kAnyCase};
    Index iStaff{this, "iStaff", {StaffId}, kTrailing};
    Index iFinalisedDate{this, "iFinalisedDate", {FinalisedDate}};
    Index iStatus{this, "iStatus", {Status}};
};
inline constexpr CogTable Cog;

// A purchase line in a container, tied to it by CogLink.
struct CogDetailTable : TableSchema {
    constexpr CogDetailTable() : TableSchema({.name = "CogDetail", .description = "Cog Detail Table", .version = 4}) {}

    Integer CogNo{this, "CogNo", "0"};
    Integer TranNo{this, "TranNo", "0"};
    Integer CogLink{this, "CogLink", "0"};
    UpperText Status{this, "Status", 1, "L", "L=Live   F=Finalised"};
    Float QtySupp{this, "QtySupp", "0"};
    Integer PcsPerBox{this, "PcsPerBox", "0"};
    Float KgPerBox{this, "KgPerBox", "0"};
    Integer CurrencyId{this, "CurrencyId", "0"};
    Float ExchangeRate{this, "ExchangeRate", "0"};
    Currency OSPrice{this, "OSPrice", "0"};
    Currency Freight{this, "Freight", "0"};
    Currency Agency{this, "Agency", "0"};
    Currency Duty{this, "Duty", "0"};
    Float OnCosts{this, "OnCosts", "0"};
    Currency AUCurrentPrice{this, "AUCurrentPrice", "0"};
    Float OnCostsManufacturer{this, "OnCostsManufacturer", "0"};
    Integer ManCodeId{this, "ManCodeId", "0"};
    Currency AUUnitPrice{this, "AUUnitPrice", "0"};

    Index primary{this, "", {CogNo, TranNo, CogLink}};
    Index iStatus{this, "iStatus", {Status}};
    Index iCogNoLink{this, "iCogNoLink", {CogNo, CogLink}};
    Index iCogLink{this, "iCogLink", {CogLink}};
    Index iTranNo{this, "iTranNo", {TranNo}};
    Index iCogNoManCode{this, "iCogNoManCode", {CogNo, ManCodeId}, kTrailing};
    Index iManCode{this, "iManCode", {ManCodeId}, kTrailing};
};
inline constexpr CogDetailTable CogDetail;

// Duty and sundry costs of a container, by manufacturer.
struct CogManDutyTable : TableSchema {
    constexpr CogManDutyTable()
        : TableSchema({.name = "CogManDuty", .description = "Cog Manufacturer Duty", .version = 4}) {}

    Integer CogNo{this, "CogNo", "0"};
    Integer ManCodeId{this, "ManCodeId", "0"};
    Currency Duty{this, "Duty", "0"};
    Currency DutyGST{this, "DutyGST", "0"};
    Currency SundryCosts{this, "SundryCosts", "0"};

    Index primary{this, "", {CogNo, ManCodeId}, kTrailing};
    Index iManCode{this, "iManCode", {ManCodeId}, kTrailing};
};
inline constexpr CogManDutyTable CogManDuty;

// The options of the container windows, in one row.
struct CogOptionsTable : TableSchema {
    constexpr CogOptionsTable()
        : TableSchema({.name = "CogOptions", .description = "Cost of Goods Options Table", .version = 4}) {}

    Integer RecNo{this, "RecNo"};
    Boolean cbDefQtyReceived{this, "cbDefQtyReceived", "False"};
    Boolean cbDefPiecesPerBox{this, "cbDefPiecesPerBox", "False"};
    Boolean cbBoxWeight{this, "cbBoxWeight", "False"};
    Boolean cbAutoOpenAdd{this, "cbAutoOpenAdd", "False", "If yes, auto open if no detail lines yet"};
    Boolean cbUpdateBlankCurrency{this, "cbUpdateBlankCurrency", "False"};

    Index primary{this, "", {RecNo}};
};
inline constexpr CogOptionsTable CogOptions;

}  // namespace kovra
