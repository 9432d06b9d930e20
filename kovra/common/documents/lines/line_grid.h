#pragma once

#include <map>

#include "kovra/common/documents/document.h"
#include "platform/forms/grid/grid.h"

namespace kovra {

// The lines of a document in the columns and colours of its policy. It is read-only until a LineEntry takes it on.
class LineGrid : public Grid {
public:
    explicit LineGrid(Document& document);

    bool Has(LineColumn column) const { return columns_.contains(column); }
    GridColumn& operator[](LineColumn column) const { return *columns_.at(column); }
    // Sets a column up, if this kind has it.
    void With(LineColumn column, const std::function<void(GridColumn&)>& setUp) const;

    // Whether the current line's price may not be changed by this user.
    bool PriceIsLocked() const { return !mayPrice_ && !document_.OnTextLine(); }

private:
    GridColumn& AddLineColumn(LineColumn column);
    GridColumn& AddFigure(const AnyColumn& column, const QString& caption);
    CellStyle StatusStyle() const;
    CellStyle PriceStyle(const Column<double>& price) const;
    CellStyle QtyStyle() const;
    CellStyle LocationStyle() const;
    bool TakesStock() const;

    Document& document_;
    Company& company_ = document_.company;
    Dataset& tDetail = document_.tDetail;
    const LinePolicy& policy_ = document_.policy.lines;
    const bool mayPrice_ = !policy_.priceRight || company_.TestAccess(*policy_.priceRight);
    std::map<LineColumn, GridColumn*> columns_;
};

// The units that the current line's item can be counted in.
Choices UnitChoices(const Document& document);

}  // namespace kovra
