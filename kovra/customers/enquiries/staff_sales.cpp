// The customer documents of a period by sales person and customer group, with their totals.

#include "kovra/common/accounts/date_presets.h"
#include "kovra/common/reports/enquiry_window.h"
#include "kovra/customers/enquiries/enquiries.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// The query renames the stored tax and total to these, which leaves the names TaxTotal and
// TranTotal free for the signed fields that the grid shows.
constexpr Column<double> RawTax{"RawTax", FieldType::Currency};
constexpr Column<double> RawTotal{"RawTotal", FieldType::Currency};
constexpr Column<double> LineDiscount{"LineDiscount"};
constexpr Column<QString> TranType{"TranType"};

// The inner join drops a document whose customer is not in Debtors, while the outer joins keep one
// without a sales person or customer group. Codes is joined twice, once for each description. The
// text stops before any WHERE, as the conditions and the order are given separately.
constexpr char kSelect[] =
    "SELECT Tran.StaffId, Tran.TranNo, Tran.TranDate, Tran.DebCredId, Tran.BranchId, Tran.TaxExempt, "
    "Tran.FinalisedDate, Tran.TranType, Tran.OrderNo, Tran.LineDiscount, Tran.TaxTotal AS RawTax, "
    "Tran.TranTotal AS RawTotal, Debtors.DebtorCodeId, Debtors.Company AS Customer, Debtors.Phone, "
    "Debtors.DebtorType, SCodes.Description AS Staff, DCCodes.Description AS CustGroup\n"
    "  FROM Tran\n"
    "  INNER JOIN Debtors ON Debtors.DebtorId = Tran.DebCredId\n"
    "  LEFT OUTER JOIN Codes AS SCodes ON SCodes.CodeId = Tran.StaffId\n"
    "  LEFT OUTER JOIN Codes AS DCCodes ON DCCodes.CodeId = Debtors.DebtorCodeId\n";

// One kind that can be included: its check box and starting tick, the value compared with
// TranType, and the name shown in the Type column.
struct Included {
    const char* box;
    const char* caption;
    const char* kind;
    bool ticked;
    const char* name;
};
// Period looks up "cbOrders" and "cbInvoices" by these names, so renaming a box here means
// changing it there.
constexpr Included kIncluded[] = {
    {"cbOrders", "Orders", TranKind::Order, true, "Order"},
    {"cbInvoices", "Invoices", TranKind::Invoice, true, "Invoice"},
    {"cbOpenCredits", "Open Credits", TranKind::CustomerCredit, false, "Open Cust Credit"},
    {"cbFinalisedCredits", "Finalised Credits", TranKind::FinalCustomerCredit, false, "Fin Cust Credit"},
};

// The dates, with presets that clear them too. Which date of the document they restrict depends on the kinds.
FormLines Dates(FilterPanel& panel) {
    auto* from = panel.Make<DateEdit>("eFrom");
    auto* to = panel.Make<DateEdit>("eTo");
    return {{"Date From", from}, {"Date To", Across{to, DatePresetButton(*from, *to, DatePresets::Short), Stretch}}};
}

// Invoices alone are of the period they were finalised in; orders, or both, of the date they were made.
Conditions Period(const FilterPanel& filters) {
    // Take an order made on 28 June and finalised as an invoice on 3 July. A search of July finds
    // it when Invoices is ticked without Orders, but not when both are ticked, because then the
    // date it was made counts.
    const bool invoicesAlone = filters.Checked("cbInvoices") && !filters.Checked("cbOrders");
    const QString dated = invoicesAlone ? "Tran.FinalisedDate" : "Tran.TranDate";
    Conditions period;
    for (const auto& [box, relation] : {std::pair{"eFrom", ">="}, {"eTo", "<="}}) {
        // An empty box leaves its side of the period open, and with both empty no date condition
        // is added.
        if (!filters[box].IsEmpty())
            period << Compared(dated, relation, filters[box].GetValue());
    }
    return period;
}

// Makes credits negative, so that the sums of groups and of the whole list are net of them.
double Sign(const Dataset& rows) {
    return IsOneOf(rows.Get(TranType), {TranKind::CustomerCredit, TranKind::FinalCustomerCredit}) ? -1 : 1;
}

// What the total was before the document's discount; nothing is known of one that was discounted in full.
double Gross(const Dataset& rows) {
    const double discount = rows.Get(LineDiscount);
    // A total of 90 after a discount of 10 gives 90 / 0.9 = 100. At 100 per cent the divisor would
    // be zero, hence the separate case.
    return discount == 100 ? 0 : rows.Get(RawTotal) / ((100 - discount) / 100);
}

// The functions keep a reference to the dataset and read its current row, so it has to outlive the
// fields added to it.
void AddFields(Dataset& rows, Company&) {
    rows.AddCalculated(Column<double>{"TaxTotal", FieldType::Currency},
                       [&rows] { return Sign(rows) * rows.Get(RawTax); });
    rows.AddCalculated(Column<double>{"TranTotal", FieldType::Currency},
                       [&rows] { return Sign(rows) * rows.Get(RawTotal); });
    rows.AddCalculated(Column<double>{"TranGross", FieldType::Currency}, [&rows] { return Sign(rows) * Gross(rows); });
    // What the discount took off, with the document's sign: 100 - 90 = 10 for an invoice and -10
    // for a credit. At 100 per cent Gross returns 0, and subtracting the total from that would
    // give no true discount, so the answer is 0 as well.
    rows.AddCalculated(Column<double>{"TranDiscount", FieldType::Currency}, [&rows] {
        return rows.Get(LineDiscount) == 100 ? 0.0 : Sign(rows) * (Gross(rows) - rows.Get(RawTotal));
    });
    rows.AddCalculated(Column<QString>{"Kind"}, [&rows] {
        const QString kind = rows.Get(TranType);
        for (const Included& included : kIncluded) {
            if (kind == included.kind)
                return QString(included.name);
        }
        // A kind outside the table is shown by its stored code instead of being left blank.
        return kind;
    });
}

