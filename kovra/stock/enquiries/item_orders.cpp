// On Hold Details and On Order Details: the open orders behind an item's reserved quantity and the open purchase
// orders behind its incoming one, read into a list that changes nothing and opens the document on Enter. Stock
// Information opens them from its figures.

#include "kovra/common/appearance.h"
#include "kovra/common/reports/enquiry_window.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/documents/deliveries.h"
#include "kovra/stock/enquiries/enquiries.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"
#include "platform/dataset/memory_dataset.h"

namespace kovra {
namespace {

constexpr char kMoneyFormat[] = "$,0.00;-$,0.00";

// The line's amounts and the account's name and street address, among the hidden columns of both lists.
const HiddenColumns kAmountsAndAddress{
    {"Price", "Price"},    {"LinePrice", "Line Price"}, {"LineTax", "Line Tax"},   {"Surname", "Surname"},
    {"First", "First"},    {"Address1", "Address 1"},   {"Address2", "Address 2"}, {"Town", "Town"},
    {"PCode", "Post Code"}};

// Ends after the joins, as the conditions and the order come from the definition and from
// ItemOrders::Where. A line finds its document by number and kind together. Debtors and Stock are
// inner joins, so a line without either is left out, while the outer join keeps an order whose
// staff code is not found. Fields that both Detail and Stock have need an alias on the Stock side,
// as in StockUnit, which DefQuantity reads.
constexpr char kOnHoldSelect[] = R"(
    SELECT Detail.TranNo, Detail.TranType, Detail.LineNo, Detail.StockId, Detail.Shade, Detail.Description, Detail.ManCodeId,
           Detail.LocCodeId, Detail.Unit, Detail.Qty, Detail.DefQty, Detail.Price, Detail.PriceInc, Detail.LinePrice,
           Detail.LinePriceInc, Detail.LineTax, Detail.WarehouseId, Detail.Taken, Detail.ToShade, Detail.WHLocationId,
           Detail.Discount, Detail.CostPriceEx, Detail.CostPriceInc, Detail.RetailPriceEx, Detail.RetailPriceInc,
           Tran.DebCredId, Tran.ClientId, Tran.TranDate, Tran.StaffId, Tran.RequiredDate, Tran.DeliveryCharge,
           Tran.DeliveryAddress, Tran.OrderNo, Tran.BranchId, Tran.TaxExempt, Tran.JobNo, Tran.ExtraInfo,
           Tran.ParentTran, Tran.ChildTran, Tran.FullyPaid, Tran.Sample, Tran.ColourSelectionNo, Tran.LineDiscount,
           Tran.Reference,
           Debtors.Company, Debtors.Surname, Debtors.First, Debtors.Address1, Debtors.Address2, Debtors.Town,
           Debtors.PCode, Debtors.Phone, Debtors.Mobile, Debtors.DebtorCodeId, Debtors.Remarks, Debtors.ABN,
           Debtors.EMail,
           Stock.Description AS StockDescription, Stock.Unit AS StockUnit, Stock.StockCodeId, Stock.QtyInBox,
           Stock.BoxWeight, Stock.BoxesPerPallet, Stock.MinLevel, Stock.MaxLevel, Stock.LandCost, Stock.CostPrice,
           Stock.RetailPrice, Stock.WholesalePrice, Stock.Price1, Stock.Price2, Stock.Price3, Stock.Price4,
           Stock.PeiCodeId, Stock.MeasureUnit, Stock.Measure1, Stock.Measure2, Stock.Measure3, Stock.TaxId,
           Stock.SuppPartNo, Stock.Archive, Stock.CostPriceInc AS CostPriceInc_1,
           Stock.RetailPriceInc AS RetailPriceInc_1, Stock.WholesalePriceInc, Stock.Price1Inc, Stock.Price2Inc,
           Stock.Price3Inc, Stock.Price4Inc, Stock.SalePriceInc, Stock.RRatingId, Stock.VarianceId, Stock.Faces,
           Stock.SubDescription, Staff.Description AS StaffName
    FROM TranDetail Detail
    INNER JOIN Tran ON Tran.TranNo = Detail.TranNo AND Tran.TranType = Detail.TranType
    INNER JOIN Debtors ON Tran.DebCredId = Debtors.DebtorId
    INNER JOIN Stock ON Detail.StockId = Stock.StockId
    LEFT OUTER JOIN Codes Staff ON Staff.CodeId = Tran.StaffId
    )";

// Here DebCredId leads to a creditor, where the on-hold query takes the same field to a debtor.
// The staff name is not joined in; OnOrderEnquiry adds it as a lookup field. The alias Detail has
// to stay the same as in kOnHoldSelect, because ItemOrders::Where names Detail.StockId for both
// lists.
constexpr char kOnOrderSelect[] = R"(
    SELECT Detail.*, Tran.DebCredId, Tran.TranDate, Tran.RequiredDate, Tran.DeliveryAddress, Tran.StaffId,
           Tran.TaxExempt, Tran.FinalisedDate, Tran.ExtraInfo, Tran.TaxTotal, Tran.TranTotal, Tran.FullyPaid,
           Tran.Sample, Tran.POConfirmed, Cred.CreditorId, Cred.Company, Cred.Surname, Cred.First, Cred.Address1,
           Cred.Address2, Cred.Town, Cred.PCode, Cred.PostAdd1, Cred.PostAdd2, Cred.PostTown, Cred.PostPCode,
           Cred.Phone, Cred.Fax, Cred.Mobile, Cred.ABN
    FROM TranDetail Detail
    INNER JOIN Tran ON Tran.TranNo = Detail.TranNo AND Tran.TranType = Detail.TranType
    INNER JOIN Creditors Cred ON Tran.DebCredId = Cred.CreditorId
    )";

