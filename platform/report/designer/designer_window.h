#pragma once

#include <QComboBox>
#include <QScrollArea>
#include <QTabBar>

#include "platform/forms/forms.h"
#include "platform/report/designer/canvas.h"
#include "platform/report/designer/field_tree.h"
#include "platform/report/designer/property_panel.h"

namespace platform::report {

struct DesignerHost {
    // Stores the design; false when the user thought better of it.
    std::function<bool(const Design&)> save;
    // Fills the report's datasets for a preview. May be empty.
    Action buildData;
};

// Edits the design of a report, which keeps whatever the designer leaves. It offers the fields of the datasets that are
// open, with or without rows.
class DesignerWindow : public Window {
public:
    DesignerWindow(Report& report, DesignerHost host);

private:
    LayoutItem ToolBar();
    void FillMenus();
    void BindKeys();
    void ShowDraft();
    void Insert(ItemKind kind);
    void OpenSelected();
    void Copy();
    void Cut();
    void Paste();
    void SetUpPage();
    void EditScript();
    void Preview();
    bool Save();
    void AskToSave();

    Report& report_;
    DesignerHost host_;
    Draft draft_;
    Design saved_;

    Menu inserts_, bands_, pageMenu_;
    Button bUndo_{"bUndo", "", [this] { draft_.Undo(); }};
    Button bRedo_{"bRedo", "", [this] { draft_.Redo(); }};
    QComboBox eZoom_;
    QTabBar pages_;
    FieldTree fields_;
    QScrollArea desk_;
    Canvas canvas_;
    PropertyPanel properties_;
};

}  // namespace platform::report
