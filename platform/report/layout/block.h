#pragma once

#include <vector>

#include "platform/report/document.h"
#include "platform/report/expression/tally.h"

namespace platform::report {

// A band that has been evaluated but has no place on a page yet. Its marks lie from its own top left corner.
struct Block {
    // What a row adds to a sum in the page footer, once it is known which page the row is on.
    struct PageShare {
        Tally* tally;
        double sample;
    };

    double height = 0;
    std::vector<Mark> marks;
    std::vector<PageShare> pageShares;
    QString outline;
    int outlineLevel = 0;

    // Lays `other` over this block, with its corner at `offset`.
    void Add(Block other, QPointF offset);
    void Append(Block other) { Add(std::move(other), {0, height}); }

    // Cuts off and gives the top part, at most `room` high, between lines of text. This block keeps the rest.
    Block TakeTop(double room);
};

// Gives a mark another box; a path is stretched with it.
void Resize(Mark& mark, const QRectF& box);

}  // namespace platform::report
