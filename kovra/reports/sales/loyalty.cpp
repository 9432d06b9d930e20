// The documents that carry a loyalty account, by account and kind, with their value.
// A report definition with rows it works out itself (sales_rows.h); sales_reports.cpp registers it with the sales
// family.

#include <map>

#include "kovra/procs/lookups.h"
#include "kovra/reports/sales/sales_filters.h"
#include "kovra/reports/sales/sales_reports.h"
#include "kovra/reports/sales/sales_rows.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using namespace report;
using Filters::Tick;

// The number does three jobs: it orders and groups the printout, it tells the table apart (1 is
// read from CSel, the rest from Tran), and it marks the kinds from 5 up as belonging to the
// detailed report alone. Both codes for colour selections share number 1 and so print under one
// heading.
struct Kind {
    const char* ticked;  // the box that includes it
    const char* code;
    int number;
    const char* text;
};

// In the order of the printout.
const Kind kKinds[] = {
    {"cbColSelections", TranKind::ColourSelection, 1, "Colour Selections"},
    {"cbColSelections", TranKind::FinalColourSelection, 1, "Colour Selections"},
    {"cbEstimates", TranKind::Estimate, 2, "Estimates"},
    {"cbOrders", TranKind::Order, 3, "Orders"},
    {"cbInvoices", TranKind::Invoice, 4, "Invoices"},
    {"cbCreditOpen", TranKind::CustomerCredit, 5, "Open Credit"},
    {"cbCreditFin", TranKind::FinalCustomerCredit, 6, "Finalised Credit"},
};

// One printed document. The values stay at nought unless Read takes them from the document's
// totals, in the plain report, or ReadLines adds them up from the lines, in the detailed one.
struct DocumentRow {
    int account;
    int kind;
    int tranNo;
    QString accountName;
    Date day;
    QString address;
    long double valueEx = 0;
    long double valueInc = 0;
    int branch;
    QString kindText;
    QString customer;
    QString branchName;
};

// A line of the detailed report, in one shape for both tables; what a colour selection line lacks
// is left empty or nought.
struct LineRow {
    int stockId;
    QString shade;
    QString description;
    int manCodeId;
    QString unit;
    double qty;
    double price;
    double priceInc;
    QString kindCode;
};

// One run of either report. Read gathers documents, and their lines when detailed, into sorted
// maps; Offer then copies the maps into the datasets that the design prints. The maps sit in
// between because the documents come from two tables but print as one sequence.
class Loyalty {
public:
    Loyalty(ReportData& data, bool detailed) : data_(data), company_(data.company), detailed_(detailed) {
        const FilterPanel& filters = data.filters;
        // An open start becomes 1 January 1900 and an open end becomes today, so the query and the
        // printed title always have two real dates.
        from_ = filters["eFrom"].IsEmpty() ? Date(1900, 1, 1) : filters["eFrom"].GetValue().AsDate();
        to_ = filters["eTo"].IsEmpty() ? Today() : filters["eTo"].GetValue().AsDate();
        // The plain window has no country list, so it must not be asked for one.
        if (detailed) {
            for (const Filters::TickedRow& country : Filters::TickedRows(filters, "lbCountry"))
                countries_.insert(country.key);
        }
        accountType_ = ChosenAccountType(filters);
    }

