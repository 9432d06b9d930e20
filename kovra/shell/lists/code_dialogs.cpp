/*
 * Builds the edit dialog of a code from the CodeKindDef of its kind, which supplies the captions,
 * the inputs and the messages for inputs left empty. A few kinds then add controls of their own
 * here. The kinds share the Codes table, so CodeType tells their records apart and one column can
 * mean different things: Price1 is a markup for a manufacturer but an average metreage for a
 * location.
 */
#include "kovra/common/frames/record_dialog.h"
#include "kovra/procs/counters.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/shell/lists/code_kinds.h"
#include "kovra/shell/lists/lists.h"

namespace kovra {
namespace {

class CodeDialog : public RecordDialog {
public:
    // The definition is looked up first because the base class already needs its name and caption.
    // A kind without one throws here, before any window is built.
    CodeDialog(Office& office, const CodeArgs& args) : CodeDialog(office, FindCodeKind(args.kind), args) {}

private:
    CodeDialog(Office& office, const CodeKindDef& def, const CodeArgs& args)
        : RecordDialog(office, def.dialogName, Worded(office.Books(), def.dialogCaption), Codes.Description,
                       args.record) {
        // Without its CodeType a new record would not pass the filter of the list it was added
        // from. The handler can hold def by reference, since the definitions are static.
        tRecord.OnNewRecord += [this, &def] { tRecord.Set(Codes.CodeType, def.kind); };
        // The bay is required here and not in the kind's inputs because AddBay builds its box; an
        // entry there would add a second one.
        if (args.kind == CodeKind::WarehouseLocation)
            Require(Codes.BayId, "A warehouse bay must be chosen.");

        Form form;
        for (const CodeKindDef::Input& input : def.inputs)
            AddInput(form, input);
        Stack content{form};
        if (args.kind == CodeKind::Manufacturer) {
            form.Add({"Country of Origin", CountryBox()});
            content.Add(Markups());
        } else if (args.kind == CodeKind::WarehouseLocation) {
            AddBay(form);
        } else if (args.kind == CodeKind::Location) {
            content.Add(ColourSelectionDetails(form));
        } else if (args.kind == CodeKind::RoomLocation) {
            tRecord.BeforePost += [this] { tRecord.Set(Codes.Amount, GetNextRoomLocNo(company_)); };
        }
        Arrange(content);
    }

    // The first test that fits decides the control: a Boolean column, then a list, then a number
    // format, then upper case. So upperCase has no effect on an input that also has a list. The
    // tax Amount, with only a format, becomes a NumberBox, and the BayId of staff becomes a lookup
    // of branches.
    void AddInput(Form& form, const CodeKindDef::Input& input) {
        if (input.required)
            Require(input.column, Worded(company_, input.required));
        Field& field = tRecord.FieldOf(input.column);
        if (field.Type() == FieldType::Boolean)
            form.Add({"", BoundCheck(input.label, field)});
        else if (input.list)
            form.Add({input.label, Lookup(input.column, *input.list)});
        else if (input.format)
            form.Add({input.label, NumberBox(input.column, input.format)});
        else
            form.Add({input.label, input.upperCase ? UpperBox(input.column) : Box(input.column)});
    }

    ListLookup* CountryBox() {
        ListLookup* box = Lookup(Codes.CountryId, Lists::Countries);
        box->NotInList += [this, box](const QString& text) {
            if (!Question("This country does not exist. Add it now ?")) {
                ErrorInfo("This country does not exist in your list.");
                box->Abandon();
            }
            box->SetValue(AddCode(company_, CodeKind::Country, text));
            office_.RefreshLists();
        };
        return box;
    }

    LayoutItem Markups() {
        const auto percent = [this](const AnyColumn& column) { return Across{NumberBox(column), "%"}; };
        // A price level the company has not named falls back to its number, so level 3 reads
        // "Price 3".
        const auto label = [this](int price) {
            return PriceLabelSet(company_, price) ? PriceLabel(company_, price) : "Price " + QString::number(price);
        };
        return Group{"Optional Markups", Form{
                                             {"Retail", percent(Codes.Retail), "Wholesale", percent(Codes.Wholesale)},
                                             {label(1), percent(Codes.Price1), label(2), percent(Codes.Price2)},
                                             {label(3), percent(Codes.Price3), label(4), percent(Codes.Price4)},
                                         }};
    }

    // The warehouse is never chosen: it is that of the bay.
    void AddBay(Form& form) {
        ListLookup* warehouse = Lookup(Codes.WarehouseId, Lists::Warehouses);
        warehouse->SetReadOnly();
        warehouse->setFocusPolicy(Qt::NoFocus);
        ListLookup* bay = Lookup(Codes.BayId, Lists::Bays);
        bay->OfferToAdd().SearchWith(Windows::BaySearch);
        // Clearing the bay sets the warehouse to 0 as well, so the record never keeps the
        // warehouse of a bay it has left.
        tRecord[Codes.BayId]->OnChange += [this] {
            const int bayId = tRecord.Get(Codes.BayId);
            tRecord.Set(Codes.WarehouseId, bayId == 0 ? 0 : GetWarehouseFromBay(company_, bayId));
        };
        form.Add({"Warehouse", warehouse});
        form.Add({"Warehouse Bay", bay});
        SetFirstFocus(*bay);
    }

    // Adds its check box to the main form and returns the group that the box switches on and off,
    // for the caller to place below that form.
    LayoutItem ColourSelectionDetails(Form& form) {
        CheckBox* used = Check("Use This Location For Colour Selections", Codes.UseLocColourSel);
        form.Add({"", used});
        auto* details = new GroupBox("gDetails", "Colour Selection Details");
        used->Enables(*details);
        return &details->With(Form{
            {"Laminate Top Label", Box(Codes.LamTopLabel)},
            {"Laminate Facing Label", Box(Codes.LamFacingLabel)},
            {"Average Metreage", NumberBox(Codes.Price1)},
            {"Average Pieces", NumberBox(Codes.Price2, kWholeNumber)},
            {"", Check("Print A Layout Guide For This Location", Codes.LPrintGrid)},
        });
    }
};

}  // namespace

void RegisterCodeDialogs(WindowRegistry& registry) {
    registry.Add<CodeDialog>(Windows::CodeRecord);
}

}  // namespace kovra