// Not a field of either query: OnHoldEnquiry adds it as a calculated one, and Amalgamate writes it
// anew for the summed rows.
constexpr Column<QString> kDefQuantity{"DefQuantity"};
constexpr Column<QString> kStaff{"Staff"};
constexpr Column<QString> kStockUnit{"StockUnit"};
constexpr Column<double> kQty{"Qty"};
constexpr Column<double> kDefQty{"DefQty"};

// Only the stock unit M gives square metres, and every other value counts as pieces: 12.5 with M
// gives "12.50 m²", 3 with P gives "3.00 pce". The callers pass the item's own unit, not the one
// of the order line.
QString DefQuantity(double defQty, const QString& stockUnit) {
    return FormatFixed(defQty, 2) + (stockUnit == "M" ? " m²" : " pce");
}

// Each order once, with the quantities of its lines of the item summed; the rest comes from its first line.
void Amalgamate(MemoryDataset& rows, const FilterPanel& filters) {
    if (!filters.Checked("cbAmalgamate"))
        return;
    const std::vector<Field*>& fields = rows.Fields();
    // Finds a column's position by the address of its field, so that the same index serves the
    // field list and the copied values of a row.
    const auto at = [&](const AnyColumn& column) {
        return std::ranges::find(fields, &rows.FieldOf(column)) - fields.begin();
    };
    const auto qty = at(kQty);
    const auto defQty = at(kDefQty);
    // orders keeps the sequence in which the order numbers first appear, and index gives each
    // number its place in it. The number alone is enough as a key because the query admits a
    // single kind of document.
    std::vector<Values> orders;
    std::map<int, std::size_t> index;
    rows.ForEach([&] {
        // The size before the append is the place the new entry will get: with two orders held, a
        // third number is stored as 2 and its values land at orders[2]. For a number already
        // present try_emplace changes nothing, and found gives the earlier place.
        const auto [found, added] = index.try_emplace(rows.Get(Tran.TranNo), orders.size());
        if (added) {
            Values& values = orders.emplace_back();
            for (const Field* field : fields)
                values.push_back(field->AsValue());
            return;
        }
        Values& values = orders[found->second];
        // Lines of 4 and 6 on one order leave a single row with 10. The first line's quantities
        // were copied with its other values, so they are not added here again.
        values[qty] = values[qty].AsFloat() + rows.Get(kQty);
        values[defQty] = values[defQty].AsFloat() + rows.Get(kDefQty);
    });
    rows.Clear();
    for (const Values& values : orders) {
        rows.Append();
        for (std::size_t f = 0; f < fields.size(); ++f)
            fields[f]->SetValue(values[f]);
        // Has to follow the loop above, which has just put back the text of the first line alone
        // and has set the stock unit that is read here. With lines of 4 and 6 in M the text turns
        // from "4.00 m²" into "10.00 m²".
        rows.Set(kDefQuantity, DefQuantity(values[defQty].AsFloat(), rows.Get(kStockUnit)));
        rows.Post();
    }
}