    void Run() {
        if (data_.WantsRows()) {
            // The tables hold the address and the totals differently, so those columns are passed
            // in; the rest of the query is common to both.
            Read("Tran", "DeliveryAddress, TranTotal, TaxTotal");
            Read("CSel", "LotAddress");
        }
        // Called even when nothing was read, so that the datasets exist for the design.
        Offer();
        const auto day = [](Date date) { return FormatDateTime("d mmm yyyy", date); };
        data_.SetVariable("DateFrom", day(from_));
        data_.SetVariable("DateTo", day(to_));
        data_.SetVariable("vBranch", data_.filters.Text("eBranch"));
        data_.SetVariable("vLoyalty", data_.filters.Text("eLoyalty"));
        // The box exists in the detailed window alone, and that design uses the variable to decide
        // whether to print the lines.
        if (detailed_)
            data_.SetVariable("bDetailed", data_.filters.Checked("cbDetailed"));
    }

private:
    void Read(const QString& name, const QString& more) {
        const FilterPanel& filters = data_.filters;
        Conditions kinds;
        for (const Kind& kind : kKinds) {
            // True when both sides agree: number 1 with CSel, or another number with Tran. For
            // "CSel" and an invoice, number 4, it compares false with true and passes the kind
            // over.
            const bool ofTable = (kind.number == 1) == (name == "CSel");
            // The number is tested before the box is read, because the plain window has no boxes
            // for the credits, numbers 5 and 6.
            if (ofTable && (detailed_ || kind.number < 5) && filters.Checked(kind.ticked))
                kinds << Equals("TranType", kind.code);
        }
        // With none of its kinds ticked the table is left unread; an empty list of kinds would
        // otherwise go into the query.
        if (kinds.isEmpty())
            return;
        // Empty dates stand for the start of the records and for today, and no account for any account at all, so
        // these are written here.
        Conditions conditions = data_.Where();
        conditions << Compared("TranDate", ">=", from_) << Compared("TranDate", "<=", to_) << AnyOf(kinds);
        conditions << (filters["eLoyalty"].IsEmpty() ? "LoyaltyId <> 0"
                                                     : Equals("LoyaltyId", filters["eLoyalty"].GetValue()));
        Dataset& documents = data_.Query(
            {}, "SELECT TranNo, TranType, DebCredId, TranDate, BranchId, LoyaltyId, " + more + " FROM " + name,
            conditions, "ORDER BY TranNo, TranType");
        documents.Open();
        const bool selections = name == "CSel";
        const qint64 total = documents.RecordCount();
        qint64 done = 0;
        for (const Dataset& document : documents.Rows()) {
            data_.Progress(++done, total);
            // The Tran columns serve for rows of CSel too, since the query selects fields of the
            // same names from either table.
            const int debtorId = document.Get(Tran.DebCredId);
            if (!customers_.HasAccountType(debtorId, accountType_))
                continue;
            const QString code = document.Get(Tran.TranType);
            // The result is used without a check for the end: the query admits just the codes
            // taken from kKinds, so the code is found. A kind added to the query by another way
            // would break this.
            const Kind& kind = *std::ranges::find(kKinds, code, [](const Kind& k) { return QString(k.code); });
            const int account = document.Get(Tran.LoyaltyId);
            DocumentRow row{account,
                            kind.number,
                            document.Get(Tran.TranNo),
                            GetCodeDescription(company_, account),
                            document.Get(Tran.TranDate),
                            selections ? document.Get(CSel.LotAddress) : document.Get(Tran.DeliveryAddress),
                            0,
                            0,
                            document.Get(Tran.BranchId),
                            kind.text,
                            customers_.Of(debtorId).company,
                            company_.Lookup(Branch.Name, {document.Get(Tran.BranchId)})};
            // TranTotal includes the tax: a total of 110 with 10 of tax gives 100 and 110. The
            // query on CSel selects no totals, so in the plain report a colour selection keeps a
            // value of nought.
            if (!detailed_ && !selections) {
                row.valueEx = Round2(document.Get(Tran.TranTotal) - document.Get(Tran.TaxTotal));
                row.valueInc = Round2(document.Get(Tran.TranTotal));
            }
            // Must come before the row is stored, since documents_ takes a copy and the values
            // added afterwards would be lost.
            if (detailed_)
                ReadLines(row, {row.tranNo, code}, selections);
            // The key puts the documents in the order of the design's groups: account, then kind,
            // then number.
            documents_[{account, kind.number, row.tranNo}] = row;
        }
    }

    // Tells whether the manufacturer's country is ticked. try_emplace reports an insertion the
    // first time a code is met, so each code is looked up once and later lines use the stored
    // country.
    bool Included(int manCodeId) {
        auto [place, added] = countryOf_.try_emplace(manCodeId);
        if (added)
            place->second = company_.Lookup(Codes.CountryId, {manCodeId});
        return countries_.contains(place->second);
    }

    // The lines are numbered through the document, since those of a colour selection are numbered by room.
    void ReadLines(DocumentRow& document, const TranKey& key, bool selections) {
        std::vector<LineRow>& lines = lines_[{document.kind, document.tranNo}];
        // Colour selections of both codes share kind 1, so a number may come round again. Clearing
        // lets the later document replace the lines, just as its row replaces the one in
        // documents_.
        lines.clear();
        // The lines of a colour selection get a quantity of 0, so they show their prices but add
        // nothing to the value of the document.
        if (selections) {
            for (const Records& line : company_.Range(CSelLocDetail, key)) {
                if (Included(line.Get(CSelLocDetail.ManCodeId)))
                    lines.push_back({line.Get(CSelLocDetail.StockId),
                                     {},
                                     line.Get(CSelLocDetail.Description),
                                     line.Get(CSelLocDetail.ManCodeId),
                                     {},
                                     0,
                                     line.Get(CSelLocDetail.BuildersPriceEx),
                                     line.Get(CSelLocDetail.BuildersPriceInc),
                                     key.type});
            }
        } else {
            for (const Records& line : company_.Range(TranDetail, key)) {
                if (!Included(line.Get(TranDetail.ManCodeId)))
                    continue;
                // The prices are for the item's own unit, in which DefQty is given.
                const int stockId = line.Get(TranDetail.StockId);
                lines.push_back({stockId, line.Get(TranDetail.Shade), line.Get(TranDetail.Description),
                                 line.Get(TranDetail.ManCodeId), items_.Of(stockId).unit, line.Get(TranDetail.DefQty),
                                 line.Get(TranDetail.Price), line.Get(TranDetail.PriceInc), key.type});
            }
        }
        // Each line is rounded before it is added, so the total matches the rounded amounts of the
        // lines: 3 at 12.50 and 2 at 4.25 give 37.50 + 8.50 = 46.00. Lines left out by country are
        // not in the total.
        for (const LineRow& line : lines) {
            document.valueEx += Round2(line.qty * line.price);
            document.valueInc += Round2(line.qty * line.priceInc);
        }
    }

