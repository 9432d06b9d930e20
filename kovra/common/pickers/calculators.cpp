/*
 * Asks for a price or a quantity in a modal window, where the user types a number or takes one of
 * the offers listed below it. The base keeps the offers and the chosen one; the derived
 * constructors add them, give them their values and then call Arrange, which sizes the list by
 * what it finds there. In the price window a chosen offer is copied into the box. In the quantity
 * window the box stays the area that the offers are worked out from.
 */
#include <QHeaderView>
#include <QKeySequence>
#include <QTreeWidget>

#include "kovra/common/kovra_window.h"
#include "kovra/common/pickers/line_pickers.h"
#include "kovra/procs/documents/prices.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/stock/item_prices.h"
#include "kovra/procs/stock/units.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// A box to type a number into, over offers that can be taken in its place, each by a function key.
class Calculator : public KovraWindow {
public:
    // The offer that is chosen, else what was typed.
    double Result() const { return chosen_ < 0 ? eAmount.AsFloat() : values_[chosen_]; }

protected:
    Calculator(Office& office, const QString& name, const QString& caption, const QString& boxName)
        : KovraWindow(office, name, caption), eAmount(boxName, kTwoDecimals) {
        eAmount.SetNeverEmpty();
        lbMain.setObjectName("lbMain");
        lbMain.setHeaderHidden(true);
        lbMain.setRootIsDecorated(false);
        // Keeps the keyboard in the box when the list is clicked.
        lbMain.setFocusPolicy(Qt::NoFocus);
        // A click chooses the row and leaves the window open; unlike the function key, it neither
        // withdraws a chosen offer nor closes automatically.
        connect(&lbMain, &QTreeWidget::clicked, this, [this](QModelIndex at) { Guard([&] { Choose(at.row()); }); });
        connect(&lbMain, &QTreeWidget::doubleClicked, this, Guarded([this] { Accept(); }));
        Remember(cbAutoClose);
    }

    // Offers are numbered from 0 as they are added.
    int AddOffer(const QString& label, Qt::Key key) {
        // The count before the row is added is the new offer's number, and so its place in keys_
        // and values_ too. The three must grow together.
        const int offer = lbMain.topLevelItemCount();
        new QTreeWidgetItem(&lbMain, {label});
        keys_ << QKeySequence(key).toString();
        values_.push_back(0);
        OnKey(key, [this, offer] { PressKeyOf(offer); });
        return offer;
    }

    void SetOffer(int offer, double value, const QStringList& figures) {
        values_[offer] = value;
        const QStringList cells = figures + QStringList{keys_[offer]};
        // One more for the label in column 0. A price has one figure, so 3 columns with its key; a
        // quantity has two, so 4.
        lbMain.setColumnCount(static_cast<int>(cells.size()) + 1);
        for (int i = 0; i < cells.size(); ++i) {
            lbMain.topLevelItem(offer)->setText(i + 1, cells[i]);
            lbMain.topLevelItem(offer)->setTextAlignment(i + 1, Qt::AlignRight | Qt::AlignVCenter);
        }
    }

    // -1 for none.
    virtual void Choose(int offer) {
        chosen_ = offer;
        // For -1 there is no such item, and the null leaves no row current.
        lbMain.setCurrentItem(lbMain.topLevelItem(offer));
    }

    // Call it after the offers have been added and set, as the widths and the height depend on the
    // columns and rows present.
    void Arrange(const QString& boxLabel, const QString& note = {}) {
        lbMain.header()->setStretchLastSection(false);
        lbMain.header()->setDefaultSectionSize(fontMetrics().horizontalAdvance('0') * 12);
        lbMain.header()->setSectionResizeMode(0, QHeaderView::Stretch);
        // The last column holds only the name of the key, so it gets half the usual width.
        lbMain.header()->resizeSection(lbMain.columnCount() - 1, fontMetrics().horizontalAdvance('0') * 6);
        lbMain.setFixedHeight(lbMain.sizeHintForRow(0) * lbMain.topLevelItemCount() + 2 * lbMain.frameWidth());
        Stack all{Across{boxLabel, eAmount}, lbMain};
        if (!note.isEmpty())
            all.Add(Notice(note));
        all.Add(Buttons{cbAutoClose, Stretch, OkButton(), CancelButton()});
        all.AttachTo(this);
        SetPreferredSize(400, 0);
    }

    NumberEdit eAmount;

private:
    static QWidget* Notice(const QString& text) {
        auto* notice = new Label("pInfo", text);
        notice->setFrameShape(QFrame::Box);
        notice->setMargin(6);
        notice->setBackgroundRole(QPalette::ToolTipBase);
        notice->setForegroundRole(QPalette::ToolTipText);
        notice->setAutoFillBackground(true);
        return notice;
    }

    void PressKeyOf(int offer) {
        // The key of the offer already chosen withdraws it, and what was typed counts again.
        Choose(offer == chosen_ ? -1 : offer);
        // With 0 in the box the window stays open: no quantity has been typed yet, or the chosen
        // price is 0.
        if (chosen_ >= 0 && cbAutoClose.Checked() && eAmount.AsFloat() != 0)
            Accept();
    }

    QTreeWidget lbMain;
    CheckBox cbAutoClose{"cbAutoClose", "Auto Close Calculator", true};
    QStringList keys_;
    std::vector<double> values_;
    int chosen_ = -1;
};

