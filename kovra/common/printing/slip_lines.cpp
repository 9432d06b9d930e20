/*
 * Turns the stored lines of a document into the rows of a warehouse slip, held in a memory
 * dataset. FillMemTable first lays out the columns, then attaches calculated fields for pieces,
 * boxes and stock, and finally walks the lines, adding each to a matching row or appending a new
 * one. Whether lines merge is decided once for the whole document, from the slip kind, the
 * company's settings and, for picking, whether goods were already taken.
 */
#include "kovra/common/printing/slip_lines.h"

#include "kovra/procs/derived_fields.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/procs/stock/units.h"
#include "kovra/schema/tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

namespace Slip {
constexpr Column<QString> BoxPieces{"BoxPieces"};
constexpr Column<QString> BoxPiece{"BoxPiece"};  // its name on the installation slip
constexpr Column<int> PieceQty{"PieceQty"};
constexpr Column<double> StockAvailable{"StockAvailable"};
}  // namespace Slip

// Full boxes, then loose pieces: 27 pieces at 10 to a box give "2, 7". An item with no box size
// gives an empty text, which also avoids dividing by zero.
QString CalcBoxPieces(Company& company, const ShadeKey& shade, int pieces) {
    const int perBox = GetQtyInBox(company, shade);
    return perBox == 0 ? QString() : QString("%1, %2").arg(pieces / perBox).arg(pieces % perBox);
}

// A single line with goods taken stops merging for the whole document, whatever the setting says.
bool CheckAmalPS(Company& company, const TranKey& document) {
    for (const Records& line : company.Range(TranDetail, document)) {
        if (line.Get(TranDetail.Taken))
            return false;
    }
    return company.Setting(System.cbAmalPickSlip);
}

bool Merges(Company& company, const TranKey& document, SlipKind kind) {
    switch (kind) {
        case SlipKind::Picking: return CheckAmalPS(company, document);
        case SlipKind::Transfer:
        case SlipKind::MultipleTransfer: return company.Setting(System.cbAmalTransfers);
        default: return false;
    }
}

// Where the goods of a line go, besides its shade: to another shade, or to another location.
bool SameDestination(SlipKind kind, const Dataset& row, const Records& line) {
    if (kind == SlipKind::Transfer)
        return row.Get(TranDetail.ToShade) == line.Get(TranDetail.ToShade);
    if (kind == SlipKind::MultipleTransfer)
        return row.Get(TranDetail.WHLocationIdTo) == line.Get(TranDetail.WHLocationIdTo);
    return true;
}

// The row that `line` is to be added to.
bool GoToSameGoods(MemoryDataset& rows, const Records& line, SlipKind kind) {
    // Text lines share one stock id, so merging them would lose the wording of all but the first.
    const ShadeKey shade = ShadeKeyOf(line);
    if (shade.stockId == kTextItem)
        return false;
    // On success the dataset is left standing on the matching row, which FillMemTable then edits;
    // the search must not move on after a match.
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (ShadeKeyOf(rows) == shade && rows.Get(TranDetail.Unit) == line.Get(TranDetail.Unit) &&
            SameDestination(kind, rows, line))
            return true;
    }
    return false;
}

void AddSlipFields(Company& company, SlipKind kind, Dataset& rows) {
    const auto item = [&rows] { return rows.Get(TranDetail.StockId); };
    // These fields are worked out after this function has returned, so the local helpers are
    // captured by copy. The company and the rows are held by reference and must outlive the
    // fields.
    const auto pieces = [&, item] { return PieceQty(company, item(), rows.Get(TranDetail.Qty)); };
    AddDetailFields(company, rows);
    rows.AddCalculated(Slip::PieceQty, pieces);
    rows.AddCalculated(kind == SlipKind::Installation ? Slip::BoxPiece : Slip::BoxPieces,
                       [&, pieces] { return CalcBoxPieces(company, ShadeKeyOf(rows), pieces()); });
    // Stock figures and the stock group are needed by picking slips alone; the other kinds are
    // spared the lookups.
    if (kind != SlipKind::Picking)
        return;
    AddLookupField(company, rows, Stock.QtyInBox, TranDetail.StockId, Stock.QtyInBox);
    rows.AddCalculated(Slip::StockAvailable, [&] { return GetShadeQty(company, ShadeKeyOf(rows)); });
    rows.AddCalculated(Derived::StockGroup,
                       [&, item] { return GetCodeDescription(company, company.Lookup(Stock.StockCodeId, {item()})); });
}

}  // namespace

void FillMemTable(Company& company, const TranKey& document, SlipKind kind, MemoryDataset& rows) {
    const auto& in = TranDetail;
    const std::initializer_list<AnyColumn> copied{in.StockId,      in.ManCodeId,      in.Shade,     in.Description,
                                                  in.Unit,         in.Taken,          in.LocCodeId, in.WarehouseId,
                                                  in.WHLocationId, in.WHLocationIdTo, in.ToShade};
    // A slip shows no prices: those columns stay empty.
    std::vector<AnyColumn> columns{in.LineNo,    in.Qty,     in.QtySupp,  in.Price, in.PriceInc,
                                   in.LinePrice, in.LineTax, in.Discount, in.DefQty};
    columns.insert(columns.end(), copied);
    FieldDefs fields;
    for (const AnyColumn& column : columns)
        fields.push_back({.name = column.Name(), .type = column.Type()});
    rows.SetColumns(fields);
    // The calculated fields read the columns just set, so they are attached after SetColumns.
    AddSlipFields(company, kind, rows);

    const bool merges = Merges(company, document, kind);
    // An installation slip keeps the document's own line numbers and its supplied quantity
    // unconverted; the ordered quantity is converted like that of other slips.
    const bool asEntered = kind == SlipKind::Installation;
    for (const Records& line : company.Range(TranDetail, document)) {
        const auto converted = [&](const Column<double>& qty) {
            return DefaultQty(company, ShadeKeyOf(line), line.Get(in.Unit), line.Get(qty));
        };
        // GoToSameGoods moves the cursor, so it is asked only when merging is on, and Edit must
        // follow it directly.
        if (merges && GoToSameGoods(rows, line, kind)) {
            rows.Edit();
        } else {
            const int lineNo = asEntered ? line.Get(in.LineNo) : rows.RecordCount() + 1;
            rows.Append();
            Apply(CopyOf(line, copied) + Changes{{in.LineNo, lineNo}}, rows);
        }
        const double supplied = asEntered ? line.Get(in.QtySupp) : converted(in.QtySupp);
        // One statement serves both cases: a merged row holding 12.5 that receives 7.25 ends at
        // 19.75, while a new row starts from its empty quantity. Rounding at each step keeps
        // binary remainders from building up.
        rows.Set(in.Qty, Round2(rows.Get(in.Qty) + converted(in.Qty)));
        rows.Set(in.QtySupp, Round2(rows.Get(in.QtySupp) + supplied));
        rows.Post();
    }
    // Leaves the reader at the top, since the loop ends on whichever row was posted last.
    rows.First();
}

}  // namespace kovra