    // Copies the maps into "Loyalty" and, for the detailed report, "Details". Values are appended
    // by position, so the order of the fields and of the values must change together.
    void Offer() {
        // Two fields have different names in the two reports. LoyaltyDesign makes the same choice
        // between LoyaltyId and LoyaltyCode for its outer group, so a new name has to be given in
        // both places.
        FieldDefs columns{{.name = detailed_ ? "LoyaltyId" : "LoyaltyCode", .type = FieldType::Integer},
                          {.name = "TranType", .type = FieldType::Integer},
                          {.name = "TranNo", .type = FieldType::Integer},
                          {.name = "LoyaltyName", .type = FieldType::String, .size = 50},
                          {.name = "TranDate", .type = FieldType::Date},
                          {.name = "DelAddress", .type = FieldType::String, .size = 128},
                          {.name = "TranValueEx", .type = FieldType::Currency},
                          {.name = "TranValueInc", .type = FieldType::Currency},
                          {.name = detailed_ ? "BranchId" : "Branch", .type = FieldType::Integer},
                          {.name = "TranTypeDesc", .type = FieldType::String, .size = 20},
                          {.name = "Customer", .type = FieldType::String, .size = 60},
                          {.name = "BranchName", .type = FieldType::String, .size = 50}};
        MemoryDataset& documents = data_.WorkRows("Loyalty", columns);
        for (const auto& [key, row] : documents_) {
            documents.AppendRecord({row.account, row.kind, row.tranNo, row.accountName, row.day, row.address,
                                    static_cast<double>(row.valueEx), static_cast<double>(row.valueInc), row.branch,
                                    row.kindText, row.customer, row.branchName});
        }
        documents.First();
        // The plain design has no detail part, so the lines end here.
        if (!detailed_)
            return;

        MemoryDataset& details =
            data_.WorkRows("Details", {{.name = "TranType", .type = FieldType::Integer},
                                       {.name = "TranNo", .type = FieldType::Integer},
                                       {.name = "LineNo", .type = FieldType::Integer},
                                       {.name = "StockId", .type = FieldType::Integer},
                                       {.name = "Shade", .type = FieldType::String, .size = 10},
                                       {.name = "Description", .type = FieldType::Memo},
                                       {.name = "ManCodeId", .type = FieldType::Integer},
                                       {.name = "Unit", .type = FieldType::String, .size = 1},
                                       {.name = "Qty", .type = FieldType::Float},
                                       {.name = "Price", .type = FieldType::Currency},
                                       {.name = "PriceInc", .type = FieldType::Currency},
                                       {.name = "TranTypeStr", .type = FieldType::String, .size = 3}});
        for (const auto& [key, lines] : lines_) {
            // Starts again for each document, so the lines of every document are numbered from 1.
            int lineNo = 0;
            for (const LineRow& line : lines) {
                details.AppendRecord({key.first, key.second, ++lineNo, line.stockId, line.shade, line.description,
                                      line.manCodeId, line.unit, line.qty, line.price, line.priceInc, line.kindCode});
            }
        }
        // Ties the lines to their document by the kind's number and the document number, the same
        // pair that keys lines_. The code of the kind goes along in TranTypeStr but takes no part
        // in the link.
        details.LinkTo(documents, "TranType;TranNo", "TranType;TranNo");
    }

    ReportData& data_;
    // Has to be declared before customers_ and items_, which are initialised from it.
    Company& company_;
    const bool detailed_;
    Date from_;
    Date to_;
    std::set<int> countries_;
    // The country of each manufacturer already met, filled by Included.
    std::map<int, int> countryOf_;
    QString accountType_;
    CustomerFacts customers_{company_};
    ItemFacts items_{company_};
    // Account, kind and document number. The map's order is the order in which the rows are
    // written, and the groups of the printout rely on it.
    std::map<std::tuple<int, int, int>, DocumentRow> documents_;
    std::map<std::pair<int, int>, std::vector<LineRow>> lines_;
};

