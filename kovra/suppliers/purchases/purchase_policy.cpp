/*
 * Sets the rules for a live purchase order: which columns it has, what is checked before its
 * header and its lines are saved, and who may delete it. LivePurchasePolicy starts from the policy
 * shared by purchases and replaces the parts that differ. The rules are plain functions on the
 * document that either fill in a value or refuse it, so their order in the lists matters.
 */
#include "kovra/common/documents/header/header_rules.h"
#include "kovra/common/documents/lines/line_rules.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/suppliers/purchases/purchase_editor.h"
#include "kovra/suppliers/purchases/purchases.h"

namespace kovra {
namespace {

// Compares with the stored supplier and puts it back before refusing, so the user is not left with
// a value that cannot be saved.
void KeepSupplierOfBackOrder(Document& order) {
    const int stored = order.tTran[Tran.DebCredId].Old();
    if (order.tTran.Get(Tran.ChildTran) == 0 || order.AccountId() == stored)
        return;
    order.tTran.Set(Tran.DebCredId, stored);
    RefuseField(order.tTran[Tran.DebCredId],
                "The supplier may not be changed, as this transaction has been used to create a back order.");
}

// Any other shade is made by ordering it.
void RequireShadeOfWarehouse(Document& order) {
    // RequireExistingShade returns a rule, which is called on the order at once. Without the
    // setting, a new shade is let through.
    if (order.company.Setting(System.UseShadesAsWarehouse))
        LineRules::RequireExistingShade("This shade does not exist. Please choose an existing shade.")(order);
}

// Text lines have no shade to fill in, and a shade already entered is kept.
void DefaultShade(Document& order) {
    if (!order.OnTextLine() && order.Shade().shade.isEmpty())
        order.tDetail.Set(TranDetail.Shade, order.company.Setting(System.DefaultShade));
}

HeaderPolicy PurchaseHeader() {
    using namespace HeaderRules;
    return {
        .autoNumber = &System.cbAutoIncPurchaseOrders,
        .onNew = {RequiredToday},
        .beforeSave = {Require(Tran.DebCredId, "A supplier id must be entered."),
                       Require(Tran.TranDate, "An purchase order date must be entered."), RequireStaffIfCompulsory,
                       KeepAccountOncePaid("The supplier may not be changed, as a payment has already been allocated "
                                           "to this transaction."),
                       KeepSupplierOfBackOrder},
    };
}

LinePolicy PurchaseLines() {
    using namespace LineRules;
    // DefaultShade must come before RequireShade, which then stops only a line that is still blank
    // because the system default is blank too.
    return {
        .beforeSave = {RequireProduct, RequireShadeOfWarehouse, RequireDescription, RequireUnit, RequireQty,
                       RequireExistingLocation, DefaultShade,
                       RequireShade("You have not entered a system default Shade. Please enter a Shade here.")},
        .itemValues = ItemForSupplier,
        .anyLocation = true,
        .canCopy = true,
    };
}

}  // namespace

DocumentPolicy LivePurchasePolicy() {
    using enum LineColumn;
    DocumentPolicy policy = PurchasePolicy(Windows::PurchaseOrder.name, "Purchase Orders", TranKind::PurchaseOrder);
    // Both Qty and QtySupplied are listed, as the editor shows one or the other.
    policy.columns = {Product,  Shade, WhLocation, DefUnit,     Description, Size, Weight, Price,
                      PriceInc, Unit,  Qty,        QtySupplied, Tax,         Nett, NettInc};
    policy.productDisplay = Options::SupplierProducts.Get();
    policy.header = PurchaseHeader();
    policy.lines = PurchaseLines();
    // Finalised in steps, from the menu of bFinalise.
    policy.finalise = {.caption = "F&inalise"};
    policy.deletion = {.right = &Rights.DeletePurchaseOrder, .dated = {&Tran.RequiredDate, &Tran.FinalisedDate}};
    return policy;
}

}  // namespace kovra
