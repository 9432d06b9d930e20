/*
 * Sets up the entry of customer estimates and their conversion to orders. Three helpers build the
 * header, line and conversion policies, and EstimatePolicy joins them into the one the editor
 * hands to SalesEditor, which works from it. The editor itself adds the print button, the
 * Functions menu and the copy command. A derived editor can pass its own policy and Form through
 * the protected constructor and keep the rest.
 */
#include "kovra/sales/estimate_editor.h"

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/header/header_rules.h"
#include "kovra/common/documents/lines/line_rules.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/posting/finalising/finalise_sales.h"
#include "kovra/procs/documents/prices.h"
#include "kovra/sales/sales.h"

namespace kovra {
namespace {

// The rules are grouped by the event that sets them off, such as a new estimate or a change of
// account. The settings, rights and fields are named here, not read, so building the policy needs
// no company data.
HeaderPolicy EstimateHeader() {
    using namespace HeaderRules;
    return {
        .autoNumber = &System.cbAutoIncOrders,
        .onNew = {RequiredToday},
        .beforeSave = SalesHeaderChecks("An estimate date must be entered."),
        .onAccount = {DropCustomerInQuery, WarnOfCreditLimit, OfferCustomersBranch, DefaultSalesperson, DefaultFreight},
        .onClient = {DefaultClientAddress},
        .onStaff = {DefaultBranchFrom("S"),
                    KeepWithout(Rights.ChangeEstimateStaff, Tran.StaffId,
                                "You do not have permission to alter the salesperson on estimates.")},
        .onBranch = {KeepWithout(Rights.ChangeEstimateBranch, Tran.BranchId,
                                 "You do not have permission to alter the branch on estimates.")},
    };
}

// Entries written with parentheses, such as RequireShade(), are calls that return a rule; the
// others name the rule itself.
LinePolicy EstimateLines() {
    using namespace LineRules;
    return {
        .priceRight = &Rights.EditEstimatePrice,
        .discountRight = &Rights.EditEstimateDiscount,
        .onEnter = {HeaderRules::RequireBranch},
        .beforeSave = {RequireProduct, RequireShade(),
                       RequireExistingShade("This shade does not exist. Please choose an existing Shade."),
                       RequireDescription, RequireUnit, RequireQty, RequireItemInLocation, QueryPriceBelowCost,
                       QueryShortStock},
        .itemValues = ItemForCustomer,
        .salesAids = true,
        .marksOwnPrices = true,
        .marksShortStock = true,
        .marksShortLocations = true,
    };
}

// Describes the step from estimate to order: the question asked, the posting, then what may be
// mailed, printed and opened for the new order.
FinalisePolicy EstimateConversion() {
    return {
        .caption = "Con&vert",
        .verb = "convert",
        .question = "Convert this estimate to an order ?",
        .post =
            [](Company& company, const TranKey& estimate, const PostingDate&) {
                // The posting date is left unnamed above because the conversion makes no use of
                // it.
                return UnderItsNumber(company, estimate, ConvertEstimate(company, estimate));
            },
        .mail = {&Prints::Order, "Order"},
        .prints = {{&Prints::PickSlip, &PrintControl.EstPS}, {&Prints::Order, &PrintControl.EstOR}},
        .open = {&Windows::Order, &System.AutoOpenOrder, "View new order now ?"},
    };
}

}  // namespace

// The product display option is read when the policy is built, so a later change reaches the
// editors opened after it.
DocumentPolicy EstimatePolicy() {
    using enum LineColumn;
    return {
        .window = Windows::Estimate.name,
        .caption = "Customer Estimates",
        .kind = TranKind::Estimate,
        .noun = "estimate",
        .messageCaption = "Estimate Message",
        .columns = {Status, Product, Shade, WhLocation, DefUnit, Description, Size, Discount, Price, PriceInc, Unit,
                    Qty, Location, Tax, Nett, NettInc},
        .productDisplay = Options::CustomerProducts.Get(),
        .header = EstimateHeader(),
        .lines = EstimateLines(),
        .finalise = EstimateConversion(),
        .deletion = {.right = &Rights.DeleteEstimate, .releases = false, .dated = {&Tran.FinalisedDate}},
    };
}

EstimateEditor::EstimateEditor(Office& office, const std::optional<TranKey>& wanted)
    : EstimateEditor(office, EstimatePolicy(), {.title = "Estimate"}, wanted) {}

// The policy decides what is checked and posted, while the form decides just the title, the notes
// caption and the menu.
EstimateEditor::EstimateEditor(Office& office, DocumentPolicy policy, const Form& form,
                               const std::optional<TranKey>& wanted)
    : SalesEditor(office, std::move(policy), wanted) {
    boxes_.eOrderNo.Exit += [this] { HeaderRules::WarnOfUsedOrderNo(document_); };
    bPrint.Clicked += [this] { Print(document_, Prints::Estimate); };

    std::vector<LayoutItem> buttons{bFinalise, bPrint, bMessage, bClientMessage};
    // Without the menu its button is left out of the row, and it has to be hidden as well because
    // the base class has already made it.
    if (form.functions) {
        AddFunction("pmTransactionImages", "Transaction Documents", ShowImages, Windows::DocumentImages);
        AddFunction("pmCopyEstimate", "&Copy Estimate", [this] { CopyEstimate(); });
        AddPrintCommands(Prints::Estimate);
        buttons.push_back(bFunctions);
    } else {
        bFunctions.hide();
    }
    Arrange({.header = Header(form.title, form.clientNotes), .facts = {AccountType(), Weight()}, .buttons = buttons});
}

// Stop must not return to this method: no return follows it, and Copy would otherwise run after a
// refusal.
void EstimateEditor::CopyEstimate() {
    if (ManualNumber())
        Stop("This function is not working for manual estimate number entry at this time.");
    if (!Question("Copy this estimate ?"))
        return;
    // An account of 0 means that no estimate has been chosen or begun.
    if (document_.AccountId() == 0)
        Stop("Please choose an estimate to copy.");
    Copy();
}

void RegisterEstimateEditor(WindowRegistry& registry) {
    registry.Add<EstimateEditor>(Windows::Estimate);
}

}  // namespace kovra
