// The customer documents of a period by sales person and customer group, with their totals.

#include "kovra/common/accounts/date_presets.h"
#include "kovra/common/kovra_window.h"
#include "kovra/customers/enquiries/enquiries.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr Column<double> RawTax{"RawTax", FieldType::Currency};
constexpr Column<double> RawTotal{"RawTotal", FieldType::Currency};
constexpr Column<double> TaxTotal{"TaxTotal", FieldType::Currency};
constexpr Column<double> TranTotal{"TranTotal", FieldType::Currency};
constexpr Column<double> TranGross{"TranGross", FieldType::Currency};
constexpr Column<double> TranDiscount{"TranDiscount", FieldType::Currency};
constexpr Column<QString> Kind{"Kind"};
constexpr Column<QString> Staff{"Staff"};
constexpr Column<QString> CustGroup{"CustGroup"};
constexpr Column<QString> Customer{"Customer"};

constexpr char kSelect[] =
    "SELECT Tran.StaffId, Tran.TranNo, Tran.TranDate, Tran.DebCredId, Tran.BranchId, Tran.TaxExempt, "
    "Tran.FinalisedDate, Tran.TranType, Tran.OrderNo, Tran.LineDiscount, Tran.TaxTotal AS RawTax, "
    "Tran.TranTotal AS RawTotal, Debtors.DebtorCodeId, Debtors.Company AS Customer, Debtors.Phone, "
    "Debtors.DebtorType, SCodes.Description AS Staff, DCCodes.Description AS CustGroup\n"
    "  FROM Tran\n"
    "  INNER JOIN Debtors ON Debtors.DebtorId = Tran.DebCredId\n"
    "  LEFT OUTER JOIN Codes AS SCodes ON SCodes.CodeId = Tran.StaffId\n"
    "  LEFT OUTER JOIN Codes AS DCCodes ON DCCodes.CodeId = Debtors.DebtorCodeId\n";

struct Included {
    const char* box;
    const char* caption;
    const char* kind;
    bool ticked;
    const char* name;
};
constexpr Included kIncluded[] = {
    {"cbOrders", "Orders", TranKind::Order, true, "Order"},
    {"cbInvoices", "Invoices", TranKind::Invoice, true, "Invoice"},
    {"cbOpenCredits", "Open Credits", TranKind::CustomerCredit, false, "Open Cust Credit"},
    {"cbFinalisedCredits", "Finalised Credits", TranKind::FinalCustomerCredit, false, "Fin Cust Credit"},
};

class StaffSales : public KovraWindow {
public:
    explicit StaffSales(Office& office) : KovraWindow(office, "feStaffSales", "Staff Sales Enquiry") {
        for (const Included& included : kIncluded)
            Remember(
                *cbKinds.emplace_back(std::make_unique<CheckBox>(included.box, included.caption, included.ticked)));
        AddFields();
        OnKey(Qt::Key_F5, [this] { Refresh(); });
        qSales.OnQueryProgress += [this](int percent, bool&) { pb.SetPercent(percent); };
        Arrange();
    }

private:
    double Sign() const {
        return IsOneOf(qSales.Get(Column<QString>{"TranType"}),
                       {TranKind::CustomerCredit, TranKind::FinalCustomerCredit})
                   ? -1
                   : 1;
    }
    // What the total was before the document's discount; nothing is known of one that was discounted in full.
    double Gross() const {
        const double discount = qSales.Get(Column<double>{"LineDiscount"});
        return discount == 100 ? 0 : qSales.Get(RawTotal) / ((100 - discount) / 100);
    }

    void AddFields() {
        qSales.AddCalculated(TaxTotal, [this] { return Sign() * qSales.Get(RawTax); });
        qSales.AddCalculated(TranTotal, [this] { return Sign() * qSales.Get(RawTotal); });
        qSales.AddCalculated(TranGross, [this] { return Sign() * Gross(); });
        qSales.AddCalculated(TranDiscount, [this] {
            const double discount = qSales.Get(Column<double>{"LineDiscount"});
            return discount == 100 ? 0.0 : Sign() * (Gross() - qSales.Get(RawTotal));
        });
        qSales.AddCalculated(Kind, [this] {
            const QString kind = qSales.Get(Column<QString>{"TranType"});
            for (const Included& included : kIncluded) {
                if (kind == included.kind)
                    return QString(included.name);
            }
            return kind;
        });
    }

