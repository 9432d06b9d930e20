/*
 * Shows the codes of one kind in a list window whose columns, captions and delete checks come from
 * its CodeKindDef. The constructor sets up rows, columns and buttons, then the filter boxes, and
 * applies the filter last. Editing goes through the shared CodeRecord dialog, which receives the
 * kind with the id. Room locations also have an order kept in Codes.Amount, which the Up and Down
 * buttons swap and a deletion renumbers.
 */
#include "kovra/common/frames/list_window.h"
#include "kovra/procs/in_use.h"
#include "kovra/shell/lists/code_kinds.h"
#include "kovra/shell/lists/lists.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

class CodeList : public ListWindow {
public:
    CodeList(Office& office, const CodeKindDef& def)
        : ListWindow(office, def.listName, Worded(office.Books(), def.listCaption)), def_(def) {
        SetRows(tCodes, Codes.CodeId);
        for (const auto& [column, caption, format] : def.columns)
            gList.Add(column, caption ? std::optional<QString>(caption) : std::nullopt).SetFormat(format);
        SearchByPrefix({{{}, Codes.Description}});
        // The kind has to go along with the id, since one dialog serves all kinds and builds its
        // inputs from it.
        EditWith([this](const Value& id) { return Value(office_.Ask(Windows::CodeRecord, {def_.kind, {id}})); });
        AddDelete();

        std::vector<LayoutItem> filters;
        if (Is(CodeKind::WarehouseLocation))
            AddPlaceColumns();
        if (Is(CodeKind::RoomLocation))
            AddOrdering();
        if (def.showAllSection) {
            KeepStateIn(UserSettings(), def.showAllSection);
            if (Is(CodeKind::Location))
                filters = {"Show...", Watched(rgShow)};
            filters.emplace_back(Watched(cbShowAll));
        }
        Filter();
        Arrange(filters);
    }

private:
    bool Is(const QString& kind) const { return kind == def_.kind; }

    template <typename Box>
    Box& Watched(Box& box) {
        // Remember comes before the handler is attached, so a value it puts back does not run
        // Filter half-way through the constructor, which calls Filter itself once the boxes are
        // ready.
        Remember(box);
        box.Changed += [this] { Filter(); };
        return box;
    }

    // With "Normal" chosen and "Show All" clear, the location list asks for its CodeType,
    // UseLocOrders = True and Active = True. A kind without a showAllSection never gets the Active
    // condition.
    void Filter() {
        FilterRows(tCodes, {Equals("CodeType", def_.kind), rgShow.AsString(),
                            def_.showAllSection && !cbShowAll.Checked() ? "Active = True" : ""});
    }

    void AddPlaceColumns() {
        gList.Add(Codes.BayId, "Bay").SetLookup(office_.List(Lists::Bays));
        gList.Add(Codes.WarehouseId, "Warehouse").SetLookup(office_.List(Lists::Warehouses));
    }

    void AddDelete() {
        AddDeleteButton({
            .what = "the " + Worded(company_, def_.noun),
            .name = [this] { return tCodes.Get(Codes.Description); },
            .inUse = [this] { return InUse(); },
            .detail =
                [this] {
                    return Is(CodeKind::Tax) ? " (" + FloatToStr(Round2(tCodes.Get(Codes.Amount))) + "%)" : QString();
                },
            .remove =
                [this] {
                    // The deletion and the renumbering are committed together. RoomOrder is read
                    // after the deletion, so with orders 1, 2, 3 and the second room deleted, the
                    // others become 1 and 2.
                    Transaction transaction(company_);
                    tCodes.Delete();
                    if (Is(CodeKind::RoomLocation))
                        NumberRooms(RoomOrder());
                    transaction.Commit();
                },
        });
    }

    // Returns the message of the first use found, or an empty text when the code may be deleted.
    // The id is converted to the type of the referring column, which need not be an integer.
    QString InUse() {
        const int id = tCodes.Get(Codes.CodeId);
        for (const auto& [table, column, message] : def_.uses) {
            if (CodeIsInUse(company_, *table, column, ConvertTo(column.Type(), id)))
                return Worded(company_, message);
        }
        return {};
    }

    void ShowChange(const Value& id) {
        office_.RefreshLists();
        ReloadAt(id);
    }

    // Room locations ------------------------------------------------------------------------------------------------

    void AddOrdering() {
        // Rows follow Amount here, and sorting is turned off so that Up and Down always match what
        // is on screen.
        tCodes.UseIndex(Codes.iAmount);
        gList.SetTools({.sorting = false});
        AddRowButton("bUp", "&Up", [this] { MoveRoom(-1); });
        AddRowButton("bDown", "Do&wn", [this] { MoveRoom(1); });
    }

    struct Room {
        int id;
        double order;
    };

    std::vector<Room> RoomOrder() {
        std::vector<Room> rooms;
        for (const Records& code : company_.Range(Codes.iCodeType, {CodeKind::RoomLocation}))
            rooms.push_back({code.Get(Codes.CodeId), code.Get(Codes.Amount)});
        // The sort is stable, so rooms with equal orders keep the sequence in which the index gave
        // them.
        std::ranges::stable_sort(rooms, {}, &Room::order);
        return rooms;
    }

    void SetOrder(const Room& room, double order) { company_.Find(Codes, {room.id}).Update({{Codes.Amount, order}}); }

    void NumberRooms(const std::vector<Room>& rooms) {
        double order = 0;
        for (const Room& room : rooms)
            SetOrder(room, ++order);
    }

    void MoveRoom(int step) {
        const int id = tCodes.Get(Codes.CodeId);
        Transaction transaction(company_);
        const std::vector<Room> rooms = RoomOrder();
        const auto from = std::ranges::find(rooms, id, &Room::id) - rooms.begin();
        const auto to = from + step;
        // A room that is not found gives from equal to the size, and the first room moved up gives
        // to = -1; in both cases nothing is changed.
        if (from < std::ssize(rooms) && to >= 0 && to < std::ssize(rooms)) {
            // The orders come from the list read beforehand, so the second write still sees the
            // old value. Moving C up in A=1, B=2, C=3 gives C=2 and B=3.
            SetOrder(rooms[from], rooms[to].order);
            SetOrder(rooms[to], rooms[from].order);
        }
        transaction.Commit();
        ShowChange(id);
    }

    const CodeKindDef& def_;
    CompanyTable& tCodes = Table(Codes.iDescription);
    CheckBox cbShowAll{"cbShowAll", "Show All"};
    RadioGroup rgShow{
        "rgShow", {}, {{"All", ""}, {"Normal", "UseLocOrders = True"}, {"Col Sel", "UseLocColourSel = True"}}, 3};
};

}  // namespace

void RegisterCodeLists(WindowRegistry& registry) {
    // The definition must be taken by reference: the factory runs later and needs the entry in the
    // static table, not a copy that ends with the loop.
    for (const CodeKindDef& def : CodeKinds()) {
        if (def.listName)
            registry.AddChild(def.listName, [&def](Office& office) { return std::make_unique<CodeList>(office, def); });
    }
}

}  // namespace kovra
