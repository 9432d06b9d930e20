#include "engine/base/errors.h"
#include "kovra/common/documents/document.h"
#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/header/header_rules.h"
#include "kovra/common/documents/lines/line_rules.h"
#include "kovra/common/kovra_window.h"
#include "kovra/common/printing/prints.h"
#include "kovra/posting/finalising/stock_transfers.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/procs/stock/units.h"
#include "kovra/stock/transfers/transfers.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

const char kFinaliseQuestion[] = "Finalise this stock transfer ?";

void DefaultBranch(Document& transfer) {
    if (const std::optional<int> branch = GetDefaultBranch(transfer.company))
        transfer.tTran.Set(Tran.BranchId, *branch);
}

Rules TransferHeaderChecks() {
    using namespace HeaderRules;
    return {Require(Tran.TranDate, "A transfer date must be entered."), RequireStaffIfCompulsory, RequireBranch};
}

QString UnitFor(NewLineUnit unit, const Records& item) {
    switch (unit) {
        case NewLineUnit::Pieces: return QtyUnit::Pieces;
        case NewLineUnit::Boxes:
            if (Round2(item.Get(Stock.PConv)) != 0 && item.Get(Stock.QtyInBox) != 0)
                return QtyUnit::Boxes;
            break;
        case NewLineUnit::StockDefault: break;
    }
    return item.Get(Stock.Unit);
}

// The lines of a multiple transfer
// --------------------------------------------------------------------------------------

void RequireUnitOfItem(Document& transfer) {
    if (transfer.OnTextLine())
        return;
    Dataset& line = transfer.tDetail;
    if (GetDefaultUnit(transfer.company, transfer.StockId()) == QtyUnit::Pieces &&
        line.Get(TranDetail.Unit) != QtyUnit::Pieces)
        RefuseField(line[TranDetail.Unit], "This item can only be entered by the piece.");
}

void RequireDestination(Document& transfer) {
    const int to = transfer.tDetail.Get(TranDetail.WHLocationIdTo);
    if (to != 0 && !CheckLocationOK(transfer.company, to))
        RefuseField(transfer.tDetail[Derived::WHLocationTo], "The entered location does not exist.");
}

void QueryLocationQty(Document& transfer) {
    if (transfer.OnTextLine())
        return;
    Dataset& line = transfer.tDetail;
    const ShadeKey shade = transfer.Shade();
    const double wanted = DefaultQty(transfer.company, shade, line.Get(TranDetail.Unit), line.Get(TranDetail.Qty));
    const double held = GetShadeLocationQty(transfer.company, shade, line.Get(TranDetail.WHLocationId));
    if (Round2(wanted) > Round2(held) &&
        !Question("You have entered too much quantity to come out of this location. Continue ?")) {
        line.FieldOf(TranDetail.Qty).FocusControl();
        throw Abort();
    }
}

void RequireAllLocations(Document& transfer) {
    for (const Records& line : transfer.company.Range(TranDetail, transfer.Key())) {
        if (line.Get(TranDetail.StockId) == kTextItem)
            continue;
        const bool noFrom = line.Get(TranDetail.WHLocationId) == 0;
        if (noFrom || line.Get(TranDetail.WHLocationIdTo) == 0) {
            transfer.GoToLine(line.Get(TranDetail.LineNo));
            Stop(transfer.tDetail[noFrom ? Derived::WHLocation : Derived::WHLocationTo],
                 "Please enter all from and to locations before finalising.");
        }
    }
}

// Nothing may hold the header while the transfer is finalised: neither another workstation, which would be editing it,
// nor this window, with a change that has not gone in.
void RequireHeaderFree(Document& transfer) {
    try {
        transfer.company.Find(Tran, transfer.Key()).Lock();
    } catch (const dovudu::EDOVUDUEngineError&) {
        ErrorInfo("These was an error locking the transaction record.");
        throw Abort();
    }
    if (transfer.tTran.Editing()) {
        ErrorInfo("The transaction table state is in edit (T).");
        throw Abort();
    }
}

// The header of a complete transfer
// --------------------------------------------------------------------------------------

void RequireBothLocations(Document& transfer) {
    RequireField(transfer.tTran[Tran.DebCredId], "A 'From' location must be entered.");
    RequireField(transfer.tTran[Tran.ClientId], "A 'To' location must be entered.");
}

