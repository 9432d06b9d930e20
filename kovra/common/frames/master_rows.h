#pragma once

#include <functional>
#include <span>
#include <vector>

#include "kovra/common/window_registry.h"
#include "kovra/procs/company.h"

namespace kovra {

struct ListDef;

// A small master of one table, declared as a row: its list window and its record dialog, each under its registry key.
// The list offers New, Edit and Delete; a row that `inUse` says is used is kept. One with more than boxes, ticks, a
// picture and a look-up to show in its dialog is a ListWindow and a RecordDialog of its own.
//
//     {.list = "fTextItemTemplates", .listCaption = "Text Item Template List",
//      .dialog = "fTextItemTemplatesMnt", .dialogCaption = "Text Item Templates Maintenance",
//      .order = &TextItemTemplates.iDescription, .key = TextItemTemplates.TextItemId,
//      .name = &TextItemTemplates.Description, .noun = "text item template",
//      .columns = {{TextItemTemplates.Description}},
//      .inputs = {{"Description", TextItemTemplates.Description, "A template description must be entered."}, ...}}
struct MasterDef {
    struct ListColumn {
        AnyColumn column;
        const char* caption = nullptr;
        bool hidden = false;
        const ListDef* lookup = nullptr;  // shows the name of the id
    };
    struct SearchBy {
        const char* caption;  // of the choice in "Search By"; null where there is one
        AnyColumn column;
        const TableIndex* order = nullptr;
    };
    struct Input {
        enum Shape {
            Text,
            Upper,    // typed in capitals
            Tick,     // the label is the tick's own
            Picture,  // loaded from a file with bLoad, whose question the label is
            Shown,    // the name of the id in `lookup`, not typed
        };
        const char* label;
        AnyColumn column;
        const char* required = nullptr;  // the message for when it is left empty
        bool memo = false;
        Shape shape = Text;
        bool beside = false;         // on the line of the one before
        const char* name = nullptr;  // of the control, where it is not 'e' and the column's
        const ListDef* lookup = nullptr;
        bool focusOnNew = false;
    };

    const char* list;
    const char* listCaption;
    const char* dialog;
    const char* dialogCaption;
    const TableIndex* order;
    AnyColumn key;
    const TableColumn<QString>* name;  // what the question names, and what a new row starts with
    const char* noun;
    std::vector<ListColumn> columns;
    std::vector<SearchBy> search;  // the first of the columns where empty
    std::vector<Input> inputs;
    std::function<bool(Company&, const Value& key)> inUse;
    int dialogWidth = 0;  // the frame's own where 0
    int dialogHeight = 0;
    int listWidth = 0;
    int listHeight = 0;
    bool adds = true;                      // else rows are made elsewhere, and the list edits and deletes them
    bool newTakesKey = false;              // a new row takes the key that the dialog was asked for
    const char* deleteQuestion = nullptr;  // as it stands, in place of the question that names the row
};

void RegisterMasters(WindowRegistry& registry, std::span<const MasterDef> masters);

}  // namespace kovra
