#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/document_editor.h"
#include "kovra/common/kovra_window.h"
#include "kovra/posting/finalising/stock_transfers.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/stock/transfers/transfers.h"

namespace kovra {
namespace {

const HeaderLayout& LinesHeader() {
    static const HeaderLayout kHeader{
        {{"Transfer No", {&Tran.TranNo}}, {"Transfer Date", {&Tran.TranDate}}, {"Required Date", {&Tran.RequiredDate}}},
        {{"Sales Person", {&Tran.StaffId}}, {"Branch", {&Tran.BranchId}}},
        {{"Delivery Address", {&Tran.DeliveryAddress}}, {"Extra Info", {&Tran.ExtraInfo}}},
    };
    return kHeader;
}

const HeaderLayout& WholeLocationHeader() {
    static const HeaderLayout kHeader{
        {{"Transfer No", {&Tran.TranNo}}, {"From Location", {&Tran.DebCredId}}, {"To Location", {&Tran.ClientId}}},
        {{"Transfer Date", {&Tran.TranDate}},
         {"Required Date", {&Tran.RequiredDate}},
         {"Sales Person", {&Tran.StaffId}},
         {"Branch", {&Tran.BranchId}}},
        {{"Delivery Address", {&Tran.DeliveryAddress}}, {"Extra Info", {&Tran.ExtraInfo}}},
    };
    return kHeader;
}

// Where stock is moved between warehouse locations: line by line, or all that one location holds to another.
class TransferEditor : public DocumentEditor {
public:
    TransferEditor(Office& office, const std::optional<TranKey>& wanted, bool complete)
        : DocumentEditor(office, PolicyOf(complete), wanted), complete_(complete) {
        gOrder.With(LineColumn::WhLocation, [this](GridColumn& column) {
            column.SetCaption(complete_ ? "Location" : "From Location").SetAllowed(true);
        });
        bPrint.Clicked += [this] { PrintShown(); };
        pTotals.hide();  // a transfer has no prices
        if (complete)
            SetUpComplete();
        else
            SetUpMultiple();
    }

private:
    DocumentPolicy PolicyOf(bool complete) {
        if (complete)
            return CompleteTransferPolicy();
        return MultipleTransferPolicy([this] { return static_cast<NewLineUnit>(std::max(0, eDefUnit.Index())); },
                                      [this] { return eWHLocation.GetValue().AsInteger(); });
    }

    void SetUpMultiple() {
        eDefUnit.SetIndex(0);
        eWHLocation.SetSearch([this]() -> std::optional<Value> {
            if (const std::optional<int> found = office_.Ask(Windows::WarehouseLocationSearch))
                return Value(*found);
            return std::nullopt;
        });
        eWHLocation.OnKey(Qt::Key_Delete, [this] { eWHLocation.SetValue(Value()); });
        Remember(eDefUnit);
        Arrange({.header = Header(LinesHeader()),
                 .buttons = {bFinalise, bPrint, bMessage},
                 .panel = Group{"New Lines", Form{
                                                 {"Default From Location", eWHLocation},
                                                 {"Unit", eDefUnit},
                                             }}});
    }

    void SetUpComplete() {
        gOrder.SetEditable(false);
        lines_.AllowNewLines(false);
        sbUp.hide();
        sbDown.hide();
        for (Editor* box :
             std::initializer_list<Editor*>{&eFromLocation, &eToLocation, &boxes_.eStaff, &boxes_.eBranch})
            box->Exit += [this] { ConfirmLocations(); };
        Arrange({.header = Header(WholeLocationHeader()), .buttons = {bFinalise, bPrint, bMessage}});
    }

    QWidget* Place(const AnyColumn& column) override {
        if (&column == &Tran.DebCredId)
            return &eFromLocation;
        if (&column == &Tran.ClientId)
            return &eToLocation;
        return DocumentEditor::Place(column);
    }

    Control& StartingPoint() override {
        if (complete_)
            return eFromLocation;
        return boxes_.eTranDate;
    }

    // Of a complete transfer, each time a box of the header is left: the lines become what the From location holds.
    void ConfirmLocations() {
        if (!tTran.Editing())
            return;
        const int from = tTran.Get(Tran.DebCredId);
        const int to = tTran.Get(Tran.ClientId);
        for (const auto& [location, box] : {std::pair{from, &eFromLocation}, std::pair{to, &eToLocation}}) {
            if (location != 0 && !CheckLocationOK(company_, location)) {
                box->Focus();
                ErrorInfo(QString("The location %1 does not exist. Please choose a valid location.").arg(location));
                return;
            }
        }
        if (from != 0 && from == to) {
            eToLocation.Focus();
            ErrorInfo("The two locations must be different. Please choose another to location.");
            return;
        }
        if (from == 0 || to == 0 || tTran.Get(Tran.BranchId) == 0)
            return;
        document_.SaveHeader();
        FillCompleteTransfer(company_, document_.Key(), from, to);
        document_.Refresh();
    }

    void PrintShown() {
        if (complete_) {
            RequireField(tTran[Tran.DebCredId], "A 'From' location must be entered.");
            RequireField(tTran[Tran.ClientId], "A 'To' location must be entered.");
        }
        if (!document_.IsStored() && !tTran.Modified())
            Stop(document_.ANoun() + " must first be chosen to print.");
        PrintTransfer(company_, SavedKey(document_));
        document_.Refresh();
    }

    const bool complete_;
    Button bPrint{"bPrint", "&Print"};
    ListLookup eWHLocation{"eWHLocation", office_, Lists::WarehouseLocations};
    ComboBox eDefUnit{"eDefUnit", {{"Stock Default Unit"}, {"Pieces"}, {"Boxes (Where Available)"}}};
    ListLookup eFromLocation{"eFromLocation", office_, Lists::WarehouseLocations, tTran[Tran.DebCredId]};
    ListLookup eToLocation{"eToLocation", office_, Lists::WarehouseLocations, tTran[Tran.ClientId]};
};

}  // namespace

void RegisterTransferEditors(WindowRegistry& registry) {
    registry.Add(Windows::MultipleTransfer, [](Office& office, const std::optional<TranKey>& wanted) {
        return std::make_unique<TransferEditor>(office, wanted, false);
    });
    registry.Add(Windows::CompleteTransfer, [](Office& office, const std::optional<TranKey>& wanted) {
        return std::make_unique<TransferEditor>(office, wanted, true);
    });
}

}  // namespace kovra
