/*
 * Maintains the shades of one stock item, with a list of them beside the fields of the chosen one.
 * List and table lead each other: a choice in the list moves tShades through ShowShade, and a move
 * of tShades selects its row in the list through MarkShownShade. The marking_ flag keeps the
 * second from setting off the first. Before a post CheckShade looks at the name; after it the
 * saved shade is settled and the list is filled again.
 */
#include <QScopedValueRollback>

#include "kovra/common/appearance.h"
#include "kovra/common/kovra_window.h"
#include "kovra/procs/stock/items.h"
#include "kovra/procs/stock/units.h"
#include "kovra/stock/item_heading.h"
#include "kovra/stock/stock.h"
#include "platform/forms/window/justified.h"

namespace kovra {
namespace {

// The texts begin with a space because they are joined straight on: QtyUnit::Boxes gives "Quantity
// As Boxes".
QString QuantityCaption(const QString& unit) {
    LookupList captions({{" Meters", QtyUnit::Metres},
                         {" Pieces", QtyUnit::Pieces},
                         {" Boxes", QtyUnit::Boxes},
                         {" Pallets", QtyUnit::Pallets}});
    return "Quantity As" + captions.TextOf(unit);
}

class ShadesDialog : public KovraWindow {
public:
    ShadesDialog(Office& office, int stockId)
        : KovraWindow(office, Windows::ItemShades.name, "Stock Shade Maintenance"), stockId_(stockId) {
        tShades.SetRange({stockId});
        // The range only limits which rows are seen, and the form has no box for the stock id, so
        // a new row gets it here.
        tShades.OnNewRecord += [this] { tShades.Set(Shades.StockId, stockId_); };
        // The shade is part of the key that ShowShade searches by, so its name can be typed for a
        // new row but not altered on a saved one.
        tShades.OnStateChange += [this] { eShade.setEnabled(tShades.Inserting()); };
        tShades.BeforePost += [this] { CheckShade(); };
        // The list is rebuilt after settling, since a post may have added a shade or changed which
        // one is current.
        tShades.AfterPost += [this] {
            SettleSavedShade(company_, ShadeKeyOf(tShades));
            FillList();
        };
        tShades.AfterScroll += [this] { MarkShownShade(); };
        lbShades.Changed += [this] {
            if (!marking_)
                ShowShade(lbShades.CurrentText());
        };
        connect(&lbShades, &ListBox::clicked, this, [this] { eBinLoc1.Focus(); });
        BeforeShow += [this] { Start(); };
        BeforeReject += [this] { tShades.Cancel(); };
        BeforeClose += [this] { tShades.CheckBrowseMode(); };
        bUndo.SetCancels();
        LayOut();
    }

private:
    void LayOut() {
        const auto box = [this](const AnyColumn& column) { return Bound(tShades.FieldOf(column)); };
        const auto quantity = [this](const AnyColumn& column) {
            return Shown(tShades.FieldOf(column).SetDisplayFormat(kTwoDecimals));
        };
        lbShades.setMaximumWidth(fontMetrics().horizontalAdvance('0') * 24);
        Stack{
            ItemHeading(company_, stockId_),
            Across{
                Stack{lbShades, CurrentShadeLegend()},
                Stack{
                    Across{"Shade", eShade.SetUpperCase().SetWidth(14),
                           BoundCheck("Shade Is Current Shade In Use", tShades[Shades.CurrentShade])},
                    Across{
                        Group{"Bin Locations", Form{{"Location 1", eBinLoc1},
                                                    {"Location 2", box(Shades.BinLoc2)},
                                                    {"Location 3", box(Shades.BinLoc3)},
                                                    {"Location 4", box(Shades.BinLoc4)},
                                                    {"Location 5", box(Shades.BinLoc5)},
                                                    {"Location 6", box(Shades.BinLoc6)}}},
                        Stack{
                            Group{"Box Options", Justified{{"Qty in Box", box(Shades.QtyInBox)},
                                                           {"Boxes/Pallet", box(Shades.BoxesPerPallet)},
                                                           {"Box Weight", box(Shades.BoxWeight)},
                                                           {"Container", box(Shades.Container)}}},
                            Group{QuantityCaption(GetDefaultUnit(company_, stockId_)),
                                  Justified{{"Available", quantity(Shades.InStock)},
                                            {"On Hold", quantity(Shades.OnHold)},
                                            {"On Order", quantity(Shades.OnOrder)}}},
                        },
                    },
                },
            },
            Buttons{bSave, bUndo, bFind, Stretch, CloseButton()},
        }
            .AttachTo(this);
    }

