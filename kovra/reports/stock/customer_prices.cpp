// The stock list with the prices that one customer pays.

#include "kovra/common/lookups/list_fields.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/documents/prices.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/reports/stock/stock_rows.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using namespace report;

// Lists the stock with the prices and discount that apply to one chosen customer. CustomerPrices
// fills two datasets, the items with calculated prices and quantities and the customer's own row.
// CustomerPricesDesign prints the first as the list and the second as a title band, finding both
// by dataset and column name.
constexpr Column<double> kPriceEx{"DPriceEx", FieldType::Currency};
constexpr Column<double> kDiscount{"DDiscount"};
constexpr Column<double> kPriceInc{"DPriceInc", FieldType::Currency};

void CustomerPrices(ReportData& data) {
    Company& company = data.company;
    // Zero stands for no customer chosen. The customer dataset then gets the condition 1 = 0 and
    // stays empty, instead of holding every customer.
    const int customer = data.filters["eDebtorId"].AsInteger();
    Dataset& stock = data.Table("Stock", Stock.iManDesc, data.Where());
    AddStockFields(company, stock);
    AddPrices(data, stock, TaxRule::ByRate);
    // Calculated columns run later, for the row the stock stands on, so the sums are fetched on
    // each call and not kept from another item.
    const auto totals = [&company, &stock] { return ShadeQuantities(company, stock.Get(Stock.StockId)); };
    stock.AddCalculated(Derived::Available, [totals] { return Round2(totals().inStock); });
    stock.AddCalculated(Shades.OnHold, [totals] { return Round2(totals().onHold); });
    stock.AddCalculated(Shades.OnOrder, [totals] { return Round2(totals().onOrder); });
    // Goods on order are not counted: 12 in stock, 3 on hold and 5 on order give 15.
    stock.AddCalculated(Derived::StockTotal, [totals] { return Round2(totals().inStock + totals().onHold); });
    // The customer is captured by value because the columns are still read after this function has
    // returned.
    const auto price = [&company, &stock, customer] {
        return GetDebtorsStockPrice(company, customer, stock.Get(Stock.StockId));
    };
    stock.AddCalculated(kPriceEx, [price] { return price().price; });
    stock.AddCalculated(kDiscount, [price] { return price().discount; });
    stock.AddCalculated(kPriceInc, [price] { return price().priceInc; });
    AddManufacturers(data, stock);

    // The customer chooses the prices, not the items: the filters' conditions are the stock's.
    Dataset& customers = data.Table("Customers", Debtors, {customer ? Equals("DebtorId", customer) : "1 = 0"});
    AddLookupField(company, customers, Column<QString>("Branch"), Debtors.BranchId, Branch.Name);
    AddLookupField(company, customers, Column<QString>("DebtorGroup"), Debtors.DebtorCodeId, Codes.Description);
}

// Takes the standard list design and then alters its first page, so the changes rely on the bands
// that ListDesign has made.
Design CustomerPricesDesign() {
    Design design = ListDesign({
        .title = "Customer's Price Report",
        .dataset = "Stock",
        .groups = {ManufacturerGroup("Manufacturer", false)},
        .columns = ItemColumns({SizeColumn(), UnitColumn(), MoneyColumn("Price Ex", "DPriceEx", 24),
                                MoneyColumn("Price Inc", "DPriceInc", 24)}),
    });
    // Whose prices they are, on the first page.
    const double width = design.pages.front().paper.PrintArea().width();
    Band title{.kind = BandKind::Title, .height = 2 * look::kRowHeight + 2};
    title.items = {look::Text({0, 0, width, look::kRowHeight}, "Customer: [Customers.Company]", look::kStrong),
                   look::Text({0, look::kRowHeight, width, look::kRowHeight},
                              "Phone: [Customers.Phone]      Mobile : [Customers.Mobile]")};
    std::vector<Band>& bands = design.pages.front().bands;
    // Goes in behind the first band, so the page must already have at least one.
    bands.insert(bands.begin() + 1, title);
    // The result of the search is used unchecked, so the design must keep a group with a footer
    // band. A height of 0 leaves the band in place but gives it no room.
    std::ranges::find(bands, BandKind::GroupFooter, &Band::kind)->height = 0;
    return design;
}

}  // namespace

// The customer lookup names no column, so the choice adds no condition to the stock and reaches
// CustomerPrices only as a number.
ReportDefinition CustomerPriceReport() {
    return {
        .window = "frDebPrice",
        .caption = "Customers Price Report",
        .filters = {Filters::Lookup{"eDebtorId", "Customer Id", Lists::Customers}, Filters::Manufacturer("ManCodeId"),
                    ItemStatusOptions(true)},
        .rows = CustomerPrices,
        .design = CustomerPricesDesign,
    };
}

}  // namespace kovra
