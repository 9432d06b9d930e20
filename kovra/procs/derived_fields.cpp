/*
 * Registers calculated fields on datasets of debtors, stock, documents and document lines. The
 * functions here only hand over lambdas; the lookups and sums run later, against the row that the
 * dataset is on when a field is read. The lambdas hold the dataset, the company and the columns by
 * reference, so these must still exist at that time. Lines take their facts from three places:
 * their own columns, the codes that their ids point to, and the stock item.
 */
#include "kovra/procs/derived_fields.h"

#include "kovra/procs/lookups.h"
#include "kovra/procs/stock/units.h"
#include "kovra/schema/tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// A field to add, and the column that holds the id of the code that it shows.
struct CodeField {
    const Column<QString>& field;
    const TableColumn<int>& id;
};

void AddCodeNames(Company& company, Dataset& dataset, std::initializer_list<CodeField> fields) {
    for (const auto& [field, id] : fields)
        AddLookupField(company, dataset, field, id, Codes.Description);
}

void AddItemFacts(Company& company, Dataset& lines) {
    // Each field below copies this small lambda. A reference to it would dangle once the function
    // returns.
    const auto item = [&lines] { return lines.Get(TranDetail.StockId); };
    lines.AddCalculated(Derived::Product, [item]() -> QString {
        // The item number is shown as text, so that a text line can say what it is and a line
        // without an item stays blank.
        if (item() == kTextItem)
            return "Text Item";
        return item() == 0 ? QString() : QString::number(item());
    });
    lines.AddCalculated(Derived::Size, [&company, item] { return ProductSizeFromStock(company, item()); });
    lines.AddCalculated(Derived::DefUnitDescription,
                        [&company, item] { return UnitDescription(GetDefaultUnit(company, item())); });
    AddLookupField(company, lines, Derived::DefUnit, TranDetail.StockId, Stock.Unit);
    AddLookupField(company, lines, Stock.SuppPartNo, TranDetail.StockId, Stock.SuppPartNo);
    AddLookupField(company, lines, Stock.Faces, TranDetail.StockId, Stock.Faces);
    // The same column names the new field and the one read from Stock, so the line shows the
    // item's id under the item's own column name.
    for (const auto* id : {&Stock.RRatingId, &Stock.PeiCodeId, &Stock.VarianceId})
        AddLookupField(company, lines, *id, TranDetail.StockId, *id);

    // Static because the lambdas below refer to the elements of this array long after the function
    // has returned.
    static constexpr CodeField kShortCodes[] = {{Derived::ItemTypeShortCode, Stock.TypeCodeId},
                                                {Derived::StockGroupShortCode, Stock.StockCodeId},
                                                {Derived::PeiShortCode, Stock.PeiCodeId},
                                                {Derived::RRatingShortCode, Stock.RRatingId}};
    for (const CodeField& code : kShortCodes)
        lines.AddCalculated(code.field,
                            [&company, &code, item] { return strStockShortCode(company, item(), code.id); });
}

// The price column is held by reference, so the caller must pass one that outlives the dataset,
// not a temporary.
void AddPriceFacts(Dataset& lines, const Column<double>& price, const AnyColumn& discounted, const AnyColumn& gross) {
    lines.AddCalculated(discounted, [&lines, &price] {
        // Discount is a percentage: a price of 80 with a discount of 25 gives 80 - 0.25 * 80 = 60.
        // This is the price of one unit after the discount, not the amount taken off.
        return Round2(lines.Get(price) - lines.Get(TranDetail.Discount) / 100 * lines.Get(price));
    });
    // The gross leaves the discount out: a price of 80 and a DefQty of 3 give 240.
    lines.AddCalculated(gross, [&lines, &price] { return Round2(lines.Get(price) * lines.Get(TranDetail.DefQty)); });
}

}  // namespace

void AddDebtorFields(Dataset& debtors) {
    debtors.AddCalculated(Derived::AccountTypeDesc, [&debtors] {
        const QString type = debtors.Get(Debtors.AccountType);
        // Any other letter shows as blank.
        return type == "C" ? "Cash" : type == "A" ? "Account" : type == "L" ? "Layby" : "";
    });
}

void AddStockFields(Company& company, Dataset& stock) {
    AddCodeNames(company, stock,
                 {{Derived::Manufacturer, Stock.ManCodeId},
                  {Derived::ItemType, Stock.TypeCodeId},
                  {Derived::StockGroup, Stock.StockCodeId},
                  {Derived::PeiCode, Stock.PeiCodeId},
                  {Derived::Tax, Stock.TaxId},
                  {Derived::Variance, Stock.VarianceId},
                  {Derived::RRating, Stock.RRatingId}});
    // Reads the same code row as Derived::Tax, but its Amount in place of its description.
    AddLookupField(company, stock, Derived::TaxAmount, Stock.TaxId, Codes.Amount);
    // Size and MetresPerBox are worked out from the stock row itself, so they follow edits in it;
    // lines have to go by the item's id instead.
    stock.AddCalculated(Derived::Size, [&stock] { return ProductSize(stock); });
    stock.AddCalculated(Derived::MetresPerBox, [&stock] { return MetresPerBox(stock); });
}

void AddTranFields(Company& company, Dataset& tran, const TableColumn<QString>& accountName) {
    AddCodeNames(company, tran,
                 {{Derived::Staff, Tran.StaffId},
                  {Derived::FinalisedStaff, Tran.FinalisedStaffId},
                  {Derived::Loyalty, Tran.LoyaltyId},
                  {Derived::Supervisor, Tran.SupervisorId},
                  {Derived::ReceiptType, Tran.ReceiptTypeId}});
    // The id is looked up in the table that accountName belongs to. With the wrong table the field
    // would show an unrelated account that happens to have the same number.
    AddLookupField(company, tran, Derived::Company, Tran.DebCredId, accountName);
    AddLookupField(company, tran, Derived::ClientCompany, Tran.ClientId, Clients.Company);
    AddLookupField(company, tran, Derived::Branch, Tran.BranchId, Branch.Name);
    AddLookupField(company, tran, Derived::StaffDisplayName, Tran.StaffId, Codes.strCode);
    // The contact is kept in the LamTopLabel column of the supervisor's code.
    AddLookupField(company, tran, Derived::SupervisorContact, Tran.SupervisorId, Codes.LamTopLabel);
}

void AddDetailFields(Company& company, Dataset& lines) {
    // The manufacturer comes from the line's own ManCodeId, not from its stock item, so the two
    // may differ.
    AddCodeNames(company, lines,
                 {{Derived::Manufacturer, TranDetail.ManCodeId},
                  {Derived::Location, TranDetail.LocCodeId},
                  {Derived::Warehouse, TranDetail.WarehouseId},
                  {Derived::WHLocation, TranDetail.WHLocationId},
                  {Derived::WHLocationTo, TranDetail.WHLocationIdTo}});
    AddLookupField(company, lines, Derived::ManufacturerShortCode, TranDetail.ManCodeId, Codes.strCode);
    // The unit of the line itself; DefUnitDescription shows the default unit of its item.
    lines.AddCalculated(Derived::UnitDescription, [&lines] { return UnitDescription(lines.Get(TranDetail.Unit)); });
    AddItemFacts(company, lines);
    // Both calls use the same discount and quantity; only the price column differs, without and
    // with tax.
    AddPriceFacts(lines, TranDetail.Price, Derived::DiscountValueEx, Derived::LineGrossEx);
    AddPriceFacts(lines, TranDetail.PriceInc, Derived::DiscountValueInc, Derived::LineGrossInc);
}

}  // namespace kovra
