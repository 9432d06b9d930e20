// On Hold Details and On Order Details: the open orders behind an item's reserved quantity and the open purchase
// orders behind its incoming one, read into a list that changes nothing and opens the document on Enter. Stock
// Information opens them from its figures.

#include "kovra/common/appearance.h"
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
    WHERE Detail.StockId = :StockId AND Detail.TranType = :Kind)";

constexpr char kOnOrderSelect[] = R"(
    SELECT Detail.*, Tran.DebCredId, Tran.TranDate, Tran.RequiredDate, Tran.DeliveryAddress, Tran.StaffId,
           Tran.TaxExempt, Tran.FinalisedDate, Tran.ExtraInfo, Tran.TaxTotal, Tran.TranTotal, Tran.FullyPaid,
           Tran.Sample, Tran.POConfirmed, Cred.CreditorId, Cred.Company, Cred.Surname, Cred.First, Cred.Address1,
           Cred.Address2, Cred.Town, Cred.PCode, Cred.PostAdd1, Cred.PostAdd2, Cred.PostTown, Cred.PostPCode,
           Cred.Phone, Cred.Fax, Cred.Mobile, Cred.ABN
    FROM TranDetail Detail
    INNER JOIN Tran ON Tran.TranNo = Detail.TranNo AND Tran.TranType = Detail.TranType
    INNER JOIN Creditors Cred ON Tran.DebCredId = Cred.CreditorId
    WHERE Detail.StockId = :StockId AND Detail.TranType = :Kind)";

constexpr Column<QString> kDefQuantity{"DefQuantity"};
constexpr Column<QString> kStaff{"Staff"};
constexpr Column<QString> kStockUnit{"StockUnit"};
constexpr Column<double> kQty{"Qty"};
constexpr Column<double> kDefQty{"DefQty"};

// The open documents behind an item's reserved or incoming quantity. Both lists change nothing.
class ItemOrders : public KovraWindow {
protected:
    ItemOrders(Office& office, const char* name, const QString& caption, int stockId)
        : KovraWindow(office, name, caption) {
        tStock.SetRange({stockId});
        gList.SetRowsShown(14);
        gList.Activated += [this] { OpenFocused(); };
        SetPreferredSize(1000, 480);
    }

    void LayOut(const std::vector<LayoutItem>& filters, const LayoutItem& legend) {
        const auto red = [this](const AnyColumn& column) {
            auto* label = new Label("l" + column.Name(), tStock.FieldOf(column));
            label->SetAlert().SetBold();
            return label;
        };
        Across top{"Product Code", red(Stock.StockId), "Description", red(Stock.Description), Stretch};
        for (const LayoutItem& filter : filters)
            top.Add(filter);
        Stack{top, gList, Buttons{legend, Stretch, CloseButton()}}.AttachTo(this);
        RememberLayout(gList);
        pmGrid.Add("pmCustomise", "Customise Columns", [this] { gList.ChooseColumns(); });
        pmGrid.PopUpOn(gList);
    }

public:
    // The heading follows the item; the list stays as it was read.
    void Reopen(int stockId) { tStock.SetRange({stockId}); }

protected:
    int StockId() const { return tStock.Get(Stock.StockId); }
    virtual void OpenFocused() = 0;

    void Open(const Right& right, const char* kind) {
        if (!gList.HasRow() || !May(right) || tRows.Get(Tran.TranType) != kind)
            return;
        OpenDocument(office_, {tRows.Get(Tran.TranNo), kind});
    }

    CompanyTable& tStock = Table(Stock);
    MemoryDataset tRows;
    Grid gList{"gList", tRows};
    Menu pmGrid;
};

class OnHoldWindow : public ItemOrders {
public:
    OnHoldWindow(Office& office, int stockId)
        : ItemOrders(office, Windows::OnHoldDetails.name, "On Hold Details", stockId), stockId_(stockId) {
        cbAmalgamate.SetChecked(true);
        ReadRows();
        AddColumns();
        const bool warehouses = company_.Setting(System.UseWarehouse);
        eWHLocation.setVisible(warehouses);
        eWHLocation.OnKey(Qt::Key_Delete, [this] { eWHLocation.Clear(); });
        eWHLocation.Changed += [this] { Run(); };
        cbAmalgamate.Changed += [this] { Run(); };
        std::vector<LayoutItem> filters;
        if (warehouses)
            filters.push_back(Across{"Location", eWHLocation.SetWidth(20)});
        filters.push_back(cbAmalgamate);
        LayOut(filters, Legend(Qt::red, "= Delivery Has Been Confirmed"));
    }

private:
    void ReadRows() {
        const WaitCursor busy;
        QString sql = kOnHoldSelect;
        if (!eWHLocation.GetValue().IsNull() && eWHLocation.GetValue().AsInteger() != 0)
            sql += " AND Detail.WHLocationId = :WHLoc";
        CompanyQuery query(company_, sql + " ORDER BY Detail.TranNo, Detail.LineNo",
                           {{"StockId", stockId_}, {"Kind", TranKind::Order}});
        if (sql.contains(":WHLoc"))
            query.SetParam("WHLoc", eWHLocation.GetValue());
        query.Open();
        query.AddCalculated(kDefQuantity, [&query]() -> Value {
            return FormatFixed(query.Get(kDefQty), 2) + (query.Get(kStockUnit) == "M" ? " m²" : " pce");
        });
        tRows.Load(query);
        if (cbAmalgamate.Checked())
            Amalgamate();
        tRows.First();
    }

