/*
 * Converts an item's quantities between its default unit and metres, pieces, boxes and pallets,
 * and builds weights, size texts and order totals on top. PConv and MConv are the pieces and the
 * metres in one default unit, so a package is first counted in pieces and then divided by PConv.
 * The functions in the unnamed namespace take a Stock row already found, and the public ones look
 * that row up and pass it on, so a total and a single line follow the same arithmetic. Nothing is
 * kept between calls, and rounding comes at the end of a conversion.
 */
#include "kovra/procs/stock/units.h"

#include "kovra/schema/document_tables.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// The operands are long double so that the only rounding to two places is that of the finished
// quotient. A divisor of 0 stands for a factor that is not filled in and gives 0 instead of a
// division by zero.
double Quotient(long double dividend, long double divisor) {
    return divisor == 0 ? 0 : Round2(dividend / divisor);
}

// With 12 pieces a box and 40 boxes a pallet, a pallet is 480 pieces. A unit other than Pallets is
// counted as a box, so callers check IsPackage first.
struct Packing {
    int piecesPerBox;
    int boxesPerPallet;

    // Of QtyUnit::Boxes or QtyUnit::Pallets.
    int PiecesIn(const QString& unit) const { return piecesPerBox * (unit == QtyUnit::Pallets ? boxesPerPallet : 1); }
};

// The two sizes fall back separately: a shade with 10 pieces a box and 0 boxes a pallet keeps its
// own 10 and takes the pallet size of the item.
Packing PackingOf(Company& company, const Records& item, const ShadeKey& key) {
    const Records shade = company.Find(Shades, key);
    const int pieces = shade.Get(Shades.QtyInBox);
    const int boxes = shade.Get(Shades.BoxesPerPallet);
    return {pieces != 0 ? pieces : item.Get(Stock.QtyInBox), boxes != 0 ? boxes : item.Get(Stock.BoxesPerPallet)};
}

bool IsPackage(const QString& unit) {
    return unit == QtyUnit::Boxes || unit == QtyUnit::Pallets;
}

// PConv applies only where the default unit is not already pieces: 2.5 of a metre item with PConv
// 12 is 30 pieces, while 30 of a piece item stays 30.
int Pieces(const Records& item, double defQty) {
    return fltToInt(item && item.Get(Stock.Unit) != QtyUnit::Pieces ? defQty * item.Get(Stock.PConv) : defQty);
}

double Metres(const Records& item, double defQty) {
    return Round2(item && item.Get(Stock.Unit) != QtyUnit::Metres ? defQty * item.Get(Stock.MConv) : defQty);
}

// Multiplies before it divides: 30 pieces from boxes of 12 that weigh 24 give 30 * 24 / 12 = 60.
// The box size is the item's own, since BoxWeight is the item's too; a shade's size plays no part.
double Weight(const Records& item, int pieces) {
    return Quotient(pieces * item.Get(Stock.BoxWeight), item.Get(Stock.QtyInBox));
}

double LineWeight(Company& company, const Records& line) {
    const Records item = company.Find(Stock, {line.Get(TranDetail.StockId)});
    return Weight(item, Pieces(item, line.Get(TranDetail.DefQty)));
}

// A sum that remembers whether any of its terms was missing.
class Tally {
public:
    // A term of exactly 0 counts as missing, because a factor of 0 yields 0 in the functions
    // above. The mark stays set whatever is added later.
    void Add(double term) {
        sum_ += term;
        incomplete_ |= term == 0;
    }
    QString Figure() const { return fltRoundToStr(sum_, 2); }
    QString Mark() const { return incomplete_ ? "*" : ""; }

private:
    double sum_ = 0;
    bool incomplete_ = false;
};

}  // namespace

QString GetDefaultUnit(Company& company, int stockId) {
    return company.Lookup(Stock.Unit, {stockId});
}

QString ValidUnits(Company& company, int stockId) {
    if (stockId == kTextItem)
        return "PM";
    const Records item = company.Find(Stock, {stockId});
    QString units;
    if (item.Get(Stock.MConv) != 0)
        units += QtyUnit::Metres;
    if (item.Get(Stock.PConv) != 0)
        units += QtyUnit::Pieces;
    if (item.Get(Stock.QtyInBox) != 0)
        units += QtyUnit::Boxes;
    // A pallet is worked out as pieces a box times boxes a pallet, so both must be there. Only the
    // item's own sizes are tested, not those of a shade.
    if (item.Get(Stock.QtyInBox) != 0 && item.Get(Stock.BoxesPerPallet) != 0)
        units += QtyUnit::Pallets;
    return units;
}

QString UnitDescription(const QString& unit) {
    static constexpr std::pair<const char*, const char*> kWords[] = {
        {QtyUnit::Pieces, "pce"}, {QtyUnit::Metres, "m²"}, {QtyUnit::Boxes, "box"}, {QtyUnit::Pallets, "pallet"}};
    for (const auto& [letter, word] : kWords) {
        // Only the argument is put in upper case, so the letters in kWords must be capitals to
        // match.
        if (unit.toUpper() == letter)
            return word;
    }
    return {};
}

double DefaultQty(Company& company, const ShadeKey& shade, const QString& unit, double qty) {
    const Records item = company.Find(Stock, {shade.stockId});
    if (item && unit == QtyUnit::Metres)
        return Quotient(qty, item.Get(Stock.MConv));
    if (item && unit == QtyUnit::Pieces)
        return Quotient(qty, item.Get(Stock.PConv));
    // For PConv 12, 5 boxes of 24 pieces are 120 pieces, which is 10 in the default unit.
    if (item && IsPackage(unit))
        return Quotient(qty * PackingOf(company, item, shade).PiecesIn(unit), item.Get(Stock.PConv));
    return Round2(qty);
}

