// The room chooser and the search of colour selections.

#include "kovra/common/frames/search_dialog.h"
#include "kovra/common/kovra_window.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/projects/selections/selections.h"
#include "platform/forms/controls/list_box.h"

namespace kovra {
namespace {

// Ticks the rooms of one colour selection among the location codes that are used for them. A room that cannot be added
// is passed over; removing one leaves its lines, which come back with it.
class RoomChooser : public KovraWindow {
public:
    // Lists the location codes marked for colour selections and ticks those that already have a
    // row in CSelLoc. A room whose code has lost the mark is not listed, and as Store walks the
    // list alone, that room stays as it is.
    RoomChooser(Office& office, const TranKey& selection)
        : KovraWindow(office, "fColourSelLoc", "Colour Selection Locations"), selection_(selection) {
        sbSelectAll.SetIcon("edit-select-all").SetHint("Select All Locations");
        sbDeselectAll.SetIcon("edit-select-none").SetHint("DeSelect All Locations");
        lbLoc.SetTabStops({40});
        for (const Records& code : company_.Range(Codes.iTypeDesc, {CodeKind::Location})) {
            if (!code.Get(Codes.UseLocColourSel))
                continue;
            const int id = code.Get(Codes.CodeId);
            // The row shows the description and, after the tab, the number: code 12 called Kitchen
            // reads "Kitchen", then 12. The number is also passed as the row's value, and Store
            // reads it from there, so the text can change without harm.
            lbLoc.Add(code.Get(Codes.Description) + '\t' + QString::number(id), id,
                      company_.Exists(CSelLoc, {selection.no, selection.type, id}));
        }
        Stack{Across{lbLoc, Stack{sbSelectAll, sbDeselectAll, Stretch}}, Buttons{OkButton(), CancelButton()}}.AttachTo(
            this);
        SetFirstFocus(lbLoc);
        SetPreferredSize(420, 420);
        // Ticking a row writes nothing; the ticks reach the tables when the window is accepted.
        BeforeAccept += [this] { Store(); };
    }

private:
    // Compares each tick with the table as it stands now, not as it stood when the window opened.
    // A ticked room that exists and an unticked one that does not are left alone, so a room added
    // meanwhile at another workstation is not inserted twice.
    void Store() {
        for (int i = 0; i < lbLoc.count(); ++i) {
            const int id = lbLoc.ValueAt(i).AsInteger();
            const Key room{selection_.no, selection_.type, id};
            const bool isRoom = company_.Exists(CSelLoc, room);
            // The try is inside the loop so that one refused room is reported by name and the next
            // is still handled.
            try {
                if (lbLoc.Checked(i) && !isRoom)
                    company_.Insert(
                        CSelLoc,
                        {{CSelLoc.TranNo, selection_.no}, {CSelLoc.TranType, selection_.type}, {CSelLoc.CSLocId, id}});
                else if (!lbLoc.Checked(i) && isRoom)
                    company_.Find(CSelLoc, room).Delete();
            } catch (const std::exception& error) {
                ErrorInfo(QString("The room %1 could not be changed: %2")
                              .arg(company_.Lookup(Codes.Description, {id}), QString::fromUtf8(error.what())));
            }
        }
    }

    TranKey selection_;
    CheckList lbLoc{"lbLoc"};
    Button sbSelectAll{"sbSelectAll", {}, [this] { lbLoc.CheckAll(true); }};
    Button sbDeselectAll{"sbDeselectAll", {}, [this] { lbLoc.CheckAll(false); }};
};

// An empty kind gets the plain caption, in step with the range in SelectionSearch, which then
// shows live selections.
const char* SearchCaption(const QString& kind) {
    if (kind == TranKind::FinalColourSelection)
        return "Finalised Colour Selection Search";
    if (kind == TranKind::DeletedColourSelection)
        return "Deleted Colour Selection Search";
    return "Colour Selection Search";
}

// These fields are not columns of CSel: AddLookupField fills them from the ids in the header, and
// the grid then shows them like stored ones.
constexpr Derived::Text Customer{"Customer"};
constexpr Derived::Text Client{"Client"};
constexpr Derived::Text BranchName{"BranchName"};

// The colour selections of one kind in number order.
class SelectionSearch : public SearchDialog {
public:
    SelectionSearch(Office& office, const DocumentSearchArgs& args)
        : SearchDialog(office, "fSearchColSel", SearchCaption(args.searchType)) {
        tSearch.Open();
        // The table is opened on the index that starts with the kind, so one value is enough for
        // the range. Without a kind asked for, live selections are shown.
        tSearch.SetRange({args.searchType.isEmpty() ? QString(TranKind::ColourSelection) : args.searchType});
        AddLookupField(company_, tSearch, Customer, CSel.DebCredId, Debtors.Company);
        AddLookupField(company_, tSearch, Client, CSel.ClientId, Clients.Company);
        AddLookupField(company_, tSearch, Derived::Staff, CSel.StaffId, Codes.Description);
        AddLookupField(company_, tSearch, BranchName, CSel.BranchId, Branch.Name);
        SetRows(tSearch, CSel.TranNo);
        FocusTypedNumber();
        AddColumns({{CSel.TranNo, "Selection No", "0;-0"},
                    {Customer},
                    {Client},
                    {CSel.TranDate, "Selection Date"},
                    {BranchName, "Branch"},
                    {CSel.FinalisedDate, "Finalised Date"},
                    {CSel.LotAddress, "Lot Address"}});
        AddHiddenColumns({{CSel.RequiredDate, "Required Date"}, {CSel.ExtraInfo, "Extra Info"}, {Derived::Staff}});
        // The text has to stay the name given to the Customer field above, or the column is not
        // found.
        gList.FindColumn("Customer")->SetGrows();
        SetPreferredSize(900, 460);
        Arrange();
    }

    TranKey Result() { return TranKeyOf(tSearch); }

private:
    CompanyTable tSearch{company_, CSel.iTranType};
};

}  // namespace

void RegisterSelectionDialogs(WindowRegistry& registry) {
    // An empty result means the window was cancelled. An accepted one gives Nothing even if some
    // rooms were refused, because Store reports those itself.
    registry.Add(Windows::ColourSelectionRooms, [](Office& office, const TranKey& selection) -> std::optional<Nothing> {
        RoomChooser chooser(office, selection);
        if (!chooser.ShowModal())
            return std::nullopt;
        return Nothing{};
    });
    registry.Add<SelectionSearch>(Windows::ColourSelectionSearch);
}

}  // namespace kovra
