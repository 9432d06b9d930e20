// The built-in designs of the transaction documents, each a DocumentLayout of shared columns and facts: sales and
// credits, receipts and adjustments, purchase orders and dockets, supplier payments and credits, and stock transfers.
// print_kinds.cpp names each as the design of its print kind, used until the company stores one of its own.

#include "kovra/common/printing/designs/designs.h"

#include "kovra/common/printing/designs/document_layout.h"
#include "kovra/schema/kinds.h"

namespace kovra {
namespace {

using namespace layout;

// PricedSale prints this as its note, and ProblemCostingDesign clears it again. Elsewhere in these
// layouts square brackets enclose an expression for the report to evaluate, so the wording keeps
// to plain text without them.
const char kConditionsOfSale[] =
    "Goods remain our property until they are paid for in full. Shade and size vary from batch to batch: please check "
    "the goods before they are fixed, as no claim can be accepted afterwards. Returns are accepted only by "
    "arrangement, "
    "in full boxes of the current shade.";

// A Fact is a label and a value; the bracketed part of the value is worked out when the document
// prints, not when the design is built.
const Fact kCustomerNo{"Customer : ", "[Customers.DebtorId]"};
const Fact kTax{"GST :", "[Transaction.TaxTotal]"};
const Fact kDiscount{"Discount :", "[Transaction.Discount]"};
// For layouts that leave textLines off. The running variable SubTot is declared only by the script
// that textLines adds, so credits and purchase orders sum the lines themselves.
const Fact kSumOfLines{"Sub Total :", "[Sum(Detail.LinePrice)]"};
// What is still to pay: a total of 500 with 200 paid prints 300. PricedSale keeps it as its last
// total because two designs replace that entry by position.
const Fact kTotalLessPaid{"Invoice Total :", "[Transaction.TranTotal - eAmtPaid]"};
// This is built during static initialisation by a function from another source file, which works
// because IfGiven uses only its arguments. It must not come to depend on globals of that file,
// whose initialisation may run later.
const Fact kInstallationMemo = IfGiven("Notes", "Transaction.InstallationMemo");

// The headings serve as keys as well as captions. The text rows of a priced sale look up
// "Description", "Unit Price" and "Amount" by heading, and the estimate and problem designs drop
// columns by comparing headings, so a renamed heading must be followed there too.
const TableColumn kProduct = TextColumn("Product", "Product", 19);
const TableColumn kDescription = TextColumn("Description", "Description");
const TableColumn kSize = TextColumn("Size", "Size", 27);
const TableColumn kLocation = TextColumn("Location", "Location", 28);
const TableColumn kUnit = TextColumn("Unit", "Unit", 10).Centred();
const TableColumn kQuantity = QuantityColumn("Quantity", "Qty", 19).WithoutZeros();
const TableColumn kSupplied = QuantityColumn("Qty Supp", "QtySupp", 19).WithoutZeros();
const TableColumn kPrice = MoneyColumn("Unit Price", "Price").WithoutZeros();
const TableColumn kLineTax = MoneyColumn("GST", "LineTax", 20).WithoutZeros();
const TableColumn kAmount = MoneyColumn("Amount", "LinePrice", 25).WithoutZeros();
const TableColumn kPieces = NumberColumn("Piece Qty", "PieceQty", 19).WithoutZeros();
// The heading is blank because this column stands directly to the right of kQuantity and reads as
// its unit. It prints "pal" for a DefUnit of "L" and the unit's own description otherwise.
const TableColumn kDefaultUnit = TextColumn("", "Detail.DefUnit == \"L\" ? \"pal\" : Detail.DefUnitDescription", 14);

// The caller names the field because the installation slip reads BoxPiece where the other
// documents read BoxPieces.
TableColumn BoxesColumn(const QString& field) {
    return TextColumn("Box, Piece", field, 25).Centred();
}

// One text for the live document, another once it is finalised.
QString ByState(const QString& liveType, const QString& live, const QString& finalised) {
    // Both alternatives are expressions, so fixed text must bring its own quotes, as in R"("CREDIT
    // NO : ")". Whatever type is not liveType gets the finalised alternative. Passing the three
    // values in one arg call keeps a percent sign in one of them from being taken for a
    // placeholder.
    return QString("[Transaction.TranType == \"%1\" ? %2 : %3]").arg(liveType, live, finalised);
}

// The common head of orders, invoices and slips. It sets no columns, notes or totals, which the
// caller must add. The date leads the facts, then the customer number, then the references. The
// number may be plain text or a bracketed expression, since the transaction number is simply
// appended to it.
DocumentLayout Sale(const QString& number, const Fact& date) {
    return {.letterhead = BranchLetterhead(),
            .number = number + "[Transaction.TranNo]",
            .boxes = SaleBoxes(),
            .facts = WithReferences({date, kCustomerNo})};
}

// Adds prices, conditions and totals to Sale. Callers then remove or replace parts of the result,
// so the headings, the labels and the order of the totals are relied on outside this function.
DocumentLayout PricedSale(const QString& number, const Fact& date) {
    DocumentLayout sale = Sale(number, date);
    sale.columns = {kProduct, kDescription, kSize, kLocation, kUnit, kQuantity, kSupplied, kPrice, kLineTax, kAmount};
    // textLines has to be on here: the "Sub Total :" entry below prints SubTot, which exists only
    // when AddLines writes its start script.
    sale.textLines = sale.measures = true;
    sale.notes = {{"Conditions of Sale", kConditionsOfSale}};
    // The final amount must stay last, because EstimateDesign and ProblemCostingDesign overwrite
    // totals.back().
    sale.totals = {{"Sub Total :", "[SubTot]"},
                   {"Del Charge :", "[Transaction.DeliveryCharge]"},
                   {"Payment :", "[eAmtPaid]"},
                   kDiscount,
                   kTax,
                   kTotalLessPaid};
    return sale;
}

// The shared middle of the credit documents. Callers supply the number, boxes and facts, and
// append the closing total after the tax. Product must remain the first column, since
// SupplierCreditDesign replaces columns.front().
DocumentLayout Credit() {
    return {.letterhead = BranchLetterhead(),
            .columns = {kProduct, kDescription, kSize, kUnit,
                        QuantityColumn("Quantity Returned", "Qty", 30).WithoutZeros(), kPrice, kLineTax, kAmount},
            .totals = {kSumOfLines, {"Handling Charge :", "[Transaction.DeliveryCharge]"}, kTax}};
}

// The date is a complete bracketed value, while showSupplierInvoice is a bare condition without
// brackets. It governs the two supplier invoice facts together; an empty string leaves them
// without a condition.
DocumentLayout Purchase(const QString& date, const QString& showSupplierInvoice) {
    return {.letterhead = CompanyLetterhead(),
            .boxes = {SupplierAddress(),
                      {"Phone Number", "[Suppliers.Phone]"},
                      DeliveryInstructions(),
                      {"Date When Expected", "[Transaction.RequiredDate]"}},
            .facts = {{"Purchase Order Date : ", date},
                      {"Supplier : ", "[Suppliers.CreditorId]"},
                      IfGiven("Sales Person : ", "Transaction.Staff"),
                      {"Supplier Inv # : ", "[Transaction.JobNo]", showSupplierInvoice},
                      {"Supplier Inv Date : ", "[Transaction.FinalisedDate]", showSupplierInvoice}},
            .measures = true};
}

// What the storeman works from: where the goods are, where they go, and how many boxes and pieces.
DocumentLayout Transfer(std::vector<TableColumn> locations) {
    // The locations are the part that differs: with none the table has seven columns, with a from
    // and a to column it has nine.
    DocumentLayout transfer{
        .letterhead = BranchLetterhead(),
        .number = "STOCK TRANSFER : [Transaction.TranNo]",
        .boxes = {DeliveryInstructions()},
        .facts = {{"Transfer Date : ", "[Transaction.TranDate]"}, IfGiven("Sales Person : ", "Transaction.Staff")},
        .notes = {kInstallationMemo},
        .measures = true};
    // The columns are joined in three steps so that the locations fall between the size and the
    // quantity, whatever their count.
    transfer.columns = {kProduct, kDescription, kSize};
    transfer.columns.insert(transfer.columns.end(), locations.begin(), locations.end());
    transfer.columns.insert(transfer.columns.end(), {QuantityColumn("Quantity", "Qty", 19).WithoutZeros(), kUnit,
                                                     BoxesColumn("BoxPieces"), kPieces});
    return transfer;
}

}  // namespace

// With a title set, the number moves to a smaller line beneath it. The date is that of finalising,
// where orders and estimates show the transaction date.
Design InvoiceDesign() {
    DocumentLayout invoice = PricedSale("INVOICE NO : ", {"Invoice Date : ", "[Transaction.FinalisedDate]"});
    invoice.title = "TAX INVOICE";
    return Build(invoice);
}

Design OrderDesign() {
    // The whole prefix is one nested expression, chosen at print time. A transaction with a parent
    // and bTaxOffice false prints "BACK ORDER NO: " before its number; without a parent and with
    // bTaxOffice true it prints "TAX INVOICE: ".
    DocumentLayout order =
        PricedSale(R"([Transaction.ParentTran ? (bTaxOffice ? "TAX OFFICE BO: " : "BACK ORDER NO: ") )"
                   R"(: (bTaxOffice ? "TAX INVOICE: " : "ORDER NO: ")])",
                   {"Order Date : ", "[Transaction.TranDate]"});
    // An order without a parent leaves this line out altogether.
    order.facts.push_back(IfGiven("Parent Transaction : ", "Transaction.ParentTran"));
    return Build(order);
}

// Starts from a priced sale and takes away what an estimate lacks: the supplied quantity and the
// payment, leaving nine columns and five totals.
Design EstimateDesign() {
    DocumentLayout estimate = PricedSale("ESTIMATE NO : ", {"Estimate Date : ", "[Transaction.TranDate]"});
    // Matching by heading keeps this independent of the column order, but a heading that matches
    // nothing removes nothing and raises no error.
    std::erase_if(estimate.columns, [](const TableColumn& column) { return column.heading == kSupplied.heading; });
    std::erase_if(estimate.totals, [](const Fact& amount) { return amount.label == "Payment :"; });
    // Replaces kTotalLessPaid, which PricedSale put last, with the full transaction total, as no
    // payment is deducted here.
    estimate.totals.back() = {"Estimate Total :", "[Transaction.TranTotal]"};
    return Build(estimate);
}

// Laid out like an order, with the problem of each line where an order has its location.
Design ProblemCostingDesign() {
    DocumentLayout problem = PricedSale("PROBLEM NO : ", {"Problem Date : ", "[Transaction.TranDate]"});
    // The label must match the one in WithReferences exactly, trailing space included; otherwise
    // the old wording stays without any error.
    for (Fact& fact : problem.facts) {
        if (fact.label == "Debtor Order # ")
            fact.label = "Cust Order # ";
    }
    std::erase_if(problem.columns, [](const TableColumn& column) {
        return column.heading == kSupplied.heading || column.heading == kLocation.heading;
    });
    // Reads the same Location field as the column just removed, under a heading that suits this
    // document. It is appended, so it prints after the amount.
    problem.columns.push_back(TextColumn("Problem", "Location", 28));
    // Drops the conditions of sale that PricedSale added.
    problem.notes.clear();
    std::erase_if(problem.totals, [](const Fact& amount) { return amount.label == "Payment :"; });
    problem.totals.back() = {"Problem Total :", "[Transaction.TranTotal]"};
    return Build(problem);
}

// Built on Sale rather than PricedSale, so it carries no prices or totals. textLines stays off,
// which means text items print as ordinary rows.
Design PickSlipDesign() {
    // The condition is tested for each line as it prints. Only the product and the description are
    // struck out, so the quantities of a taken line remain readable.
    const Highlight taken{.condition = "Detail.Taken", .strikeOut = true};
    // A stock item shows its id and shade, so id 4512 in shade B7 prints "4512 : B7". A line whose
    // StockId is zero or negative falls back to its product text.
    const QString product = R"(Detail.StockId > 0 ? Detail.StockId + " : " + Detail.Shade : Detail.Product)";
    DocumentLayout slip = Sale("PICKING SLIP : ", {"Order Date : ", "[Transaction.TranDate]"});
    slip.columns = {TextColumn("Product", product, 36).Highlighted(taken),
                    kDescription.Highlighted(taken),
                    kPieces,
                    BoxesColumn("BoxPieces"),
                    kQuantity,
                    kDefaultUnit,
                    kSize,
                    TextColumn("Supplier Code", "SuppPartNo", 36)};
    slip.notes = {kInstallationMemo};
    slip.measures = true;
    return Build(slip);
}

Design InstSlipDesign() {
    DocumentLayout slip = Sale("INSTALLATION SLIP : ", {"Date : ", "[Transaction.TranDate]"});
    // What is supplied stands as it was entered, the quantity in the item's own unit: each has its unit beside it.
    slip.columns = {kProduct,     kDescription, kPieces,  BoxesColumn("BoxPiece"), kSupplied, kUnit, kQuantity,
                    kDefaultUnit, kSize,        kLocation};
    // With no totals or measures at the right, the memo may use almost the full width of the foot.
    slip.notes = {kInstallationMemo};
    // The foot is divided evenly by the number of labels, so adding one narrows the others.
    slip.signatures = {"Signature", "Print Name", "Date"};
    return Build(slip);
}

Design CreditDesign() {
    DocumentLayout credit = Credit();
    credit.title = "ADJUSTMENT NOTE";
    // Number and date turn on the same test of the transaction type, so a live credit shows its
    // transaction date and a finalised one its finalised date, each with matching wording.
    credit.number =
        ByState(TranKind::CustomerCredit, R"("CREDIT NO : ")", R"("FINALISED CREDIT NO : ")") + "[Transaction.TranNo]";
    credit.boxes = {CustomerAddress(), CustomerPhone(), DeliveryInstructions()};
    credit.facts = WithReferences(
        {{"Credit Date : ", ByState(TranKind::CustomerCredit, "Transaction.TranDate", "Transaction.FinalisedDate")}});
    // Appended last so that it closes the list after the sub total, the handling charge and the
    // tax.
    credit.totals.push_back({"Credit Total :", "[Transaction.TranTotal]"});
    return Build(credit);
}

Design DeletedCreditDesign() {
    DocumentLayout credit = Credit();
    credit.title = "DELETED CREDIT";
    credit.number = "CREDIT NO : [Transaction.TranNo]";
    credit.boxes = {CustomerAddress()};
    // Listed by hand instead of through WithReferences, because this document shows the customer
    // number and leaves out the sales person.
    credit.facts = {{"Credit Date : ", "[Transaction.TranDate]"},
                    kCustomerNo,
                    IfGiven("Debtor Order # ", "Transaction.OrderNo"),
                    IfGiven("Job # ", "Transaction.JobNo")};
    // Shows the total less what was paid, unlike a live credit, which prints the full total.
    credit.totals.push_back(kTotalLessPaid);
    return Build(credit);
}

// The order as it stood when it was deleted: who deleted it and why, and what had been paid.
Design DeletedOrderDesign() {
    // Distinguishes a back order from an order by its parent, without the tax office wording that
    // OrderDesign has.
    DocumentLayout order = PricedSale(R"([Transaction.ParentTran ? "BACK ORDER NO : " : "ORDER NO : "])",
                                      {"Order Date : ", "[Transaction.TranDate]"});
    order.title = "DELETED ORDER";
    order.facts.push_back(IfGiven("Parent Transaction : ", "Transaction.ParentTran"));
    order.facts.push_back({"Deleted By : ", "[Transaction.StaffId]"});
    // The reason is read from the delivery address field of the transaction, the same field that
    // fills the Delivery Instructions box.
    order.facts.push_back({"Reason For Deletion", "[Transaction.DeliveryAddress]"});
    // Only the measures are switched off; textLines must stay on because the inherited totals
    // still print SubTot.
    order.measures = false;
    return Build(order);
}

// A portrait page with one row for each allocation of the payment. The address passes its own
// condition, UseClientDetails, in place of the default one. The total adds the discount to the
// money received, so 95 paid with 5 discount prints 100.
Design ReceiptDesign() {
    return Build({.landscape = false,
                  .letterhead = BranchLetterhead(),
                  .number = "PAYMENT RECEIPT : [Transaction.TranNo]",
                  .boxes = {CustomerAddress("UseClientDetails")},
                  .facts = {{"Payment Date : ", "[Transaction.TranDate|d mmm yyyy]"},
                            {"Remittance # : ", "[Transaction.TranNo]"}},
                  .dataset = "Allocation",
                  .columns = {DateColumn("Date", "TDate", 22), TextColumn("Type", "TypeDesc", 34),
                              TextColumn("Detail", "Allocation.Detail"), MoneyColumn("Tran Total", "TranTotal", 24),
                              MoneyColumn("Amount", "Amount", 24), MoneyColumn("Left Owing", "LeftOwing", 24)},
                  .totals = {{"Payment Received :", "[Transaction.Payment + Transaction.Discount]"}}});
}

// The adjustment is its own one line.
Design AdjustmentDesign() {
    // Taking Transaction as the dataset makes the columns read fields of the transaction itself,
    // so the row and the total below it print the same TranTotal.
    return Build({.landscape = false,
                  .letterhead = BranchLetterhead(),
                  .title = "TAX INVOICE",
                  .number = "ADJUSTMENT : [Transaction.TranNo]",
                  .boxes = {CustomerAddress("UseClientDetails")},
                  .facts = {{"Adjustment Date : ", "[Transaction.TranDate|d mmm yyyy]"},
                            {"Customer Id : ", "[Transaction.DebCredId]"},
                            {"Adjustment # : ", "[Transaction.TranNo]"}},
                  .dataset = "Transaction",
                  .columns = {DateColumn("Date", "FinalisedDate", 22), TextColumn("Detail", "ExtraInfo"),
                              MoneyColumn("GST", "TaxTotal", 24), MoneyColumn("Amount (inc GST)", "TranTotal", 30)},
                  .totals = {{"Adjustment Total :", "[Transaction.TranTotal]"}}});
}

Design PurchaseOrderDesign() {
    // Date, number and supplier invoice facts all test for the live purchase order type. The
    // supplier's invoice number and date therefore appear only once the transaction has another
    // type, together with the finalised wording.
    DocumentLayout order =
        Purchase(ByState(TranKind::PurchaseOrder, "Transaction.TranDate", "Transaction.FinalisedDate"),
                 QString(R"(Transaction.TranType != "%1")").arg(TranKind::PurchaseOrder));
    order.number = ByState(TranKind::PurchaseOrder, R"("PURCHASE ORDER NO : ")", R"("FINALISED PURCHASE : ")") +
                   "[Transaction.TranNo]";
    order.facts.push_back(IfGiven("Supplier Order # : ", "Transaction.OrderNo"));
    order.facts.push_back(IfGiven("(Back Order) Parent : ", "Transaction.ParentTran"));
    // Made as a separate variable so that its alignment can be set before it joins the columns at
    // the right edge.
    TableColumn partNo = TextColumn("Supplier Part No", "SuppPartNo", 34);
    partNo.align = Align::Right;
    order.columns = {kProduct, kDescription, kSize, kUnit, kQuantity, kSupplied, kPrice, kLineTax, kAmount, partNo};
    // Uses the sum over the lines because Purchase leaves textLines off.
    order.totals = {kSumOfLines, kDiscount, kTax, {"Invoice Total :", "[Transaction.TranTotal]"}};
    return Build(order);
}

Design DocketDesign() {
    // The empty condition lets the supplier invoice facts print regardless of the transaction
    // type. The goods are listed without prices, so no totals are set either.
    DocumentLayout docket = Purchase("[Transaction.TranDate]", {});
    docket.number = "STOCK RECEIVED NO : [Transaction.TranNo]";
    docket.columns = {kProduct,  kDescription, kSize,
                      kQuantity, kDefaultUnit, BoxesColumn("BoxPieces"),
                      kPieces,   kSupplied,    TextColumn("Shade", "Shade", 26).Centred(),
                      kLocation};
    docket.notes = {kInstallationMemo};
    return Build(docket);
}

// The counterpart of ReceiptDesign for suppliers, without the columns for the transaction total
// and what is left owing.
Design SupplierPaymentDesign() {
    return Build({.landscape = false,
                  .letterhead = CompanyLetterhead(),
                  .number = "PAYMENT RECEIPT : [Transaction.TranNo]",
                  .boxes = {SupplierAddress()},
                  .facts = {{"Remittance # : ", "[Transaction.TranNo]"},
                            {"Supplier Id : ", "[Transaction.DebCredId]"},
                            {"Payment Date : ", "[Transaction.TranDate|d mmm yyyy]"}},
                  .dataset = "Allocation",
                  .columns = {DateColumn("Date", "TDate", 22), TextColumn("Type", "TypeDesc", 34),
                              TextColumn("Detail", "Allocation.Detail"), MoneyColumn("Amount", "Amount", 24)},
                  .totals = {{"Payment Received :", "[Transaction.Payment + Transaction.Discount]"}}});
}

Design SupplierCreditDesign() {
    DocumentLayout credit = Credit();
    // Credit starts with the branch letterhead; supplier documents carry the company's instead.
    credit.letterhead = CompanyLetterhead();
    credit.title = "ADJUSTMENT NOTE";
    credit.number =
        ByState(TranKind::SupplierCredit, R"("CREDIT NO : ")", R"("FINALISED CREDIT : ")") + "[Transaction.TranNo]";
    credit.boxes = {SupplierAddress(), {"Phone Number", "[Suppliers.Phone]"}, DeliveryInstructions()};
    credit.facts = {
        {"Credit Date : ", ByState(TranKind::SupplierCredit, "Transaction.TranDate", "Transaction.FinalisedDate")},
        IfGiven("Sales Person : ", "Transaction.Staff"),
        IfGiven("Supplier Order # : ", "Transaction.OrderNo")};
    // Overwrites the product column by position. A StockId of -99 prints "Text Item"; another line
    // prints product and shade together, such as "Oak: B7".
    credit.columns.front() = TextColumn("Product",
                                        R"(Detail.StockId == -99 ? "Text Item" : Detail.Product + ": " + )"
                                        R"(Detail.Shade)",
                                        26);
    credit.totals.push_back({"Credit Total :", "[Transaction.TranTotal]"});
    return Build(credit);
}

// Mirrors AdjustmentDesign with the supplier's address and the company letterhead, but takes the
// date among the facts from FinalisedDate, not TranDate.
Design SupplierAdjustmentDesign() {
    return Build({.landscape = false,
                  .letterhead = CompanyLetterhead(),
                  .title = "TAX ADJUSTMENT",
                  .number = "ADJUSTMENT : [Transaction.TranNo]",
                  .boxes = {SupplierAddress()},
                  .facts = {{"Adjustment Date : ", "[Transaction.FinalisedDate]"},
                            {"Supplier Id : ", "[Transaction.DebCredId]"},
                            {"Adjustment # : ", "[Transaction.TranNo]"}},
                  .dataset = "Transaction",
                  .columns = {DateColumn("Date", "FinalisedDate", 22), TextColumn("Detail", "ExtraInfo"),
                              MoneyColumn("GST", "TaxTotal", 24), MoneyColumn("Amount (inc GST)", "TranTotal", 30)},
                  .totals = {{"Adjustment Total :", "[Transaction.TranTotal]"}}});
}

Design StockTransferDesign() {
    // One pair of locations holds for the whole document, so it goes into boxes at the head and
    // the table gets no location columns. That makes three boxes, within the four that the layout
    // has shares for.
    DocumentLayout transfer = Transfer({});
    transfer.boxes.push_back({"From Location", "[FromLocation]"});
    transfer.boxes.push_back({"To Location", "[ToLocation]"});
    transfer.columns.push_back(TextColumn("Supplier Code", "SuppPartNo", 30));
    return Build(transfer);
}

Design MultipleTransferDesign() {
    DocumentLayout transfer =
        Transfer({TextColumn("From Location", "WHLocation", 30), TextColumn("To Location", "WHLocationTo", 30)});
    transfer.facts.push_back(IfGiven("Extra Information : ", "Transaction.ExtraInfo"));
    return Build(transfer);
}

}  // namespace kovra
