// Documents are never erased. These windows show the deleted ones, and bring them back.

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/document_window.h"
#include "kovra/posting/documents/document_changes.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/sales/sales.h"
#include "kovra/sales/sales_commands.h"
#include "platform/core/clock.h"

namespace kovra {
namespace {

using Wanted = std::optional<TranKey>;
using enum LineColumn;

// These are without tax, whichever way the company enters prices.
const std::vector<LineColumn> kPlainColumns{Product, Shade, DefUnit,     Description, Price,
                                            Unit,    Qty,   QtySupplied, Tax,         Nett};

// The title has no default and must be given. The other captions can be replaced because a deleted
// order shows its deletion in ordinary fields: RequiredDate as the day, StaffId as the person and
// the delivery address as the reason.
struct Captions {
    const char* title;
    const char* required = "Required";
    const char* staff = "Salesperson";
    const char* address = "Delivery Address";
};

// What the four windows share: read-only memos, the header, and the restore. Each derived class
// calls Arrange itself, because its buttons are its own members and do not exist yet while this
// constructor runs.
class DeletedViewer : public DocumentWindow {
protected:
    DeletedViewer(Office& office, DocumentPolicy policy, const Wanted& wanted)
        : DocumentWindow(office, std::move(policy), wanted) {
        memosReadOnly_ = true;
        // Reads the policy back from the document, since the parameter has been moved from. The
        // lists are compared by content, so the estimates, which have their own columns, keep
        // their usual captions for Price and Nett.
        if (document_.policy.columns == kPlainColumns) {
            gOrder[Price].SetCaption("Price").SetAllowed(true);
            gOrder[Nett].SetCaption("Nett Price").SetAllowed(true);
        }
    }

    // Builds two captions from the title: "Credit" gives "Credit No" and "Credit Date". It hides
    // the base method of the same name, so the call below has to be qualified.
    LayoutItem Header(const Captions& captions) {
        return DocumentWindow::Header({
            {{captions.title + QString(" No"), {&Tran.TranNo}},
             {"Customer", {&Tran.DebCredId}},
             {"Client", {&Tran.ClientId}},
             {captions.title + QString(" Date"), {&Tran.TranDate}},
             {captions.required, {&Tran.RequiredDate}}},
            {{captions.staff, {&Tran.StaffId}}, {"Branch", {&Tran.BranchId}}},
            References(captions.address),
        });
    }

    void OfferImages() {
        AddFunction("pmTransactionImages", "Transaction Images", ShowImages, Windows::DocumentImages);
    }

