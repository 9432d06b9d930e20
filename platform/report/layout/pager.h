#pragma once

#include <optional>
#include <vector>

#include "platform/report/layout/block.h"
#include "platform/report/layout/numbering.h"

namespace platform::report {

// What stands on every page around its body.
class PageFrame {
public:
    virtual ~PageFrame() = default;

    virtual Block Underlay(bool first) = 0;
    virtual Block Head(bool first) = 0;
    virtual Block Foot(bool first, bool last) = 0;
    virtual double FootHeight(bool first, bool last) const = 0;
};

// Fills the sheets of one design page with blocks, from the top down.
//
//  1. A page is opened when something is to go on it, so its head reads the row that comes first on it.
//  2. Blocks stay in `body_` until their page ends; until then those that are kept together can still move on.
//  3. Only a block that no page could hold is cut.
class Pager {
public:
    Pager(Document& document, Numbering& numbering, const Paper& paper, PageFrame& frame);

    void Open();
    void Place(Block block);
    void PlaceAtFoot(Block block);

    // What follows starts a page, unless this one is still empty.
    void Break();
    // Ends the page as a last one; the next is a first one.
    void Finish();

    // The blocks placed between the two go on one page, if a page can hold them. They nest.
    void BeginKeep();
    void EndKeep() { keeps_.pop_back(); }

    // The same for headings and the first row beneath them, which need not nest with the keeps.
    void HoldForNext();
    void Release() { hold_.reset(); }

    // Places a heading and prints it again at the top of each page until EndRepeat. They nest.
    void BeginRepeat(Block heading);
    void EndRepeat() { repeats_.pop_back(); }

private:
    struct Placed {
        Block block;
        double top;
    };
    struct Repeat {
        Block heading;
        std::optional<size_t> original;  // where it stands in `body_`, while it is on its first page
    };

    bool HasContent() const { return open_ && body_.size() > repeated_; }
    double Bottom(bool last) const { return area_.bottom() - frame_.FootHeight(first_, last); }
    bool Fits(double height, bool last = false) const;
    void Push(Block block);
    void Overflow();
    void Begin(size_t repeats);
    void End(bool last);
    void Write(Block block, double top);

    Document& document_;
    Numbering& numbering_;
    PageFrame& frame_;
    QSizeF paperSize_;
    QRectF area_;

    bool open_ = false;
    bool first_ = true;
    double bodyTop_ = 0;
    double y_ = 0;
    std::vector<Placed> body_;
    size_t repeated_ = 0;        // how many blocks at the start of `body_` are repeated headings
    std::vector<size_t> keeps_;  // where in `body_` each open keep starts
    std::optional<size_t> hold_;
    std::vector<Repeat> repeats_;
};

}  // namespace platform::report
