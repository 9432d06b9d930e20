#pragma once

#include "platform/forms/controls/button.h"
#include "platform/forms/editors/text_edit.h"
#include "platform/forms/grid/grid.h"

namespace platform {

// The search box over a list. What is typed is applied after a short delay, or at once by F5. Up, Down, Page Up and
// Page Down move through the list while the box keeps the focus.
class FindPanel : public QWidget {
public:
    explicit FindPanel(Grid& grid);

    TextEdit eSearch{"eSearch"};
    Event<> Applied;  // the list has been searched for another text

    void SetDelay(int milliseconds) { delay_ = milliseconds; }
    // True: only the rows that match are shown. False: all are, and Previous and Next go from match to match.
    void SetFiltering(bool filtering);
    bool Filtering() const { return filtering_; }

    // Applies text that is still waiting for its delay. Call it before taking the list's current row.
    void Flush();
    void Clear();

private:
    void Apply();

    Grid& grid_;
    Button bFind{"bFind", "Find", [this] { Apply(); }};
    Button bPrevious{"bPrevious", "Previous", [this] { Flush(), grid_.FindNext(Step::Prior); }};
    Button bNext{"bNext", "Next", [this] { Flush(), grid_.FindNext(Step::Next); }};
    Button bClear{"bClear", "Clear", [this] { Clear(), eSearch.Focus(); }};
    Timer timer_{[this] { Apply(); }};
    int delay_ = 500;
    bool filtering_ = true;
};

}  // namespace platform
