#pragma once

// The letters and special numbers that the tables hold.

#include <QString>
#include <algorithm>
#include <initializer_list>

namespace kovra {

// Tran.TranType. The first letter is the state (live, finalised, deleted), the others the kind of document.
namespace TranKind {
inline constexpr char Estimate[] = "LES";
inline constexpr char DeletedEstimate[] = "DES";
inline constexpr char PortalOrder[] = "WPO";
inline constexpr char DeletedPortalOrder[] = "DWP";
inline constexpr char Order[] = "LOR";
inline constexpr char DeletedOrder[] = "DOR";
inline constexpr char Invoice[] = "LIN";
inline constexpr char CustomerCredit[] = "LDC";
inline constexpr char FinalCustomerCredit[] = "FDC";
inline constexpr char DeletedCustomerCredit[] = "DDC";
inline constexpr char CustomerAdjustment[] = "LDA";
inline constexpr char FinalCustomerAdjustment[] = "FDA";
inline constexpr char DeletedCustomerAdjustment[] = "DDA";
inline constexpr char Receipt[] = "LDP";
inline constexpr char FinalReceipt[] = "FDP";
inline constexpr char DeletedReceipt[] = "DDP";
inline constexpr char PurchaseOrder[] = "LPO";
inline constexpr char FinalPurchaseOrder[] = "FPO";
inline constexpr char DeletedPurchaseOrder[] = "DPO";
inline constexpr char SupplierCredit[] = "LCC";
inline constexpr char FinalSupplierCredit[] = "FCC";
inline constexpr char DeletedSupplierCredit[] = "DCC";
inline constexpr char SupplierAdjustment[] = "LCA";
inline constexpr char FinalSupplierAdjustment[] = "FCA";
inline constexpr char DeletedSupplierAdjustment[] = "DCA";
inline constexpr char SupplierPayment[] = "LCP";
inline constexpr char FinalSupplierPayment[] = "FCP";
inline constexpr char DeletedSupplierPayment[] = "DCP";
inline constexpr char StockTransfer[] = "LST";
inline constexpr char FinalStockTransfer[] = "FST";
inline constexpr char MultipleTransfer[] = "LMT";
inline constexpr char FinalMultipleTransfer[] = "FMT";
inline constexpr char DeletedMultipleTransfer[] = "DMT";
inline constexpr char CompleteTransfer[] = "LCT";
inline constexpr char FinalCompleteTransfer[] = "FCT";
inline constexpr char DeletedCompleteTransfer[] = "DCT";
inline constexpr char ColourSelection[] = "LCS";
inline constexpr char FinalColourSelection[] = "FCS";
inline constexpr char DeletedColourSelection[] = "DCS";
inline constexpr char ProblemCosting[] = "LPC";
inline constexpr char FinalProblemCosting[] = "FPC";
inline constexpr char DeletedProblemCosting[] = "DPC";
}  // namespace TranKind

// Codes.CodeType.
namespace CodeKind {
inline constexpr char AccountCode[] = "AC";
inline constexpr char Adjustment[] = "A";
inline constexpr char Bay[] = "B";
inline constexpr char Country[] = "CY";
inline constexpr char Currency[] = "CR";
inline constexpr char CustomerGroup[] = "D";
inline constexpr char ItemType[] = "T";
inline constexpr char Location[] = "L";
inline constexpr char Loyalty[] = "LT";
inline constexpr char Manufacturer[] = "M";
inline constexpr char PaymentType[] = "Y";
inline constexpr char Pei[] = "E";
inline constexpr char PriceType[] = "P";
inline constexpr char Problem[] = "PC";
inline constexpr char RoomLocation[] = "RL";
inline constexpr char SlipRating[] = "R";
inline constexpr char Staff[] = "F";
inline constexpr char StockGroup[] = "S";
inline constexpr char Supervisor[] = "SV";
inline constexpr char Tax[] = "X";
inline constexpr char UserName[] = "UL";
inline constexpr char Variance[] = "VG";
inline constexpr char Vehicle[] = "V";
inline constexpr char Warehouse[] = "W";
inline constexpr char WarehouseLocation[] = "WL";
}  // namespace CodeKind

// Stock.Unit and TranDetail.Unit.
namespace QtyUnit {
inline constexpr char Metres[] = "M";  // square metres
inline constexpr char Pieces[] = "P";
inline constexpr char Boxes[] = "B";
inline constexpr char Pallets[] = "L";
}  // namespace QtyUnit

// The StockId of a line that holds text and no item.
inline constexpr int kTextItem = -99;

// The ManCodeId of special text lines.
inline constexpr int kMessageLine = -5;
inline constexpr int kSubItemLine = -8;
inline constexpr int kTotalLine = -9;

// In place of a warehouse location: leave the locations alone.
inline constexpr int kNoLocation = -1;

// Holds the adjustments of a shade that has no location. Its row stays when it is empty.
inline constexpr int kPlaceholderLocation = -777;

// Tran.AllocNo of a purchase order that is being received in two steps.
inline constexpr int kStockPosted = 1;
inline constexpr int kSupplierPosted = 2;

template <typename Kinds = std::initializer_list<const char*>>
bool IsOneOf(const QString& kind, const Kinds& kinds) {
    return std::ranges::any_of(kinds, [&](const auto& candidate) { return kind == candidate; });
}

// What identifies a document. Documents of different kinds may share a number.
struct TranKey {
    int no = 0;
    QString type;

    bool operator==(const TranKey&) const = default;
};

// What identifies a shade.
struct ShadeKey {
    int stockId = 0;
    QString shade;

    bool operator==(const ShadeKey&) const = default;
};

}  // namespace kovra