// Builds the whole description of the enquiry, which the StaffSales window hands to its base. Here
// are the boxes, query, calculated fields and columns; the window adds only the progress bar and
// the folding buttons.
EnquiryDefinition StaffSalesEnquiry() {
    std::vector<Filters::Tick> kinds;
    for (const Included& included : kIncluded) {
        kinds.push_back(Filters::Tick(included.box, included.caption)
                            .Checked(included.ticked)
                            .When(Equals("Tran.TranType", QString(included.kind))));
    }
    const std::vector<Filter> criteria{Dates, Filters::Lookup{"eStaff", "Salesperson", Lists::Staff, "Tran.StaffId"},
                                       Filters::Branch("Tran.BranchId")};
    // Puts the criteria on the left and the kinds beside them. The lambda holds copies of both,
    // because it is called on the panel after the local variables here may be gone.
    const Filter beside = [criteria, included = Filters::Remembered(Filters::Include(kinds))](FilterPanel& panel) {
        const Form left = panel.Place(criteria);
        return FormLines{{Across{left, panel.Place({included})}}};
    };
    constexpr char kMoney[] = "$#,##0.00";
    constexpr auto kHidden = EnquiryColumn::Hidden;
    // The rows are ordered by the same two descriptions that groupBy uses, sales person and then
    // customer group, with the number last. Those two columns are hidden since the grid groups by
    // them. The line discount is a percentage, so it is averaged where the amounts are summed.
    return {
        .window = "feStaffSales",
        .caption = "Staff Sales Enquiry",
        .filters = {beside},
        .select = kSelect,
        .where = Period,
        .order = "ORDER BY SCodes.Description ASC,\n         DCCodes.Description ASC,\n         Tran.TranNo ASC",
        .fields = AddFields,
        .grid = "gSales",
        .columns = {{"Staff", "Staff", 0, {}, kHidden},
                    {"CustGroup", "Customer Group", 0, {}, kHidden},
                    {"TranNo", "Tran No", 9, ",0;-,0"},
                    {"Kind", "Type", 14},
                    {"Customer", "Customer", 28, {}, EnquiryColumn::Grows},
                    {"TranDate", "Tran Date", 11},
                    {"FinalisedDate", "Fin Date", 11},
                    {"TranTotal", "Tran Total", 13, kMoney, EnquiryColumn::Visible, {}, Summary::Sum},
                    {"TaxExempt", "Tax Exempt", 0, {}, kHidden},
                    {"OrderNo", "Order No", 0, {}, kHidden},
                    {"TaxTotal", "Tax Total", 0, kMoney, kHidden, {}, Summary::Sum},
                    {"LineDiscount", "Line Discount", 0, ",0.00%;-,0.00%", kHidden, {}, Summary::Average, "#,##0.00%"},
                    {"TranGross", "Sale Gross", 0, kMoney, kHidden, {}, Summary::Sum},
                    {"TranDiscount", "Discount Value", 0, kMoney, kHidden, {}, Summary::Sum},
                    {"Phone", "Phone", 0, {}, kHidden},
                    {"DebtorType", "Debtor Type", 0, {}, kHidden}},
        .tools = {.grouping = true},
        .groupBy = {"Staff", "CustGroup"},
        .runs = EnquiryDefinition::Runs::OnRefresh,
        .size = {960, 600},
    };
}

// The enquiry, with a progress bar for the query and buttons that unfold and fold all groups.
class StaffSales : public EnquiryWindow {
public:
    explicit StaffSales(Office& office) : EnquiryWindow(office, StaffSalesEnquiry()) {
        // Only the percentage is used; the second argument is left as it comes.
        query_.OnQueryProgress += [this](int percent, bool&) { pb.SetPercent(percent); };
        bRefresh.SetHint("Refresh data according to the criteria");
    }

    // The base does the work, and the bar moves through OnQueryProgress while the query runs.
    // Setting it to zero afterwards empties it for the next run.
    void Refresh() override {
        EnquiryWindow::Refresh();
        pb.SetPercent(0);
    }

private:
    // Replaces the arrangement of the base, so the Refresh button, the filters and the grid
    // inherited from it have to be placed here too. The grid takes the spare height.
    void Arrange(QWidget& filters) override {
        Stack all{Across{filters, Stack{bRefresh, bExpand, bCollapse, CloseButton(), Stretch}}};
        all.Add(pb);
        all.Add(grid_, 1);
        all.AttachTo(this);
    }

    ProgressBar pb{"pb"};
    // The argument says whether to fold, so false unfolds the groups.
    Button bExpand{"bExpand", "E&xpand All", [this] { grid_.FoldGroups(false); }};
    Button bCollapse{"bCollapse", "C&ollapse All", [this] { grid_.FoldGroups(true); }};
};

}  // namespace

// The name is the same as the window field of StaffSalesEnquiry, and the two should be kept alike.
void RegisterStaffSales(WindowRegistry& registry) {
    registry.AddChild<StaffSales>("feStaffSales");
}

}  // namespace kovra