    // `question` takes the number.
    void Restore(const QString& liveKind, const QString& unchosen, const QString& question, const Changes& stamp) {
        // Nothing has been chosen if the document is not stored, and there is then no number to
        // put in the question.
        if (!document_.IsStored())
            Stop(unchosen);
        if (!Question(question.arg(document_.Key().no)))
            return;
        // Restoring changes the kind of the existing document to the live one. `stamp` holds
        // further fields to set along with it, and may be empty.
        try {
            ChangeDocumentKind(company_, document_.Key(), liveKind, stamp);
        } catch (const std::exception&) {
            Information("An error occured during the restore. The " + document_.policy.noun +
                        " has not been restored.");
            // The user has been told which document was not restored; the exception still goes on
            // to the caller with its own details. The refresh below is skipped in that case.
            throw;
        }
        // The document has just left the kind that this window shows, so it is read again.
        document_.Refresh();
    }
};

// Has no restore button. An order comes back by being copied to a live one, from the functions
// menu.
class DeletedOrders : public DeletedViewer {
public:
    DeletedOrders(Office& office, const Wanted& wanted)
        : DeletedViewer(office,
                        {.window = Windows::DeletedOrders.name,
                         .caption = "Deleted Customer Orders",
                         .kind = TranKind::DeletedOrder,
                         .noun = "order",
                         .messageCaption = "Order Message",
                         .columns = kPlainColumns,
                         .productDisplay = kShowStockId},
                        wanted) {
        // The button opens another window, so it is enabled only if the office has that window.
        bPrint.setEnabled(office.Has(Windows::DeletedOrderPrint.name));
        OfferImages();
        AddFunction("pmCopyToOrder", "&Copy To An Order",
                    [this] { CopyToAnOrder(document_, "Copy this deleted order to a live order ?"); });
        // The captions follow the order of the members of Captions: title, required date, staff,
        // address.
        Arrange({.header = Header({"Order", "Deleted", "Deleted By", "Reason Deleted"}),
                 .buttons = {bPrint, bMessage, bFunctions}});
    }

private:
    Button bPrint{"bPrint", "&Print", [this] { AskAbout(document_, Windows::DeletedOrderPrint); }};
};

// For viewing and printing only: it adds no functions, so the functions button is left out. Apart
// from the title, the header keeps the default captions.
class DeletedCredits : public DeletedViewer {
public:
    DeletedCredits(Office& office, const Wanted& wanted)
        : DeletedViewer(office,
                        {.window = Windows::DeletedCredits.name,
                         .caption = "Deleted Customer Credits",
                         .kind = TranKind::DeletedCustomerCredit,
                         .noun = "credit",
                         .messageCaption = "Credit Message",
                         .columns = kPlainColumns,
                         .productDisplay = kShowStockId},
                        wanted) {
        Arrange({.header = Header({"Credit"}), .buttons = {bPrint, bMessage}});
    }

private:
    Button bPrint{"bPrint", "&Print", [this] { Print(document_, Prints::DeletedCredit); }};
};

// Lists its own columns, with prices and nett amounts both with and without tax, so the plain
// captions set by DeletedViewer do not apply here.
class DeletedEstimates : public DeletedViewer {
public:
    DeletedEstimates(Office& office, const Wanted& wanted)
        : DeletedViewer(office,
                        {.window = Windows::DeletedEstimates.name,
                         .caption = "Deleted Customer Estimates",
                         .kind = TranKind::DeletedEstimate,
                         .noun = "estimate",
                         .messageCaption = "Estimate Message",
                         .columns = {Product, Shade, WhLocation, DefUnit, Description, Price, PriceInc, Unit, Qty,
                                     Taken, Location, Tax, Nett, NettInc},
                         .productDisplay = kShowStockId},
                        wanted) {
        // Runs whenever the window is about to be shown, ahead of the user choosing an estimate.
        BeforeShow += [this] { DeleteOrphans(company_, TranKind::DeletedEstimate); };
        // The grid has two location columns, so the second gets a shorter caption to tell them
        // apart.
        gOrder[WhLocation].SetCaption("Location");
        gOrder[Location].SetCaption("Loc.");
        bImages.setEnabled(office.Has(Windows::DocumentImages.name));
        OfferItemUsage();
        Arrange({.header = Header({"Estimate"}), .buttons = {bRestore, bImages, bMessage}});
    }

private:
    Button bImages{"bImages", "Images", [this] { ShowImages(document_); }};
    // The empty last argument means that nothing but the kind is changed. The question's %1 is
    // replaced by the number in Restore.
    Button bRestore{"bRestore", "&Restore", [this] {
                        Restore(TranKind::Estimate, "An estimate must first be chosen to restore.",
                                "Are you sure you want to restore deleted estimate # %1 ?", {});
                    }};
};

// Like the estimates, these go back to their live kind under the same number shown in the
// question, but a date is set as well.
class DeletedPortalOrders : public DeletedViewer {
public:
    DeletedPortalOrders(Office& office, const Wanted& wanted)
        : DeletedViewer(office,
                        {.window = Windows::DeletedPortalOrders.name,
                         .caption = "Deleted Web Portal Orders",
                         .kind = TranKind::DeletedPortalOrder,
                         .noun = "web portal order",
                         .messageCaption = "Order Message",
                         .columns = kPlainColumns,
                         .productDisplay = kShowStockId},
                        wanted) {
        OfferImages();
        Arrange({.header = Header({"Order"}), .buttons = {bRestore, bMessage, bFunctions}});
    }

private:
    // Sets FinalisedDate to the day of the restore. Today() is called when the button is pressed,
    // so a window left open overnight still gives the right day.
    Button bRestore{"bRestore", "&Restore", [this] {
                        Restore(TranKind::PortalOrder, "A deleted web portal order must first be chosen to restore.",
                                "Are you sure you want to restore the deleted web portal order # %1 ?",
                                {{Tran.FinalisedDate, Today()}});
                    }};
};

}  // namespace

// Each key here is the one whose name the class puts in its policy, so the two have to be changed
// together.
void RegisterDeletedViewers(WindowRegistry& registry) {
    registry.Add<DeletedOrders>(Windows::DeletedOrders);
    registry.Add<DeletedCredits>(Windows::DeletedCredits);
    registry.Add<DeletedEstimates>(Windows::DeletedEstimates);
    registry.Add<DeletedPortalOrders>(Windows::DeletedPortalOrders);
}

}  // namespace kovra