    // Each order once, with the quantities of its lines of the item summed; the rest comes from its first line.
    void Amalgamate() {
        const std::vector<Field*>& fields = tRows.Fields();
        const auto at = [&](const AnyColumn& column) {
            return std::ranges::find(fields, &tRows.FieldOf(column)) - fields.begin();
        };
        const auto qty = at(kQty);
        const auto defQty = at(kDefQty);
        std::vector<Values> orders;
        std::map<int, std::size_t> index;
        tRows.ForEach([&] {
            const auto [found, added] = index.try_emplace(tRows.Get(Tran.TranNo), orders.size());
            if (added) {
                Values& values = orders.emplace_back();
                for (const Field* field : fields)
                    values.push_back(field->AsValue());
                return;
            }
            Values& values = orders[found->second];
            values[qty] = values[qty].AsFloat() + tRows.Get(kQty);
            values[defQty] = values[defQty].AsFloat() + tRows.Get(kDefQty);
        });
        tRows.Clear();
        for (const Values& values : orders) {
            tRows.Append();
            for (std::size_t f = 0; f < fields.size(); ++f)
                fields[f]->SetValue(values[f]);
            tRows.Set(kDefQuantity,
                      FormatFixed(values[defQty].AsFloat(), 2) + (tRows.Get(kStockUnit) == "M" ? " m²" : " pce"));
            tRows.Post();
        }
    }

    void Run() {
        ReadRows();
        gList.Refresh();
    }

    void AddColumns() {
        gList.Add(Tran.TranNo, "Order No").SetAlignment(Qt::AlignRight);
        gList.Add("Shade");
        gList.Add("Company", "Customer").SetWidth(30).SetGrows();
        gList.Add(Tran.RequiredDate, "Required Date").SetAlignment(Qt::AlignCenter).SetStyle([this] {
            return DeliveryIsConfirmed(company_, tRows.Get(Tran.TranNo)) ? CellStyle{Qt::red, Qt::white} : CellStyle{};
        });
        gList.Add(Tran.TranDate, "Tran Date").SetAlignment(Qt::AlignCenter);
        gList.Add("Unit").SetAlignment(Qt::AlignCenter);
        gList.Add(kQty, "Quantity").SetAlignment(Qt::AlignRight).SetFormat(",0.00;-,0.00");
        gList.Add("DeliveryAddress", "Delivery Address").SetWidth(30);
        gList.Add("OrderNo", "Debtor Order No");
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
        for (const auto& [field, caption] : hidden) {
            GridColumn& column = gList.Add(QString(field), QString(caption)).Hide();
            if (IsOneOf(field, {"DeliveryCharge", "Price", "LinePrice", "LineTax"}))
                column.SetFormat(kMoneyFormat);
        }
        gList.Add(kDefQuantity, "Def Quantity");
    }

    void OpenFocused() override { Open(Rights.Orders, TranKind::Order); }

    const int stockId_;
    ListLookup eWHLocation{"eWHLocation", office_, Lists::WarehouseLocations};
    CheckBox cbAmalgamate{"cbAmalgamate", "Amalgamate"};
};

class OnOrderWindow : public ItemOrders {
public:
    OnOrderWindow(Office& office, int stockId)
        : ItemOrders(office, Windows::OnOrderDetails.name, "On Order Details", stockId) {
        CompanyQuery query(company_, kOnOrderSelect, {{"StockId", stockId}, {"Kind", TranKind::PurchaseOrder}});
        query.Open();
        AddLookupField(company_, query, kStaff, Tran.StaffId, Codes.Description);
        tRows.Load(query);
        tRows.First();
        gList.Add(Tran.TranNo, "PO Number").SetAlignment(Qt::AlignCenter);
        gList.Add("Shade");
        gList.Add("Company", "Supplier").SetWidth(30).SetGrows();
        gList.Add(Tran.RequiredDate, "Expected").SetAlignment(Qt::AlignCenter).SetStyle([this] { return Expected(); });
        gList.Add(Tran.TranDate, "PO Date").SetAlignment(Qt::AlignCenter);
        gList.Add("Unit");
        gList.Add(kQty, "Quantity").SetFormat("#,###,##0.00");
        gList.Add("DeliveryAddress", "Delivery Address").SetWidth(30);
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
        for (const auto& [field, caption] : hidden)
            gList.Add(QString(field), QString(caption)).Hide();
        LayOut({}, LayoutItem(Stretch));
    }

private:
    // Green in transit, red when the arrival is confirmed, white when it is not; nothing without a date.
    CellStyle Expected() const {
        if (tRows.Get(Tran.RequiredDate).IsZero())
            return {};
        switch (tRows.Get(Tran.POConfirmed)) {
            case 1: return {kMoneyGreen, Qt::black, true};
            case 2: return {Qt::red, Qt::white, true};
            default: return {Qt::white, Qt::black, true};
        }
    }

    void OpenFocused() override { Open(Rights.PurchaseOrders, TranKind::PurchaseOrder); }
};

}  // namespace

void RegisterItemOrders(WindowRegistry& registry) {
    registry.Add<OnHoldWindow>(Windows::OnHoldDetails);
    registry.Add<OnOrderWindow>(Windows::OnOrderDetails);
}

}  // namespace kovra
