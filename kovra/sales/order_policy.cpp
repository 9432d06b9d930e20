/*
 * Gathers the rules by which the order window works into one DocumentPolicy: what is checked or
 * filled in on the header and on each line, and how an order is finalised or deleted. OrderPolicy
 * puts together the header and line rules built above it and the finalising from OrderFinalising.
 * The header rules hang on events, such as a changed customer or staff member, while the
 * beforeSave lists hold what must be settled before a header or line is stored.
 */
#include "kovra/common/documents/header/header_rules.h"
#include "kovra/common/documents/lines/line_rules.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/documents/prices.h"
#include "kovra/sales/delete_dialog.h"
#include "kovra/sales/order_editor.h"

namespace kovra {
namespace {

// Shown by PutBackPaidCustomer when the customer is changed, and given to KeepAccountOncePaid for
// the save, so both moments give the same reason.
constexpr char kCustomerIsFixed[] =
    "The customer may not be changed, as a receipt has already been allocated to this transaction.";

// Compares the customer with the one last stored. With customer 12 stored, a receipt allocated and
// 15 chosen, the message appears and the field returns to 12.
void PutBackPaidCustomer(Document& order) {
    const int stored = order.tTran[Tran.DebCredId].Old();
    // The cheap tests come first, so AllocationsExist is called only for a stored order whose
    // customer has really changed.
    if (!order.IsStored() || order.AccountId() == stored || !AllocationsExist(order.company, order.Key()))
        return;
    Information(kCustomerIsFixed);
    order.tTran.Set(Tran.DebCredId, stored);
}

// A new order is passed on whatever its number; a stored one only when its number differs from the
// stored value, so re-entering the same number brings no warning.
void WarnOfChangedOrderNo(Document& order) {
    if (!order.IsStored() || order.tTran.Get(Tran.OrderNo) != order.tTran[Tran.OrderNo].Old())
        HeaderRules::WarnOfUsedOrderNo(order);
}

HeaderPolicy OrderHeader() {
    using namespace HeaderRules;
    Rules checks = SalesHeaderChecks("An order date must be entered.");
    // Joins the shared sales checks at the end of this function's own copy of the list, so the
    // other sales windows are not affected.
    checks.push_back(KeepAccountOncePaid(kCustomerIsFixed));
    return {
        .autoNumber = &System.cbAutoIncOrders,
        .onNew = {RequiredToday},
        .beforeSave = checks,
        .onAccount = {DropCustomerInQuery, DropCustomerOverLimit, WarnOfCreditLimit, OfferCustomersBranch,
                      DefaultSalesperson, DefaultFreight,
                      KeepWithout(Rights.ChangeOrderCustomer, Tran.DebCredId,
                                  "You do not have permission to alter the customer on orders."),
                      PutBackPaidCustomer},
        .onClient = {DefaultClientAddress},
        .onStaff = {DefaultBranchFrom("S"),
                    KeepWithout(Rights.ChangeOrderStaff, Tran.StaffId,
                                "You do not have permission to alter the salesperson on orders.")},
        .onBranch = {KeepWithout(Rights.ChangeOrderBranch, Tran.BranchId,
                                 "You do not have permission to alter the branch on orders.")},
        .onOrderNo = {WarnOfChangedOrderNo},
    };
}

// RequireShade and RequireExistingShade are called here because each call returns a rule, while
// the others are rules themselves. The two queries about cost and stock stand last, after the
// entries they depend on, such as product, unit and quantity.
LinePolicy OrderLines() {
    using namespace LineRules;
    return {
        .priceRight = &Rights.EditOrderPrice,
        .discountRight = &Rights.EditOrderDiscount,
        .onEnter = {HeaderRules::RequireBranch},
        .onNew = {DefaultWarehouse},
        .beforeSave = {RequireProduct, RequireShade(),
                       RequireExistingShade("This shade does not exist. Please choose an existing shade."),
                       RequireDescription, RequireUnit, RequireQty, OfferToAddItemToLocation, QueryPriceBelowCost,
                       QueryShortStock},
        .itemValues = ItemForCustomer,
        .salesAids = true,
        .barCodeToQty = true,
        .canCopy = true,
        .marksOwnPrices = true,
        .marksShortStock = true,
        .marksShortLocations = true,
    };
}

}  // namespace

// The product display option is read here, while the policy is built, so a later change of the
// option does not reach a policy that already exists.
DocumentPolicy OrderPolicy() {
    using enum LineColumn;
    return {
        .window = Windows::Order.name,
        .caption = "Customer Orders",
        .kind = TranKind::Order,
        .noun = "order",
        .messageCaption = "Order Message",
        .columns = {Status, Product, Shade, WhLocation, DefUnit, Description, Size, Discount, Price, PriceInc, Unit,
                    Qty, Taken, Location, Tax, Nett, NettInc},
        .productDisplay = Options::CustomerProducts.Get(),
        .header = OrderHeader(),
        .lines = OrderLines(),
        .finalise = OrderFinalising(),
        .deletion = {.right = &Rights.DeleteOrder,
                     .dated = {&Tran.RequiredDate, &Tran.FinalisedDate},
                     .reason = [](Office& office) -> std::optional<Changes> {
                         const std::optional<Deletion> deletion = AskDeletion(office);
                         // No answer from the dialog is passed on as no changes at all, which
                         // differs from an empty set of changes.
                         if (!deletion)
                             return std::nullopt;
                         // The staff member and the reason given in the dialog go into the
                         // salesperson and delivery address fields, so those two no longer tell of
                         // the sale itself.
                         return Changes{{Tran.StaffId, deletion->staffId}, {Tran.DeliveryAddress, deletion->reason}};
                     }},
    };
}

}  // namespace kovra
