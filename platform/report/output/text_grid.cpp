/*
 * Finds a table in texts that are placed freely on sheets. The texts of each sheet are first
 * gathered into rows by their top edges; then the left edges in the fuller rows of the whole
 * document give one set of columns, which all sheets share. The constructor finally sorts each row
 * from left to right and gives every text a column.
 */
#include "platform/report/output/text_grid.h"

#include <algorithm>
#include <map>

namespace platform::report {
namespace {

// Edges closer than this are one edge.
constexpr double kTolerance = 1.5;
// An edge that is used this many times less than the commonest makes no column.
constexpr int kRareEdge = 20;

std::vector<const Mark*> TextsFromTheTop(const Sheet& sheet) {
    std::vector<const Mark*> texts;
    for (const Mark& mark : sheet.marks) {
        if (!mark.previewOnly && !mark.text.isEmpty())
            texts.push_back(&mark);
    }
    std::ranges::stable_sort(texts, {}, [](const Mark* mark) { return mark->box.top(); });
    return texts;
}

std::vector<TextGrid::Row> RowsOf(const Document& document) {
    std::vector<TextGrid::Row> rows;
    for (const Sheet& sheet : document.sheets) {
        bool first = true;
        for (const Mark* mark : TextsFromTheTop(sheet)) {
            // Compares with the first text of the row, so a row cannot creep downwards: tops of
            // 10, 11 and 12 give two rows, as 12 is beyond 11.5.
            if (first || mark->box.top() > rows.back().cells.front().mark->box.top() + kTolerance)
                rows.push_back({.startsSheet = std::exchange(first, false)});
            rows.back().cells.push_back({.mark = mark});
        }
    }
    return rows;
}

// Rows with few texts are titles and footers. They take the nearest column rather than cutting the table's in two.
std::vector<double> ColumnEdges(const std::vector<TextGrid::Row>& rows) {
    size_t most = 0;
    for (const TextGrid::Row& row : rows)
        most = std::max(most, row.cells.size());
    std::map<double, int> uses;
    int mostUses = 0;
    for (const TextGrid::Row& row : rows) {
        // Only rows with more than half the texts of the fullest row count: if that has 8, a row
        // needs 5.
        if (row.cells.size() * 2 <= most)
            continue;
        for (const TextGrid::Cell& cell : row.cells)
            mostUses = std::max(mostUses, ++uses[cell.mark->box.left()]);
    }
    std::vector<double> edges;
    for (const auto& [left, count] : uses) {
        // If the commonest edge is used 100 times, one needs 5 uses to count. The map runs from
        // left to right, so of close edges the leftmost stays.
        if (count * kRareEdge >= mostUses && (edges.empty() || left > edges.back() + kTolerance))
            edges.push_back(left);
    }
    return edges;
}

}  // namespace

TextGrid::TextGrid(const Document& document) : rows(RowsOf(document)) {
    const std::vector<double> edges = ColumnEdges(rows);
    // The last column has no next edge to measure to and gets 30 mm.
    for (size_t i = 0; i < edges.size(); ++i)
        columnWidths.push_back(i + 1 < edges.size() ? edges[i + 1] - edges[i] : 30);

    for (Row& row : rows) {
        std::ranges::stable_sort(row.cells, {}, [](const Cell& cell) { return cell.mark->box.left(); });
        int firstFree = 0;
        for (Cell& cell : row.cells) {
            // Takes the last edge that lies at most 0.75 mm to the right of the text. With edges
            // at 10 and 50, a text at 49.5 goes to column 1 and one at 30 to column 0. A text left
            // of all edges would get -1, which firstFree raises; it also moves a second text for
            // the same column one further, if need be past the last edge.
            const auto after = std::ranges::upper_bound(edges, cell.mark->box.left() + kTolerance / 2);
            cell.column = std::max(static_cast<int>(after - edges.begin()) - 1, firstFree);
            firstFree = cell.column + 1;
        }
    }
}

}  // namespace platform::report
