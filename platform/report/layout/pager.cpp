/*
 * Measures blocks against the room left above the foot and turns to a new sheet when it runs out.
 * Open starts a page through Begin, Place and PlaceAtFoot add to `body_`, and End writes the body
 * and then the foot onto the newest sheet. Keeps, the hold and the originals of repeats are
 * indices into `body_`, so whatever rebuilds that vector must reset or shift them, as End and
 * Overflow do.
 */
#include "platform/report/layout/pager.h"

#include "platform/core/errors.h"

namespace platform::report {
namespace {

constexpr double kTolerance = 0.05;
constexpr double kLeastRoomToCut = 15;

}  // namespace

Pager::Pager(Document& document, Numbering& numbering, const Paper& paper, PageFrame& frame)
    : document_(document), numbering_(numbering), frame_(frame), paperSize_(paper.Size()), area_(paper.PrintArea()) {}

void Pager::Open() {
    if (!open_)
        Begin(repeats_.size());
}

void Pager::Place(Block block) {
    Open();
    // With 40 mm left, a 300 mm block on pages that hold 250 mm gives at most 40 mm to this page,
    // and the loop goes on with the rest. If less than 15 mm is left below other content, the
    // block goes to a new page before it is cut.
    while (block.height > 0 && !Fits(block.height)) {
        const double room = Bottom(false) - y_;
        const bool tallerThanPage = !HasContent() || block.height > Bottom(false) - bodyTop_;
        if (tallerThanPage && room >= kLeastRoomToCut) {
            Push(block.TakeTop(room));
            End(false);
            Open();
        } else if (HasContent()) {
            Overflow();
        } else if (first_) {
            // An empty first page is given up, since later pages may have a smaller head or foot;
            // if there is no room there either, it throws.
            End(false);
            Open();
        } else {
            throw UserError("The headers and footers of the report design leave no room on the page.");
        }
    }
    Push(std::move(block));
}

void Pager::PlaceAtFoot(Block block) {
    Open();
    if (!Fits(block.height, true) && block.height <= Bottom(true) - bodyTop_) {
        Break();
        Open();
    }
    // With the bottom at 280, a block of 30 and `y_` at 100, the block starts at 250. A body that
    // reaches lower pushes it down instead of being overprinted.
    y_ = std::max(y_, Bottom(true) - block.height);
    Place(std::move(block));
}

void Pager::Break() {
    if (HasContent())
        End(false);
}

void Pager::Finish() {
    // Opens a page even if nothing was placed, so a design page yields at least one sheet.
    Open();
    if (!Fits(0, true)) {
        Break();
        Open();
    }
    End(true);
}

void Pager::BeginKeep() {
    // The page must be open before the index is taken, because Begin puts the repeated headings
    // into `body_`.
    Open();
    keeps_.push_back(body_.size());
}

void Pager::HoldForNext() {
    Open();
    hold_ = hold_.value_or(body_.size());
}

void Pager::BeginRepeat(Block heading) {
    Place(heading);
    // The copy just placed carries the outline entry; the repeats must not add it again.
    heading.outline.clear();
    repeats_.push_back({std::move(heading), body_.size() - 1});
}

bool Pager::Fits(double height, bool last) const {
    return y_ + height <= Bottom(last) + kTolerance;
}

void Pager::Push(Block block) {
    const double top = std::exchange(y_, y_ + block.height);
    if (block.height > 0 || !block.pageShares.empty() || !block.marks.empty())
        body_.push_back({std::move(block), top});
}

// Starts the next page with the outermost keep that does not head this page already.
void Pager::Overflow() {
    // An index not above `repeated_` means that the group already heads this page, so moving it
    // would gain no room.
    size_t from = hold_ > repeated_ ? *hold_ : body_.size();
    for (const size_t start : keeps_) {
        if (start > repeated_)
            from = std::min(from, start);
    }
    std::vector<Placed> moved(std::make_move_iterator(body_.begin() + static_cast<std::ptrdiff_t>(from)),
                              std::make_move_iterator(body_.end()));
    body_.resize(from);

    // End wipes these indices, so they are saved first and shifted afterwards. With `from` at 5
    // and one repeated heading on the new page, a keep that began at 7 begins at 3.
    const std::vector<size_t> keeps = keeps_;
    std::vector<std::optional<size_t>> originals;
    for (const Repeat& repeat : repeats_)
        originals.push_back(repeat.original >= from ? repeat.original : std::nullopt);

    End(false);
    // A heading whose original moves to the new page is not printed there as a repeat too.
    Begin(static_cast<size_t>(std::ranges::count(originals, std::optional<size_t>())));
    for (size_t i = 0; i < keeps.size(); ++i)
        keeps_[i] = keeps[i] >= from ? keeps[i] - from + repeated_ : 0;
    for (size_t i = 0; i < originals.size(); ++i) {
        if (originals[i])
            repeats_[i].original = *originals[i] - from + repeated_;
    }
    for (Placed& placed : moved)
        Push(std::move(placed.block));
}

void Pager::Begin(size_t repeats) {
    open_ = true;
    document_.sheets.push_back({.size = paperSize_});
    numbering_.AddSheet();
    Write(frame_.Underlay(first_), area_.top());

    Block head = frame_.Head(first_);
    y_ = area_.top() + head.height;
    Write(std::move(head), area_.top());
    for (size_t i = 0; i < repeats; ++i)
        Push(repeats_[i].heading);
    repeated_ = body_.size();
    bodyTop_ = y_;
}

void Pager::End(bool last) {
    // The body goes before the foot, because Write feeds the page shares to their tallies and the
    // foot may read them.
    for (Placed& placed : body_)
        Write(std::move(placed.block), placed.top);
    body_.clear();
    Block foot = frame_.Foot(first_, last);
    const double top = area_.bottom() - foot.height;
    Write(std::move(foot), top);

    open_ = false;
    first_ = last;
    hold_.reset();
    std::ranges::fill(keeps_, 0);
    for (Repeat& repeat : repeats_)
        repeat.original.reset();
}

void Pager::Write(Block block, double top) {
    for (const auto& [tally, sample] : block.pageShares)
        tally->Add(sample);
    if (!block.outline.isEmpty()) {
        const int sheet = static_cast<int>(document_.sheets.size()) - 1;
        document_.outline.push_back({block.outline, block.outlineLevel, sheet, top});
    }
    for (Mark& mark : block.marks) {
        mark.box.translate(area_.left(), top);
        document_.sheets.back().marks.push_back(std::move(mark));
    }
}

}  // namespace platform::report
