#pragma once

#include "kovra/common/documents/lines/line_grid.h"
#include "kovra/common/documents/lines/line_values.h"
#include "platform/forms/controls/menu.h"

namespace kovra {

// Makes a LineGrid editable: gives its columns their keys and buttons, and saves what is typed through the rules of
// kovra/posting/documents/document_lines.h.
class LineEntry {
public:
    LineEntry(Document& document, LineGrid& grid);

    void Move(Step direction);
    // Whether lines can be added, copied and deleted, as they can at first.
    void AllowNewLines(bool allowed);
    // Before the window closes: saves or drops a line that is in edit, after asking if there is anything to lose.
    void CheckDetailStatus();

private:
    // line_entry.cpp
    void SaveThroughRules();
    void EnterGrid();
    void StartLine();
    void StartChosenLine(bool atEnd);
    void LineSaved();
    void ExplainError(const std::exception& error, ErrorAction& action);
    void CopyDetailLine();

    // line_keys.cpp
    void SetUpColumns();
    void SetUpLocation(GridColumn& column);
    void SetUpPrice(GridColumn& column, const Column<double>& price);
    void SetUpSalesAids();
    void SetUpFastEntry();
    void ScanBarCode();

    Document& document_;
    Company& company_ = document_.company;
    Dataset& tDetail = document_.tDetail;
    const LinePolicy& policy_ = document_.policy.lines;
    LineGrid& grid_;
    LineValues values_{document_};
    Menu pmGrid;
    bool newLinesAllowed_ = true;
    bool savingNewItem_ = false;
    bool productChosen_ = false;
};

}  // namespace kovra