// The first test asks for the four boxes that both windows have. The country test is for the
// detailed window, where no ticked country would leave every line out and every document without
// value.
void CheckLoyalty(const FilterPanel& filters, bool detailed) {
    if (!std::ranges::any_of(QStringList{"cbOrders", "cbInvoices", "cbColSelections", "cbEstimates"},
                             [&](const QString& tick) { return filters.Checked(tick); }))
        filters["cbColSelections"].Refuse("Please choose what to include.");
    if (detailed && Filters::TickedRows(filters, "lbCountry").empty())
        Filters::TickListOf(filters, "lbCountry").Refuse("Please choose at least one country to include.");
}

// Documents are grouped by account and, within it, by kind, which is the order Offer writes them
// in. Each account starts a new page, and both groups print a count and a total. The title adds
// the branch only when one is chosen.
Design LoyaltyDesign(bool detailed) {
    List list{
        .title = "Loyalty Report  [DateFrom]  to  [DateTo][vBranch == '' ? '' : '  -  Branch : ' + vBranch]",
        .dataset = "Loyalty",
        .groups = {{.by = detailed ? "LoyaltyId" : "LoyaltyCode",
                    .heading = "Loyalty Account : [LoyaltyName]",
                    .newPage = true,
                    .totalLabel = "Totals For [LoyaltyName]     Number of Sales : [Count()]     Total :"},
                   {.by = "TranType",
                    .heading = "[TranTypeDesc]",
                    .totalLabel = "Number of Sales : [Count()]     Total :"}},
        .columns = {TextColumn("Transaction", "TranNo", 22),
                    TextColumn("Customer & Address", "DelAddress == '' ? Customer : Customer + '\\n' + DelAddress"),
                    DateColumn("Date", "TranDate"), TextColumn("Branch", "BranchName", 36),
                    MoneyColumn("Tran Total (Inc)", "TranValueInc", 28).Summed()},
    };
    // The lines print under their document when bDetailed is true. With the box unticked just the
    // documents show, but their values still come from the lines of the ticked countries.
    if (detailed) {
        list.detail = {
            .dataset = "Details",
            .columns = {TextColumn({}, "StockId + ' : ' + Shade", 30), TextColumn({}, "Description"),
                        QuantityColumn("Quantity", "Qty", 22), MoneyColumn("Unit Price Inc", "PriceInc", 26)},
            .indent = 22,
            .printIf = "bDetailed"};
    }
    return ListDesign(list);
}

ReportDefinition LoyaltyReport(const char* window, const QString& caption, bool detailed) {
    std::vector<Filter> include{Tick("cbEstimates", "Estimates").Checked(), Tick("cbOrders", "Orders").Checked(),
                                Tick("cbInvoices", "Invoices").Checked(),
                                Tick("cbColSelections", "Colour Selections").Checked()};
    // Runs before the credit boxes are added, so the four common choices are remembered and the
    // credit boxes are not.
    for (Filter& tick : include)
        tick = Filters::Remembered(tick);
    std::vector<Filter> filters{Filters::DateRange{},
                                Filters::Lookup{"eLoyalty", "Loyalty Acct", Lists::LoyaltyAccounts},
                                Filters::Branch("BranchId")};
    // These two boxes go with the kinds numbered 5 and 6, which Read accepts in the detailed
    // report alone. They have to be in the list before it is passed to Titled below.
    if (detailed) {
        include.push_back(Tick("cbCreditOpen", "Open Credits").Checked());
        include.push_back(Tick("cbCreditFin", "Finalised Credits").Checked());
    }
    filters.push_back(Filters::Titled("Include", include));
    // A second test of the same flag, because these filters belong after the "Include" box in the
    // window.
    if (detailed) {
        filters.push_back(Tick("cbDetailed", "Detailed Loyalty Report").Checked());
        filters.push_back(Filters::TickList{.name = "lbCountry",
                                            .title = "Countries",
                                            .list = Lists::Countries,
                                            .allHint = "Check all transaction types",
                                            .noneHint = "Uncheck all transaction types"});
    }
    // The documents are read without their customers: the type is asked of each customer.
    filters.push_back(Filters::AccountType("Acct Type", {}));
    // The flag is captured by value in all three functions, so the check, the rows and the design
    // agree on which boxes and fields exist, even after this function has returned.
    return {
        .window = window,
        .caption = caption,
        .filters = filters,
        .focus = "eFrom",
        .check = [detailed](const FilterPanel& panel) { CheckLoyalty(panel, detailed); },
        .rows = [detailed](ReportData& data) { Loyalty(data, detailed).Run(); },
        .design = [detailed] { return LoyaltyDesign(detailed); },
    };
}

}  // namespace

Reports LoyaltyReports() {
    return {LoyaltyReport("frLoyalty", "Loyalty Report", false),
            LoyaltyReport("frLoyaltyDetailed", "Loyalty Detailed Report", true)};
}

}  // namespace kovra
