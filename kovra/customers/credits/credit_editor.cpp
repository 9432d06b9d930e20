// Where goods are taken back, or money is given back. A credit moves nothing until it is finalised.

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/document_editor.h"
#include "kovra/common/documents/header/header_rules.h"
#include "kovra/common/documents/lines/line_rules.h"
#include "kovra/customers/credits/credit_document.h"
#include "kovra/customers/credits/credits.h"
#include "kovra/posting/documents/document_changes.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/posting/finalise_sales.h"
#include "platform/core/clock.h"

namespace kovra {
namespace {

void DefaultHandlingFee(Document& credit) {
    credit.tTran.Set(Tran.HandFee, credit.company.Setting(System.HandlingFee));
}

HeaderPolicy CreditHeader() {
    using namespace HeaderRules;
    return {
        .deleteRight = &Rights.DeleteCustomerCredit,
        .onNew = {DefaultHandlingFee},
        .beforeSave = {Require(Tran.DebCredId, "A customer must be entered."),
                       Require(Tran.TranDate, "A credit date must be entered."), RequireStaffIfCompulsory,
                       RequireBranch},
        .onAccount = {DropCustomerInQuery, DefaultBranchFrom("D")},
        .onStaff = {DefaultBranchFrom("S")},
    };
}

LinePolicy CreditLines() {
    using namespace LineRules;
    return {
        .priceRight = &Rights.EditOrderPrice,
        .beforeSave = {RequireProduct, RequireShade(),
                       RequireExistingShade("This shade does not exist. Please choose an existing Shade."),
                       RequireDescription, RequireUnit, RequireQty, RequireExistingLocation},
        .itemValues = ItemForCustomer,
        .marksOwnPrices = true,
    };
}

DocumentPolicy EditorPolicy() {
    DocumentPolicy policy = CreditPolicy(Windows::CustomerCredit, "Customer Credits", TranKind::CustomerCredit);
    policy.header = CreditHeader();
    policy.lines = CreditLines();
    return policy;
}

class CreditEditor : public DocumentEditor {
public:
    CreditEditor(Office& office, const std::optional<TranKey>& wanted)
        : DocumentEditor(office, EditorPolicy(), wanted) {
        bFinalise.setEnabled(May(Rights.FinaliseCredit));
        AddFunction("mAllocations", "&Allocations", Windows::Allocations);
        AddFunction("pmRefundCheque", "Issue Refund Cheque", RefundCredit, Windows::Refund);
        pmFunctions.AddSeparator();
        AddFunction("pmEMailCreditToDebtor", "&EMail Credit To Customer",
                    [this] { EmailToCustomer(document_, Prints::Credit, "Credit"); });
        AddFunction("pmEMailCreditToClient", "E&Mail Credit To Client",
                    [this] { EmailToClient(document_, Prints::Credit); });
        AddFunction("pmSaveCreditAsPDF", "Save Credit as PDF", [this] { SaveAsPDF(document_, Prints::Credit); });

        Arrange({.header = Header(),
                 .facts = {Outstanding()},
                 .buttons = {bFinalise, bAllocate, bPrint, bMessage, bFunctions}});
    }

private:
    LayoutItem Header() {
        HeaderBoxes& b = boxes_;
        return SideBySide{
            Form{
                {"Credit No", b.eTranNo},
                {"Customer", b.eAccount},
                {"Client Id", b.eClientId},
                {"Credit Date", b.eTranDate},
            },
            Stack{
                Form{{"Staff Id", b.eStaff}, {"Branch", b.eBranch}, {"", Across{b.cbSample, b.cbTaxExempt}}},
                Stretch,
            },
            Form{
                {"Cust's Order No", b.eOrderNo},
                {"Job No", b.eJobNo},
                {"Delivery Address", b.eDeliveryAddress},
                {"Extra Info", b.eExtraInfo},
            },
        };
    }

    void Finalise() {
        RequireDocumentTo("finalise");
        const TranKey credit = SavedKey(document_);
        RefuseHoldingItem(document_);
        RequireLocations(document_, Located::AllLines);

        const PostingDate when = DebtorSystemDate(company_, true);
        if (!Question(QString("Finalise credit number %1 ?").arg(credit.no)))
            return;
        const bool posted = FinaliseDebtorCredit(company_, credit.no, when);
        document_.Refresh();
        if (!posted)
            return;
        StartNew();

        const TranKey finalised{credit.no, TranKind::FinalCustomerCredit};
        EmailOnFinalise(company_, Prints::Credit, finalised, "Credit");
        PrintOnFinalise(company_, Prints::Credit, finalised, PrintControl.DCred);
        OpenOnFinalise(office_, Windows::FinalCustomerCredit, finalised, System.AutoOpenDCredit,
                       "View finalised credit now ?");
    }

    void Delete() override {
        const TranKey credit = document_.Key();
        CheckDeletable(company_, credit);
        if (!ConfirmDelete())
            return;
        RunDeletion(
            [&] {
                DeleteDocument(company_, credit, TranKind::DeletedCustomerCredit, {{Tran.FinalisedDate, Today()}});
            },
            "The credit delete has been reversed, so you can try again.");
    }

    Button bFinalise{"bFinalise", "Fi&nalise", [this] { Finalise(); }};
    Button bAllocate{"bAllocate", "Allocate", [this] { Allocate(document_); }};
    Button bPrint{"bPrint", "&Print", [this] { Print(document_, Prints::Credit); }};
};

}  // namespace

void RegisterCreditEditor(WindowRegistry& registry) {
    registry.Add<CreditEditor>(Windows::CustomerCredit);
}

}  // namespace kovra
