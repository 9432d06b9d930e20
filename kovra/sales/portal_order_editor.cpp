// The web portal orders: written into the company by the outside portal, reviewed here in the estimate editor, and
// converted into orders of the same number or deleted. The window makes no document of its own.

#include "kovra/common/documents/header/header_rules.h"
#include "kovra/posting/finalising/finalise_sales.h"
#include "kovra/sales/estimate_editor.h"
#include "kovra/sales/sales.h"

namespace kovra {
namespace {

// The portal writes its headers without the header checks. Convert and closing the window write the totals back, and
// so save the header through them, as they would after a correction.
void ThroughHeaderChecks(Document& order) {
    if (order.Key().no == 0 || order.tTran.IsEmpty() || order.tTran.Editing() ||
        !order.company.Exists(Tran, order.Key()))  // reviewed meanwhile at another workstation
        return;
    order.tTran.Edit();
    order.tTran.SetModified(true);
}

DocumentPolicy PortalOrderPolicy() {
    DocumentPolicy policy = EstimatePolicy();
    policy.window = Windows::PortalOrders.name;
    policy.stateSection = Windows::Estimate.name;  // the two share their place on the screen and their grid's layout
    policy.caption = "Web Portal Orders";
    policy.kind = TranKind::PortalOrder;
    policy.noun = "web portal order";
    policy.messageCaption = "Web Portal Order Message";
    policy.productDisplay = kShowStockIdAndManufacturer;

    // The portal numbers its orders, and its customers reach them without the rights of staff.
    HeaderPolicy& header = policy.header;
    header.autoNumber = nullptr;
    header.onNew = {};
    header.beforeSave = SalesHeaderChecks("An order date must be entered.");
    header.onStaff = {HeaderRules::DefaultBranchFrom("S")};
    header.onBranch = {};
    policy.lines.discountRight = nullptr;

    FinalisePolicy& conversion = policy.finalise;
    conversion.question = "Convert this web portal order to a customer order ?";
    conversion.beforeSave.push_back(ThroughHeaderChecks);
    conversion.mail.setting = &System.WPOSendEmail;
    policy.deletion = {.releases = false,
                       .dated = {&Tran.FinalisedDate},
                       .unchosen = "An order must first be chosen to delete.",
                       .question = "Are you sure you want to delete the web portal order # %1 ?"};
    return policy;
}

class PortalOrderEditor : public EstimateEditor {
public:
    PortalOrderEditor(Office& office, const std::optional<TranKey>& wanted)
        : EstimateEditor(office, PortalOrderPolicy(),
                         {.title = "WP Order", .clientNotes = "Order Client Notes", .functions = false}, wanted) {
        // Only the portal starts one.
        tTran.BeforeInsert += [] { throw Abort(); };
        AfterClose += [this] {
            if (office_.Has(Windows::PortalOrderCheck.name))
                office_.Ask(Windows::PortalOrderCheck);
        };
    }

private:
    void OpenWithoutDocument() override { tTran.First(); }
    void Settle() override {
        ThroughHeaderChecks(document_);
        EstimateEditor::Settle();
    }
    Control& StartingPoint() override { return boxes_.eAccount; }

    // Save keeps the order shown; once it has been converted the next one waiting is shown.
    void StartNew() override {
        if (document_.IsStored() && company_.Exists(Tran, document_.Key())) {
            tDetail.CheckBrowseMode();
            document_.SaveHeader();
        } else {
            tTran.First();
        }
        StartingPoint().Focus();
    }
};

}  // namespace

void RegisterPortalOrderEditor(WindowRegistry& registry) {
    registry.Add<PortalOrderEditor>(Windows::PortalOrders);
}

}  // namespace kovra
