/*
 * Turns each MasterDef into a pair of windows, a list and a record dialog, so that a simple table
 * needs a definition and no window class of its own. RegisterMasters registers factories for both,
 * and the list opens its dialog by the name in def.dialog and reloads at the id that comes back.
 * Windows and factories refer to the definitions without copying them, so these must outlive the
 * registry and every window made from it.
 */
#include "kovra/common/frames/master_rows.h"

#include <utility>

#include "kovra/common/frames/list_window.h"
#include "kovra/common/frames/record_dialog.h"
#include "kovra/common/lookups/list_lookup.h"

namespace kovra {
namespace {

class MasterList : public ListWindow {
public:
    MasterList(Office& office, const MasterDef& def)
        : ListWindow(office, def.list, def.listCaption), def_(def), tList(Table(*def.order)) {
        SetRows(tList, def.key);
        for (const MasterDef::ListColumn& column : def.columns) {
            GridColumn& added =
                gList.Add(column.column, column.caption ? std::optional<QString>(column.caption) : std::nullopt);
            if (column.hidden)
                added.Hide();
            if (column.lookup)
                added.SetLookup(office.List(*column.lookup));
        }
        std::vector<SearchBy> choices;
        for (const MasterDef::SearchBy& choice : def.search)
            choices.push_back({choice.caption, choice.column, choice.order});
        // Without search choices the first column is searched, so a definition needs at least one
        // column. The caption can stay empty because a single choice brings no "Search By" box.
        if (choices.empty())
            choices.push_back({{}, def.columns.front().column});
        SearchByPrefix(choices);
        // A list that may not add gets an Edit of its own instead of EditWith. It is a row button,
        // so with no row shown it does nothing, where EditWith would open a new record.
        if (def.adds)
            EditWith(RecordKey{def.dialog});
        else
            SetMainButton(AddRowButton("bEdit", "&Edit",
                                       [this] { ReloadAt(office_.Ask(RecordKey{def_.dialog}, {CurrentKey()})); }));
        AddDeleteButton({.what = "the " + QString(def.noun),
                         .name = [this] { return tList.Get(*def_.name); },
                         .inUse =
                             [this] {
                                 // An empty string means that the row may be deleted. That is also
                                 // the answer when the definition has no inUse test.
                                 return def_.inUse && def_.inUse(company_, CurrentKey())
                                            ? "This " + QString(def_.noun) + " is in use and cannot be deleted."
                                            : QString();
                             },
                         .question = def.deleteQuestion ? QString(def.deleteQuestion) : QString()});
        // A width of 0 keeps the size that ListWindow has set.
        if (def.listWidth != 0)
            SetPreferredSize(def.listWidth, def.listHeight);
        Arrange();
    }

private:
    const MasterDef& def_;
    CompanyTable& tList;
};

class MasterDialog : public RecordDialog {
public:
    MasterDialog(Office& office, const MasterDef& def, const RecordArgs& args)
        : RecordDialog(office, def.dialog, def.dialogCaption, *def.name, args) {
        Form form;
        std::vector<LayoutItem> line;
        std::vector<LayoutItem> buttons;
        for (const MasterDef::Input& input : def.inputs) {
            if (input.required)
                Require(input.column, input.required);
            // An input without `beside` closes the row collected so far: for A, B beside and C the
            // form gets one row with A and B and another with C. The exchange hands the row over
            // and leaves `line` empty for the next, and the last row is added after the loop.
            if (!input.beside && !line.empty())
                form.Add(std::exchange(line, {}));
            const bool tick = input.shape == MasterDef::Input::Tick;
            // A tick box shows its label itself, so the caption in front of it stays empty.
            line.push_back(tick ? "" : input.label);
            line.push_back(Control(input, buttons));
        }
        if (!line.empty())
            form.Add(line);
        // Here the id that was asked for becomes the key of the new record. It is captured by
        // value because the handler may run after `args` is gone.
        if (def.newTakesKey)
            tRecord.OnNewRecord += [this, &def, id = args.id] {
                if (!id.IsNull())
                    tRecord.FieldOf(def.key).SetValue(id);
            };
        // These handlers are attached after the controls have been made, since they move the focus
        // to one. `input` refers to an element of def.inputs, so it stays valid after the loop.
        for (const MasterDef::Input& input : def.inputs) {
            if (input.focusOnNew)
                tRecord.OnNewRecord += [this, &input] { tRecord.FieldOf(input.column).FocusControl(); };
        }
        if (def.dialogWidth != 0)
            SetPreferredSize(def.dialogWidth, def.dialogHeight);
        Arrange(form, buttons);
    }

private:
    // Makes the control for one input, and for a picture also adds a Load button to `buttons`.
    QWidget* Control(const MasterDef::Input& input, std::vector<LayoutItem>& buttons) {
        using enum MasterDef::Input::Shape;
        Field& field = tRecord.FieldOf(input.column);
        QWidget* control = nullptr;
        switch (input.shape) {
            case Text: control = input.memo ? static_cast<QWidget*>(MemoBox(input.column)) : Box(input.column); break;
            case Upper: control = UpperBox(input.column); break;
            case Tick: control = BoundCheck(input.label, field); break;
            case Picture: {
                auto* picture = new PictureBox(input.name ? input.name : 'e' + input.column.Name(), field);
                buttons.push_back(
                    NewButton("bLoad", "&Load", [picture, title = QString(input.label)] { picture->Browse(title); }));
                // Returns early, as the picture was already given its name when it was made.
                return picture;
            }
            case Shown: {
                // The lookup only displays its value: it is read-only and cannot take the focus.
                // An input of this shape must name a lookup, which is dereferenced here.
                ListLookup* lookup = BoundLookup(office_, *input.lookup, field);
                lookup->SetReadOnly();
                lookup->setFocusPolicy(Qt::NoFocus);
                control = lookup;
                break;
            }
        }
        if (input.name)
            control->setObjectName(input.name);
        return control;
    }
};

}  // namespace

void RegisterMasters(WindowRegistry& registry, std::span<const MasterDef> masters) {
    for (const MasterDef& def : masters) {
        // `&def` refers to the element in the span and not to the loop's own variable, so the
        // factories can use it long after this call.
        registry.AddChild(def.list, [&def](Office& office) { return std::make_unique<MasterList>(office, def); });
        registry.Add(RecordKey{def.dialog}, [&def](Office& office, const RecordArgs& args) -> std::optional<int> {
            MasterDialog dialog(office, def, args);
            // A cancelled dialog gives no id, which tells the list that there is no saved row to
            // go to.
            if (!dialog.ShowModal())
                return std::nullopt;
            return dialog.Result();
        });
    }
}

}  // namespace kovra
