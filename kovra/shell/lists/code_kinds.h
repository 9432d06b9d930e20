#pragma once

#include <span>
#include <vector>

#include "kovra/common/lookups/lists.h"

namespace kovra {

// What sets the list window and the dialog of one kind of code apart. In each text, "%1" is the company's pei caption.
struct CodeKindDef {
    struct ListColumn {
        AnyColumn column;
        const char* caption = nullptr;
        const char* format = "";
    };

    struct Input {
        const char* label;
        AnyColumn column;
        const char* required = nullptr;  // the message for when it is left empty
        bool upperCase = false;
        const char* format = nullptr;
        const ListDef* list = nullptr;
    };

    // A column of another table that refers to these codes, and keeps them from being deleted.
    struct Use {
        template <typename T>
        Use(const TableColumn<T>& column, const char* message)
            : table(&column.Table()), column(column), message(message) {}

        const TableSchema* table;
        AnyColumn column;
        const char* message;
    };

    const char* kind;
    const char* listName;  // null for a kind without a list
    const char* listCaption;
    const char* dialogName;
    const char* dialogCaption;
    const char* noun;
    std::vector<ListColumn> columns;
    std::vector<Input> inputs;
    std::vector<Use> uses;
    const char* showAllSection = nullptr;  // with it, inactive codes are listed only under "Show All"
};

std::span<const CodeKindDef> CodeKinds();
const CodeKindDef& FindCodeKind(const QString& kind);

// One of the texts above, as the company reads it.
QString Worded(Company& company, const char* text);

}  // namespace kovra