// Opens the row's document where it is of this kind and the user may see those.
std::function<void(Office&, const Dataset&)> Opens(const Right& right, const char* kind) {
    // The right is captured by reference and the kind as a bare pointer, so both must outlive the
    // enquiry that keeps this function. For a row of another kind, or a user without the right,
    // nothing is opened.
    return [&right, kind](Office& office, const Dataset& row) {
        if (office.Books().TestAccess(right) && row.Get(Tran.TranType) == kind)
            OpenDocument(office, {row.Get(Tran.TranNo), kind});
    };
}

// Turns field and caption pairs into columns that start out hidden. A field named in money gets
// kMoneyFormat and the rest an empty format; the default names none, which is how On Order Details
// calls it.
std::vector<EnquiryColumn> Hidden(const HiddenColumns& hidden, const QStringList& money = {}) {
    std::vector<EnquiryColumn> columns;
    for (const auto& [field, caption] : hidden) {
        columns.push_back({.field = field,
                           .caption = caption,
                           .format = money.contains(field) ? kMoneyFormat : "",
                           .shown = EnquiryColumn::Hidden});
    }
    return columns;
}

std::vector<EnquiryColumn> Together(std::initializer_list<std::vector<EnquiryColumn>> parts) {
    std::vector<EnquiryColumn> joined;
    for (const std::vector<EnquiryColumn>& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// The filters side by side, as the heading has room for.
Filter InOneLine(const std::vector<Filter>& filters) {
    // The list is captured by value because the filter is run later, with a panel, when the
    // argument may be gone.
    return [filters](FilterPanel& panel) {
        std::vector<LayoutItem> line;
        // Each filter returns lines of items; these are strung together, so two filters of one
        // line each give one line with the items of both.
        for (const Filter& filter : filters) {
            for (const std::vector<LayoutItem>& items : filter(panel))
                line.insert(line.end(), items.begin(), items.end());
        }
        return FormLines{line};
    };
}

EnquiryDefinition OnHoldEnquiry() {
    constexpr Qt::Alignment kRight = Qt::AlignRight;
    constexpr Qt::Alignment kCentre = Qt::AlignCenter;
    // Three runs, with the shared amounts and address in the middle. Each field named has to be
    // one that kOnHoldSelect returns under that name, which is why the staff appears as StaffName.
    const HiddenColumns hidden = Joined({{{"ClientId", "Client Id"},
                                          {"StaffName", "Staff"},
                                          {"DeliveryCharge", "Delivery Charge"},
                                          {"TaxExempt", "Tax Exempt"},
                                          {"TranType", "Tran Type"},
                                          {"JobNo", "Job No"},
                                          {"ExtraInfo", "Extra Info"},
                                          {"ParentTran", "Parent Tran"},
                                          {"ChildTran", "Child Tran"},
                                          {"FullyPaid", "Fully Paid"},
                                          {"Sample", "Sample"},
                                          {"Description", "Description"}},
                                         kAmountsAndAddress,
                                         {{"Phone", "Phone"},
                                          {"Mobile", "Mobile"},
                                          {"ABN", "ABN"},
                                          {"DefQty", "DefQty"},
                                          {"Taken", "Taken"},
                                          {"SuppPartNo", "Supplier Part No"},
                                          {"SubDescription", "SubDescription"}}});
    // The filter names are also keys: Amalgamate asks for cbAmalgamate, and OnHoldWindow fetches
    // eWHLocation to adjust it. The tick starts set, so the list opens with one row per order.
    // Sorting by order and line number makes the first line met in an order, whose values survive
    // the summing, the one with the lowest LineNo.
    return {
        .window = Windows::OnHoldDetails.name,
        .caption = "On Hold Details",
        .filters = {InOneLine(
            {Filters::Lookup{"eWHLocation", "Location", Lists::WarehouseLocations, "Detail.WHLocationId"},
             Filters::Tick("cbAmalgamate", "Amalgamate").Checked()})},
        .select = kOnHoldSelect,
        .conditions = {Equals("Detail.TranType", QString(TranKind::Order))},
        .order = "ORDER BY Detail.TranNo, Detail.LineNo",
        .fields =
            [](Dataset& rows, Company&) {
                rows.AddCalculated(kDefQuantity,
                                   [&rows] { return DefQuantity(rows.Get(kDefQty), rows.Get(kStockUnit)); });
            },
        .rework = Amalgamate,
        .columns = Together({{{.field = "TranNo", .caption = "Order No", .alignment = kRight},
                              {.field = "Shade"},
                              {.field = "Company", .caption = "Customer", .width = 30, .shown = EnquiryColumn::Grows},
                              {.field = "RequiredDate",
                               .caption = "Required Date",
                               .alignment = kCentre,
                               .style =
                                   [](Company& company, const Dataset& row) {
                                       return DeliveryIsConfirmed(company, row.Get(Tran.TranNo))
                                                  ? CellStyle{Qt::red, Qt::white}
                                                  : CellStyle{};
                                   }},
                              {.field = "TranDate", .caption = "Tran Date", .alignment = kCentre},
                              {.field = "Unit", .alignment = kCentre},
                              {.field = "Qty", .caption = "Quantity", .format = ",0.00;-,0.00", .alignment = kRight},
                              {.field = "DeliveryAddress", .caption = "Delivery Address", .width = 30},
                              {.field = "OrderNo", .caption = "Debtor Order No"}},
                             Hidden(hidden, {"DeliveryCharge", "Price", "LinePrice", "LineTax"}),
                             {{.field = "DefQuantity", .caption = "Def Quantity"}}}),
        .opens = Opens(Rights.Orders, TranKind::Order),
        .size = {1000, 480},
    };
}

// Green in transit, red when the arrival is confirmed, white when it is not; nothing without a date.
CellStyle Expected(Company&, const Dataset& row) {
    // A missing date is tested first, so an order without one stays plain even when POConfirmed is
    // 1 or 2.
    if (row.Get(Tran.RequiredDate).IsZero())
        return {};
    switch (row.Get(Tran.POConfirmed)) {
        case 1: return {kMoneyGreen, Qt::black, true};
        case 2: return {Qt::red, Qt::white, true};
        default: return {Qt::white, Qt::black, true};
    }
}

EnquiryDefinition OnOrderEnquiry() {
    constexpr Qt::Alignment kCentre = Qt::AlignCenter;
    // Staff is not a field of kOnOrderSelect but the lookup that the definition adds below; the
    // others come from the query, Discount, StockId and QtySupp among them through Detail.*.
    const HiddenColumns hidden = Joined({{{"CreditorId", "Creditor Id"},
                                          {"Staff", "Staff"},
                                          {"TaxExempt", "Tax Exempt"},
                                          {"Discount", "Discount"},
                                          {"FinalisedDate", "Finalised Date"},
                                          {"TranType", "Tran Type"},
                                          {"ExtraInfo", "Extra Info"},
                                          {"TaxTotal", "Tax Total"},
                                          {"TranTotal", "Order Total"},
                                          {"FullyPaid", "Fully Paid"},
                                          {"StockId", "Stock Id"},
                                          {"Description", "Description"},
                                          {"QtySupp", "Quantity Supp"}},
                                         kAmountsAndAddress,
                                         {{"PostAdd1", "Post Add 1"},
                                          {"PostAdd2", "Post Add 2"},
                                          {"PostTown", "Post Town"},
                                          {"PostPCode", "Post Post Code"},
                                          {"Phone", "Phone"},
                                          {"Fax", "Fax"},
                                          {"Mobile", "Mobile"},
                                          {"ABN", "ABN"},
                                          {"Sample", "Sample"},
                                          {"POConfirmed", "POConfirmed"}}});
    // Has no filters and no rework, so each line of the item keeps its own row: a purchase order
    // with two lines of it shows twice.
    return {
        .window = Windows::OnOrderDetails.name,
        .caption = "On Order Details",
        .select = kOnOrderSelect,
        .conditions = {Equals("Detail.TranType", QString(TranKind::PurchaseOrder))},
        .fields = [](Dataset& rows,
                     Company& company) { AddLookupField(company, rows, kStaff, Tran.StaffId, Codes.Description); },
        .columns = Together({{{.field = "TranNo", .caption = "PO Number", .alignment = kCentre},
                              {.field = "Shade"},
                              {.field = "Company", .caption = "Supplier", .width = 30, .shown = EnquiryColumn::Grows},
                              {.field = "RequiredDate", .caption = "Expected", .alignment = kCentre, .style = Expected},
                              {.field = "TranDate", .caption = "PO Date", .alignment = kCentre},
                              {.field = "Unit"},
                              {.field = "Qty", .caption = "Quantity", .format = "#,###,##0.00"},
                              {.field = "DeliveryAddress", .caption = "Delivery Address", .width = 30}},
                             Hidden(hidden)}),
        .opens = Opens(Rights.PurchaseOrders, TranKind::PurchaseOrder),
        .size = {1000, 480},
    };
}

// The open documents behind an item's reserved or incoming quantity, under a heading of the item. Both lists change
// nothing.
class ItemOrders : public EnquiryWindow {
public:
    ItemOrders(Office& office, EnquiryDefinition definition, int stockId, LayoutItem legend)
        : EnquiryWindow(office, std::move(definition)), stockId_(stockId), legend_(std::move(legend)) {
        tStock.SetRange({stockId});
        grid_.SetRowsShown(14);
    }

    // The heading follows the item; the list stays as it was read.
    void Reopen(int stockId) { tStock.SetRange({stockId}); }

private:
    // Adds the item to whatever the frame already asks. One condition serves both lists because
    // both queries call the line table Detail.
    Conditions Where() const override { return EnquiryWindow::Where() << Equals("Detail.StockId", stockId_); }

    void Arrange(QWidget& filters) override {
        const auto red = [this](const AnyColumn& column) {
            auto* label = new Label("l" + column.Name(), tStock.FieldOf(column));
            label->SetAlert().SetBold();
            return label;
        };
        const Across top{"Product Code", red(Stock.StockId), "Description", red(Stock.Description), Stretch, filters};
        Stack{top, grid_, Buttons{legend_, Stretch, CloseButton()}}.AttachTo(this);
    }

    const int stockId_;
    const LayoutItem legend_;
    // A table of its own rather than fields of the list, so the heading names the item even when
    // no order is open for it.
    CompanyTable& tStock = Table(Stock);
};

class OnHoldWindow : public ItemOrders {
public:
    // The base constructor must have made the filters by now, as the editor is fetched by the name
    // given to it in OnHoldEnquiry.
    OnHoldWindow(Office& office, int stockId)
        : ItemOrders(office, OnHoldEnquiry(), stockId, Legend(Qt::red, "= Delivery Has Been Confirmed")) {
        Editor& location = filters_["eWHLocation"];
        // A cast to a reference throws std::bad_cast if the lookup ever stops being a LineEditor,
        // so such a change shows as soon as the window is opened.
        dynamic_cast<LineEditor&>(location).SetWidth(20);
        location.Widget().setVisible(company_.Setting(System.UseWarehouse));
        location.OnKey(Qt::Key_Delete, [&location] { location.Clear(); });
    }
};

class OnOrderWindow : public ItemOrders {
public:
    // Has no filters to adjust, and gives a stretch where the other list has its legend, which
    // keeps the Close button at the right.
    OnOrderWindow(Office& office, int stockId) : ItemOrders(office, OnOrderEnquiry(), stockId, LayoutItem(Stretch)) {}
};

}  // namespace

void RegisterItemOrders(WindowRegistry& registry) {
    // Both classes are in an unnamed namespace, so other code reaches them only through these
    // keys, whose stock id becomes the constructor's argument.
    registry.Add<OnHoldWindow>(Windows::OnHoldDetails);
    registry.Add<OnOrderWindow>(Windows::OnOrderDetails);
}

}  // namespace kovra
