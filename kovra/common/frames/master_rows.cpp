#include "kovra/common/frames/master_rows.h"

#include "kovra/common/frames/list_window.h"
#include "kovra/common/frames/record_dialog.h"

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
        }
        std::vector<SearchBy> choices;
        for (const MasterDef::SearchBy& choice : def.search)
            choices.push_back({choice.caption, choice.column, choice.order});
        if (choices.empty())
            choices.push_back({{}, def.columns.front().column});
        SearchByPrefix(choices);
        EditWith(RecordKey{def.dialog});
        AddDeleteButton({.what = "the " + QString(def.noun),
                         .name = [this] { return tList.Get(*def_.name); },
                         .inUse =
                             [this] {
                                 return def_.inUse && def_.inUse(company_, CurrentKey())
                                            ? "This " + QString(def_.noun) + " is in use and cannot be deleted."
                                            : QString();
                             }});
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
        for (const MasterDef::Input& input : def.inputs) {
            if (input.required)
                Require(input.column, input.required);
            form.Add({input.label, input.memo ? static_cast<QWidget*>(MemoBox(input.column)) : Box(input.column)});
        }
        if (def.dialogWidth != 0)
            SetPreferredSize(def.dialogWidth, def.dialogHeight);
        Arrange(form);
    }
};

}  // namespace

void RegisterMasters(WindowRegistry& registry, std::span<const MasterDef> masters) {
    for (const MasterDef& def : masters) {
        registry.AddChild(def.list, [&def](Office& office) { return std::make_unique<MasterList>(office, def); });
        registry.Add(RecordKey{def.dialog}, [&def](Office& office, const RecordArgs& args) -> std::optional<int> {
            MasterDialog dialog(office, def, args);
            if (!dialog.ShowModal())
                return std::nullopt;
            return dialog.Result();
        });
    }
}

}  // namespace kovra