void RequireLocationsToFinalise(Document& transfer) {
    if (transfer.AccountId() == 0)
        Stop("A 'From' location must first be chosen to finalise.");
    if (transfer.tTran.Get(Tran.ClientId) == 0)
        Stop("A 'To' location must first be chosen to finalise.");
    RequireField(transfer.tTran[Tran.TranDate], "A transfer date must be chosen to finalise.");
    if (transfer.tTran.Get(Tran.BranchId) < 1)
        RefuseField(transfer.tTran[Tran.BranchId], "A branch must be chosen to finalise.");
}

std::optional<Finalised> FinaliseAndPrint(Company& company, const TranKey& transfer, const PostingDate&) {
    const std::optional<Finalised> made = UnderItsNumber(company, transfer, FinaliseStockTransfer(company, transfer));
    if (made)
        PrintTransfer(company, made->made);
    return made;
}

DocumentPolicy TransferPolicy(const char* window, const QString& caption, const char* kind) {
    return {
        .window = window,
        .caption = caption,
        .kind = kind,
        .messageCaption = "Stock Transfer Message",
        .productDisplay = kShowStockId,
        .header = {.onNew = {HeaderRules::RequiredToday, DefaultBranch},
                   .beforeSave = TransferHeaderChecks(),
                   .onStaff = {HeaderRules::DefaultBranchFrom("S")}},
        .finalise = {.question = kFinaliseQuestion, .post = FinaliseAndPrint},
        .deletion = {.releases = false},
    };
}

}  // namespace

DocumentPolicy MultipleTransferPolicy(std::function<NewLineUnit()> unit, std::function<int()> from) {
    using enum LineColumn;
    using namespace LineRules;
    DocumentPolicy policy =
        TransferPolicy(Windows::MultipleTransfer.name, "Stock Transfers (Multiple Location, Multiple Items)",
                       TranKind::MultipleTransfer);
    policy.columns = {Product, Shade, WhLocation, WhLocationTo, DefUnit, Description, Size, Unit, Qty};
    policy.lines = {
        .onNew = {[from](Document& transfer) {
            if (const int location = from(); location != 0)
                transfer.tDetail.Set(TranDetail.WHLocationId, location);
        }},
        .beforeSave = {RequireProduct, RequireShade("A Shade must be chosen."),
                       RequireExistingShade("This shade does not exist. Please choose an existing shade."),
                       RequireDescription, RequireUnit, RequireQty, RequireUnitOfItem, RequireItemInLocation,
                       RequireDestination, QueryLocationQty},
        .itemValues =
            [unit](Company& company, int stockId, int) {
                const Records item = company.Find(Stock, {stockId});
                const QString shade = GetDefaultShade(company, stockId);
                Changes values{{TranDetail.StockId, stockId},
                               {TranDetail.ManCodeId, item.Get(Stock.ManCodeId)},
                               {TranDetail.Description, item.Get(Stock.Description)},
                               {TranDetail.Shade, shade},
                               {TranDetail.Unit, UnitFor(unit(), item)}};
                if (!shade.isEmpty())
                    values = values + Changes{{TranDetail.WHLocationId, GetDefaultShadeLoc(company, {stockId, shade})}};
                return values;
            },
    };
    policy.finalise.checks = {RequireAllLocations, RequireHeaderFree};
    return policy;
}

DocumentPolicy CompleteTransferPolicy() {
    using enum LineColumn;
    DocumentPolicy policy = TransferPolicy(Windows::CompleteTransfer.name,
                                           "Stock Transfers (Complete Location Transfer)", TranKind::CompleteTransfer);
    policy.columns = {Product, Description, Unit, Qty, WhLocation};
    policy.header.beforeSave.insert(policy.header.beforeSave.begin(), RequireBothLocations);
    policy.lines.itemValues = [](Company&, int, int) { return Changes{}; };
    policy.finalise.beforeSave = {RequireLocationsToFinalise};
    return policy;
}

void PrintTransfer(Company& company, const TranKey& transfer) {
    const bool multiple = FindKind(transfer.type) == &Kinds::MultipleTransfer;
    try {
        PrintDocument(company, multiple ? Prints::MultipleTransfer : Prints::StockTransfer, transfer, 1);
    } catch (const UserError& error) {
        company.Information(error.what());
    }
}

}  // namespace kovra
