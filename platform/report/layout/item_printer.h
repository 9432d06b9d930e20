#pragma once

#include <vector>

#include "platform/report/expression/compiler.h"
#include "platform/report/layout/block.h"

namespace platform::report {

// One item of a design, compiled.
class ItemPrinter {
public:
    ItemPrinter(const Item& item, Compiler& compiler, const Scope& scope);

    const Item& GetItem() const { return *item_; }

    // Adds the item's marks for the current rows, at its designed place, and gives the height that it needs.
    double Print(std::vector<Mark>& marks, bool mayGrow) const;

private:
    std::shared_ptr<const Ink> CurrentInk(const Overrides& overrides) const;
    double PrintText(std::vector<Mark>& marks, const Overrides& overrides, bool grow) const;
    double PrintRichText(std::vector<Mark>& marks, bool grow) const;
    void PrintPicture(std::vector<Mark>& marks) const;
    void PrintChart(std::vector<Mark>& marks) const;
    double PrintCrossTable(std::vector<Mark>& marks) const;
    QImage LoadPicture(const QByteArray& bytes) const;

    const Item* item_;
    Compiler* compiler_;
    Dataset* dataset_ = nullptr;
    Template content_;
    Template file_;
    Term printIf_;
    Term highlightIf_;
    Term rowKey_;
    Term columnKey_;
    std::shared_ptr<const Ink> ink_;
    std::shared_ptr<const Ink> highlightInk_;

    // The picture printed last: a logo is decoded once and stored once in a PDF, however many pages show it.
    mutable QByteArray lastBytes_;
    mutable QImage lastImage_;
};

// The items of a band for the current rows. Those that grow or collapse move what lies beneath them.
Block PrintItems(const std::vector<ItemPrinter>& items, double bandHeight, bool mayGrow);

}  // namespace platform::report
