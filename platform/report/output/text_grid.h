#pragma once

#include <vector>

#include "platform/report/document.h"

namespace platform::report {

// The texts of a document in rows and columns: texts with one top edge share a row, those with one left edge a column.
// It points into the document.
struct TextGrid {
    struct Cell {
        int column = 0;
        const Mark* mark = nullptr;
    };
    struct Row {
        bool startsSheet = false;
        std::vector<Cell> cells;  // from left to right, each in a column of its own
    };

    explicit TextGrid(const Document& document);

    std::vector<double> columnWidths;
    std::vector<Row> rows;
};

}  // namespace platform::report
