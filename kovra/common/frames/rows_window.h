#pragma once

#include "kovra/common/kovra_window.h"

namespace platform {
class FindPanel;
}

namespace kovra {

// What lists and searches share: a read-only grid that Up, Down, Page Up and Page Down move through from the search
// box too, and its pop-up menu.
class RowsWindow : public KovraWindow {
protected:
    RowsWindow(Office& office, const QString& name, const QString& caption);

    // `key` identifies a row. Add the grid's columns after this.
    void SetRows(Dataset& rows, const AnyColumn& key);
    struct ListColumn {
        AnyColumn column;
        const char* caption = nullptr;  // the field's name by default
        const char* format = "";
    };
    void AddColumns(std::initializer_list<ListColumn> columns, bool visible = true);
    // Columns that the user can bring out with "Customise Columns".
    void AddHiddenColumns(std::initializer_list<ListColumn> columns) { AddColumns(columns, false); }

    Dataset& Rows() const { return *gList.Rows(); }
    // Of the focused row; null when no row is shown.
    Value CurrentKey();
    // Reads the rows afresh, and goes to the one with this key if there is one.
    void ReloadAt(const Value& key);

    // Applies search text that is still waiting for its delay.
    virtual void SettleSearch() {}
    // For rows whose key is a document's number: where the text that `find` applies is the number of a listed row,
    // that row is the one focused, rather than the first that holds those digits in another column.
    void FocusTypedNumber(FindPanel& find);

    Grid gList{"gList"};
    Menu pmGrid;
    Command pmCustomise{"pmCustomise", "Customise Columns", [this] { gList.ChooseColumns(); }};
    FieldNames key_;

private:
    void MoveByKey(KeyPress& press);
};

// The pause, in milliseconds, after which typed search text is applied.
int SearchDelay();

}  // namespace kovra