double ConvertDefaultQty(Company& company, const ShadeKey& shade, const QString& unit, double defQty) {
    const Records item = company.Find(Stock, {shade.stockId});
    const QString defaultUnit = item.Get(Stock.Unit);
    // Factors are applied only for items kept in metres or pieces; with another default unit the
    // quantity comes back merely rounded, whichever unit was asked for.
    if (!IsOneOf(defaultUnit, {QtyUnit::Metres, QtyUnit::Pieces}))
        return Round2(defQty);

    // Left unrounded, as it may still be divided by a package: 5 at PConv 12 is 60 pieces, or 2.5
    // boxes of 24.
    const double pieces = defaultUnit == QtyUnit::Pieces ? defQty : defQty * item.Get(Stock.PConv);
    if (unit == QtyUnit::Pieces)
        return Round2(pieces);
    if (unit == QtyUnit::Metres)
        return Metres(item, defQty);
    if (IsPackage(unit))
        return Quotient(pieces, PackingOf(company, item, shade).PiecesIn(unit));
    return Round2(defQty);
}

int GetQtyInBox(Company& company, const ShadeKey& shade) {
    return PackingOf(company, company.Find(Stock, {shade.stockId}), shade).piecesPerBox;
}

int PieceQty(Company& company, int stockId, double defQty) {
    return Pieces(company.Find(Stock, {stockId}), defQty);
}

double MetresQty(Company& company, int stockId, double defQty) {
    return Metres(company.Find(Stock, {stockId}), defQty);
}

double PieceWeight(Company& company, int stockId, int pieces) {
    return Weight(company.Find(Stock, {stockId}), pieces);
}

QString ProductSize(const QString& measureUnit, double measure1, double measure2, double measure3) {
    if (measureUnit == "Area") {
        const QString face = FloatToStr(measure1) + " x " + FloatToStr(measure2);
        return measure3 == 0 ? face : face + " x " + FloatToStr(measure3);
    }
    static constexpr std::pair<const char*, int> kDecimals[] = {
        {"Length - mm", 0}, {"Length - cm", 2}, {"Length - m", 2}, {"Weight - g", 0},
        {"Weight - kg", 2}, {"Volume - ml", 0}, {"Volume - L", 2}};
    for (const auto& [measure, decimals] : kDecimals) {
        // The last word of the measure is the unit shown: 20 with "Weight - kg" gives "20.00 kg".
        // The second and third measures are not used here.
        if (measureUnit == measure)
            return fltRoundToStr(measure1, decimals) + ' ' + measureUnit.section(' ', -1);
    }
    return {};
}

QString ProductSize(const Dataset& item) {
    return ProductSize(item.Get(Stock.MeasureUnit), item.Get(Stock.Measure1), item.Get(Stock.Measure2),
                       item.Get(Stock.Measure3));
}

QString ProductSizeFromStock(Company& company, int stockId) {
    const Records item = company.Find(Stock, {stockId});
    return item ? ProductSize(item) : QString();
}

double MetresPerBox(const Dataset& item) {
    const double pieces = item.Get(Stock.PConv);
    // Metres per piece times pieces per box: 12 in a box, MConv 1 and PConv 8 give 1.5. It is kept
    // to four places, finer than the quantities.
    return pieces == 0 ? 0 : fltRound(item.Get(Stock.QtyInBox) * item.Get(Stock.MConv) / pieces, 4);
}

OrderTotals GetOrderTotals(Company& company, const TranKey& document) {
    std::vector<ItemQty> lines;
    for (const Records& line : company.Range(TranDetail, document))
        lines.push_back({line.Get(TranDetail.StockId), line.Get(TranDetail.DefQty)});
    return GetOrderTotals(company, lines);
}

OrderTotals GetOrderTotals(Company& company, const std::vector<ItemQty>& lines) {
    Tally pieces;
    Tally metres;
    Tally weight;
    for (const auto& [stockId, qty] : lines) {
        const Records item = company.Find(Stock, {stockId});
        // The whole pieces are worked out once and used for the weight too, so both totals rest on
        // the same count.
        const int count = Pieces(item, qty);
        pieces.Add(count);
        metres.Add(Metres(item, qty));
        weight.Add(Weight(item, count));
    }
    return {pieces.Mark() + pieces.Figure(), metres.Mark() + metres.Figure(), weight.Mark() + weight.Figure()};
}

double GetLineWeight(Company& company, const TranKey& document, int lineNo) {
    return LineWeight(company, company.Find(TranDetail, {document.no, document.type, lineNo}));
}

QString TransactionWeight(Company& company, int tranNo) {
    for (const char* kind : {TranKind::Order, TranKind::Invoice}) {
        if (!company.Exists(Tran, {tranNo, kind}))
            continue;
        Tally weight;
        for (const Records& line : company.Range(TranDetail, {tranNo, kind})) {
            // A text line without a positive quantity is passed over, since its weight of 0 would
            // otherwise set the mark for the whole document.
            if (line.Get(TranDetail.StockId) != kTextItem || line.Get(TranDetail.DefQty) > 0)
                weight.Add(LineWeight(company, line));
        }
        // The mark follows the figure here, whereas GetOrderTotals puts it in front; code that
        // reads either text must allow for that.
        return weight.Figure() + weight.Mark();
    }
    return {};
}

}  // namespace kovra