    void AddColumns() {
        constexpr char kMoney[] = "$#,##0.00";
        GridColumn& staff = gSales.Add(Staff, "Staff").Hide();
        GridColumn& group = gSales.Add(CustGroup, "Customer Group").Hide();
        gSales.Add("TranNo", "Tran No").SetFormat(",0;-,0").SetWidth(9);
        gSales.Add(Kind, "Type").SetWidth(14);
        gSales.Add(Customer, "Customer").SetWidth(28).SetGrows();
        gSales.Add("TranDate", "Tran Date").SetWidth(11);
        gSales.Add("FinalisedDate", "Fin Date").SetWidth(11);
        gSales.Add(TranTotal, "Tran Total").SetWidth(13).SetFormat(kMoney).SetSummary(Summary::Sum, kMoney);
        gSales.Add("TaxExempt", "Tax Exempt").Hide();
        gSales.Add("OrderNo", "Order No").Hide();
        gSales.Add(TaxTotal, "Tax Total").SetFormat(kMoney).SetSummary(Summary::Sum, kMoney).Hide();
        gSales.Add("LineDiscount", "Line Discount")
            .SetFormat(",0.00%;-,0.00%")
            .SetSummary(Summary::Average, "#,##0.00%")
            .Hide();
        gSales.Add(TranGross, "Sale Gross").SetFormat(kMoney).SetSummary(Summary::Sum, kMoney).Hide();
        gSales.Add(TranDiscount, "Discount Value").SetFormat(kMoney).SetSummary(Summary::Sum, kMoney).Hide();
        gSales.Add("Phone", "Phone").Hide();
        gSales.Add("DebtorType", "Debtor Type").Hide();
        gSales.SetTools({.grouping = true});
        gSales.GroupBy({&staff, &group});
        RememberLayout(gSales);
    }

    void Arrange() {
        Stack include;
        for (const auto& box : cbKinds)
            include.Add(box.get());
        Stack all{Across{
            Form{{"Date From", eFrom},
                 {"Date To", Across{eTo, DatePresetButton(eFrom, eTo, DatePresets::Short), Stretch}},
                 {"Salesperson", eStaff},
                 {"Branch", eBranch}},
            Group{"Include", include},
            Stack{bRefresh, bExpand, bCollapse, CloseButton(), Stretch},
        }};
        all.Add(pb);
        all.Add(gSales, 1);
        all.AttachTo(this);
        bRefresh.SetHint("Refresh data according to the criteria");
        SetPreferredSize(960, 600);
    }

    void Refresh() {
        std::vector<Value> kinds;
        bool orders = false;
        bool invoices = false;
        for (size_t n = 0; n < std::size(kIncluded); ++n) {
            if (!cbKinds[n]->Checked())
                continue;
            kinds.emplace_back(QString(kIncluded[n].kind));
            orders |= n == 0;
            invoices |= n == 1;
        }
        if (kinds.empty()) {
            cbKinds.front()->setFocus();
            return Information("Please choose what to include.");
        }

        Conditions conditions{Condition::In("Tran.TranType", kinds)};
        const QString dated = invoices && !orders ? "Tran.FinalisedDate" : "Tran.TranDate";
        if (!eFrom.IsEmpty())
            conditions << Compared(dated, ">=", eFrom.GetValue());
        if (!eTo.IsEmpty())
            conditions << Compared(dated, "<=", eTo.GetValue());
        if (!eStaff.IsEmpty())
            conditions << Equals("Tran.StaffId", eStaff.GetValue());
        if (!eBranch.IsEmpty())
            conditions << Equals("Tran.BranchId", eBranch.GetValue());

        const WaitCursor busy;
        qSales.Close();
        Condition::Parameters parameters;
        const QString where = AllOf(conditions).SqlText(parameters);
        qSales.SetSQL(
            kSelect + QString("  WHERE ") + where +
            "\nORDER BY SCodes.Description ASC,\n         DCCodes.Description ASC,\n         Tran.TranNo ASC");
        for (const auto& [name, value] : parameters)
            qSales.SetParam(name, value);
        qSales.Open();
        pb.SetPercent(0);
        if (!columnsAdded_) {
            AddColumns();
            columnsAdded_ = true;
        }
    }

    CompanyQuery qSales{company_};
    std::vector<std::unique_ptr<CheckBox>> cbKinds;
    DateEdit eFrom{"eFrom"};
    DateEdit eTo{"eTo"};
    ListLookup eStaff{"eStaff", office_, Lists::Staff};
    ListLookup eBranch{"eBranch", office_, Lists::Branches};
    ProgressBar pb{"pb"};
    Button bRefresh{"bRefresh", "Refresh", [this] { Refresh(); }};
    Button bExpand{"bExpand", "E&xpand All", [this] { gSales.FoldGroups(false); }};
    Button bCollapse{"bCollapse", "C&ollapse All", [this] { gSales.FoldGroups(true); }};
    Grid gSales{"gSales", qSales};
    bool columnsAdded_ = false;
};

}  // namespace

void RegisterStaffSales(WindowRegistry& registry) {
    registry.AddChild<StaffSales>("feStaffSales");
}

}  // namespace kovra