// Each price keeps its key, whichever of the others are on offer.
class PriceCalculator : public Calculator {
public:
    PriceCalculator(Office& office, int debtorId, int stockId)
        : Calculator(office, "fAutoPrice", "Price Calculator", "ePrice") {
        const bool withTax = IncludeGST(company_);
        const CustomerPrice own = GetDebtorsStockPrice(company_, debtorId, stockId);
        const auto priceOf = [&](const PricePair& pair) { return company_.Lookup(pair.Side(withTax), {stockId}); };

        Offer("Customer's Price", Qt::Key_F2, withTax ? own.priceInc : own.price);
        // Without the right there is neither a row nor an F3, and the retail price stays on F4.
        if (May(Rights.SeeWholesalePrice))
            Offer("Wholesale Price", Qt::Key_F3, priceOf(kWholesalePrice));
        Offer("Retail Price", Qt::Key_F4, priceOf(kRetailPrice));
        // Level 0 is user price 1 on F5, level 1 is price 2 on F6, and so on. A price without a
        // label is passed over and its key does nothing.
        for (int level = 0; level < std::ssize(kUserPrices); ++level) {
            if (PriceLabelSet(company_, level + 1))
                Offer(PriceLabel(company_, level + 1), Qt::Key(Qt::Key_F5 + level), priceOf(kUserPrices[level]));
        }

        // Calls the base's Choose on purpose: the override would put 0 in the box over what is
        // being typed.
        eAmount.Typing += [this] { Calculator::Choose(-1); };
        BeforeAccept += [this] {
            if (Result() == 0)
                throw Abort();
        };
        Arrange("Price");
    }

private:
    void Offer(const QString& label, Qt::Key key, double price) {
        SetOffer(AddOffer(label, key), Round2(price), {FormatMoney(price)});
    }

    void Choose(int offer) override {
        Calculator::Choose(offer);
        // Comes after the base call, because Result() reads the offer that call has just chosen.
        // The text is then selected, so the next digit typed replaces it.
        eAmount.SetValue(offer < 0 ? 0 : Result());
        eAmount.selectAll();
    }
};

class QuantityCalculator : public Calculator {
public:
    QuantityCalculator(Office& office, const ShadeKey& shade)
        : Calculator(office, "fAutoQty", "Quantity Calculator", "eQty"),
          piecesPerMetre_(company_.Lookup(Stock.PConv, {shade.stockId})),
          piecesPerBox_(GetQtyInBox(company_, shade)) {
        // Calculate fills the offers by number, so this order matters: 0 and 1 are boxes up and
        // down, 2 and 3 pieces up and down.
        AddOffer("Boxes Rounded Up", Qt::Key_F5);
        AddOffer("Boxes Rounded Down", Qt::Key_F6);
        AddOffer("Pieces Rounded Up", Qt::Key_F7);
        AddOffer("Pieces Rounded Down", Qt::Key_F8);
        // A chosen offer stays chosen while its value follows the typing. Text that is no number
        // counts as 0.
        eAmount.Typing += [this] { Calculate(ParseAmount(eAmount.Text()).value_or(0)); };
        // Gives the list its figures and columns before Arrange measures them.
        Calculate(0);

        const bool fullBoxes = company_.Lookup(Stock.cbFullBoxOnly, {shade.stockId});
        Arrange("Quantity (m²)",
                fullBoxes ? "This product is sold by the full box only.\nPlease choose \"Boxes Rounded Up\"." : "");
        // Offer 0 is "Boxes Rounded Up", chosen in advance for a product sold by the full box.
        Choose(fullBoxes ? 0 : -1);
    }

private:
    // With 25 pieces to the m² and 10 to the box, 3.3 m² is 82.5 pieces or 8.25 boxes. The offers
    // are then 9 boxes (3.6 m²), 8 boxes (3.2 m²), 83 pieces (3.32 m²) and 82 pieces (3.28 m²).
    void Calculate(double metres) {
        // Rounded before it is compared with a whole number, or a tiny binary remainder could add
        // a piece or a box.
        const double pieces = Round2(metres * piecesPerMetre_);
        OfferBothWays(0, piecesPerBox_ == 0 ? 0 : Round2(pieces / piecesPerBox_), piecesPerBox_);
        OfferBothWays(2, pieces, 1);
    }

    // `count` rounded up, and in the next offer down.
    void OfferBothWays(int offer, double count, double piecesEach) {
        const int whole = fltWholeNumber(count);
        // A count that is already whole gives the same figure both ways.
        for (const int rounded : {count == whole ? whole : whole + 1, whole}) {
            // The offer's value is an area again, the unit of the box. Without a conversion it is
            // 0.
            const double metres = piecesPerMetre_ == 0 ? 0 : Round2(rounded * piecesEach / piecesPerMetre_);
            SetOffer(offer++, metres, {QString::number(rounded), '(' + FormatFixed(metres, 2) + " m²)"});
        }
    }

    const double piecesPerMetre_;
    const int piecesPerBox_;
};

// The temporary calculator lives until the caller's return expression is done, so its result can
// still be read after the window has closed.
std::optional<double> Run(Calculator&& calculator) {
    return calculator.ShowModal() ? std::optional(calculator.Result()) : std::nullopt;
}

}  // namespace

std::optional<double> AskPrice(Office& office, int debtorId, int stockId) {
    return Run(PriceCalculator(office, debtorId, stockId));
}

std::optional<double> AskQuantity(Office& office, const ShadeKey& shade) {
    return Run(QuantityCalculator(office, shade));
}

}  // namespace kovra