    // Opens on a blank new shade unless shades serve as warehouses and the item already has some.
    // With the setting on and three shades it opens on an existing row; with the setting off, or
    // with no shades, it appends.
    void Start() {
        if (!company_.Setting(System.UseShadesAsWarehouse) || tShades.IsEmpty())
            tShades.Append();
        // Set directly as well as in OnStateChange, because no change of state need occur when
        // nothing is appended.
        eShade.setEnabled(tShades.Inserting());
        FillList();
        SetFirstFocus(tShades.Inserting() ? eShade : eBinLoc1);
    }

    void CheckShade() {
        RequireField(tShades[Shades.Shade], "A shade must be entered.");
        if (!tShades.Inserting())
            return;
        // An empty string means no objection. Saved rows skip this test, as their name cannot have
        // been changed here.
        if (const QString objection = ObjectionToNewShade(company_, ShadeKeyOf(tShades)); !objection.isEmpty())
            eShade.Refuse(objection);
    }

    void FillList() {
        // The rollback puts back the former value however the method is left, even by an
        // exception. MarkShownShade at the end nests inside it: its own rollback returns the flag
        // to true, and this one then to false.
        const QScopedValueRollback marking(marking_, true);
        lbShades.Clear();
        // The shades are read separately from tShades, so filling the list leaves the row being
        // shown where it is.
        for (const Records& shade : company_.Range(Shades, {stockId_})) {
            QPixmap mark(QSize(1, 1) * fontMetrics().height());
            // Shades not in use get a transparent square of the same size, which keeps the names
            // in line.
            mark.fill(shade.Get(Shades.CurrentShade) ? cxsCurrentShade.background : Qt::transparent);
            lbShades.Add(shade.Get(Shades.Shade));
            lbShades.item(lbShades.count() - 1)->setIcon(mark);
        }
        MarkShownShade();
    }

    void MarkShownShade() {
        const QScopedValueRollback marking(marking_, true);
        // A new shade is not in the list yet, so the search finds nothing, value(0) gives a null
        // item and no row is selected.
        lbShades.setCurrentItem(lbShades.findItems(tShades.Get(Shades.Shade), Qt::MatchExactly).value(0));
    }

    // Cancel comes first, so unsaved changes to the shade on show are dropped when another is
    // chosen. The refresh precedes the search so that it runs on current rows.
    void ShowShade(const QString& shade) {
        tShades.Cancel();
        tShades.Refresh();
        tShades.FindKey(stockId_, shade);
    }

    void Save() {
        // Moves on to a new row, leaving the dialog ready for the next shade's name.
        tShades.Append();
        eShade.Focus();
    }

    void Undo() {
        tShades.Cancel();
        // Once an insertion is cancelled eShade is disabled, so the cursor goes to the first
        // location instead.
        eBinLoc1.Focus();
    }

    void Find() {
        // Cancelled before the search opens, so pending changes are gone even if no shade is then
        // chosen.
        tShades.Cancel();
        if (const std::optional<QString> shade = office_.Ask(Windows::ShadeSearch, stockId_))
            ShowShade(*shade);
        eBinLoc1.Focus();
    }

    const int stockId_;
    bool marking_ = false;  // the list is following the row, not leading it
    CompanyTable& tShades = Table(Shades);
    ListBox lbShades{"lbShades"};
    TextEdit eShade{"eShade", tShades[Shades.Shade]};
    TextEdit eBinLoc1{"eBinLoc1", tShades[Shades.BinLoc1]};
    Button bSave{"bSave", "&Save", [this] { Save(); }};
    Button bUndo{"bUndo", "&Undo", [this] { Undo(); }};
    Button bFind{"bFind", "&Find", [this] { Find(); }};
};

}  // namespace

void RegisterShades(WindowRegistry& registry) {
    registry.Add<ShadesDialog>(Windows::ItemShades);
}

}  // namespace kovra
