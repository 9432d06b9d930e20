#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/document_window.h"
#include "kovra/procs/lookups.h"
#include "kovra/stock/transfers/transfers.h"
#include "platform/forms/editors/label.h"

namespace kovra {
namespace {

QString TransferType(const QString& kind) {
    if (kind == TranKind::FinalStockTransfer)
        return "Single Location, Multiple Items";
    if (kind == TranKind::FinalMultipleTransfer)
        return "Multiple Locations, Multiple Items";
    if (kind == TranKind::FinalCompleteTransfer)
        return "Complete Location Transfer";
    return "Transfer Type Unknown (" + kind + ")";
}

DocumentPolicy EnquiryPolicy() {
    using enum LineColumn;
    return {
        .window = Windows::TransferEnquiry.name,
        .caption = "Stock Transfers Enquiry",
        .kind = TranKind::FinalMultipleTransfer,
        .alsoShown = {TranKind::FinalStockTransfer, TranKind::FinalCompleteTransfer},
        .messageCaption = "Stock Transfer Message",
        .searchType = "STR",
        .columns = {Product, Shade, Description, WhLocation, WhLocationTo, DefUnit, Unit, Qty},
        .productDisplay = kShowStockId,
    };
}

const HeaderLayout& EnquiryHeader() {
    static const HeaderLayout kHeader{
        {{"Transfer No", {&Tran.TranNo}}, {"Transfer Type", {&Tran.TranType}}, {"Transfer Date", {&Tran.TranDate}}},
        {{"From Location", {&Tran.DebCredId}}, {"To Location", {&Tran.ClientId}}},
        {{"Sales Person", {&Tran.StaffId}}, {"Branch", {&Tran.BranchId}}},
        {{"Delivery Address", {&Tran.DeliveryAddress}}, {"Extra Info", {&Tran.ExtraInfo}}},
    };
    return kHeader;
}

// Every finalised transfer, of whichever kind. A multiple transfer has its locations on its lines, not its header.
class TransferEnquiry : public DocumentWindow {
public:
    TransferEnquiry(Office& office, const std::optional<TranKey>& wanted)
        : DocumentWindow(office, EnquiryPolicy(), wanted) {
        memosReadOnly_ = true;
        pTotals.hide();
        gOrder[LineColumn::WhLocation].SetCaption("From Location").SetAllowed(true);
        document_.Changed += [this] { ShowHeader(); };
        Arrange({.header = Header(EnquiryHeader()), .buttons = {bPrint, bMessage}});
    }

private:
    void OpenWithoutDocument() override { tTran.First(); }

    QWidget* Place(const AnyColumn& column) override {
        if (&column == &Tran.TranType)
            return &lType;
        if (&column == &Tran.DebCredId)
            return &lFrom;
        if (&column == &Tran.ClientId)
            return &lTo;
        return DocumentWindow::Place(column);
    }

    void ShowHeader() {
        const bool any = !tTran.IsEmpty();
        const QString kind = tTran.Get(Tran.TranType);
        lType.SetText(any ? TransferType(kind) : QString());
        const bool ownLocations = kind == TranKind::FinalMultipleTransfer;
        for (auto [label, column] : {std::pair{&lFrom, &Tran.DebCredId}, std::pair{&lTo, &Tran.ClientId}}) {
            label->SetText(any && !ownLocations ? GetCodeDescription(company_, tTran.Get(*column)) : QString());
            label->setEnabled(!ownLocations);
        }
    }

    Label lType{"lTransferType"};
    Label lFrom{"lFromLocation"};
    Label lTo{"lToLocation"};
    Button bPrint{"bPrint", "&Print", [this] { PrintTransfer(company_, Chosen().Key()); }};
};

}  // namespace

void RegisterTransferEnquiry(WindowRegistry& registry) {
    registry.Add<TransferEnquiry>(Windows::TransferEnquiry);
}

}  // namespace kovra
