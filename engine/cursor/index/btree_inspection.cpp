// What looks at a whole tree: verification, the dump and the space statistics.

#include <fmt/format.h>

#include <array>
#include <vector>

#include "engine/base/sparse_bitmap.h"
#include "engine/base/text/strings.h"
#include "engine/cursor/index/btree.h"

namespace dovudu {

// What one call of Verify carries through its walk. The walk goes depth first and from left to
// right, so each page can be held against the page met before it on its level, and each key
// against the key before it.
struct BTree::Verification {
    // The page met last on a level, and the one that it says comes next.
    struct Level {
        // 0 until a page of the level is met, so the first page of a level must name no left
        // neighbour.
        std::int32_t page = 0;
        std::int32_t right = 0;
    };

    std::int32_t recordsUsed = 0;
    std::array<Level, kMaxDepth + 1> levels{};
    int leafDepth = 0;
    // A copy, since the next leaf's first key is compared with it after the leaf that it came from
    // has been let go.
    Bytes lastKey;
};

void BTree::VisitPages(const std::function<void(const TDOVUDUPage&)>& visit) const {
    const std::int32_t root = file_.GetRootPageNumber(indexPos_);
    SparseBitmap met(file_.BlocksUsed());
    // With no root the stack starts empty, and nothing is visited.
    for (std::vector<std::int32_t> pending(root == 0 ? 0 : 1, root); !pending.empty();) {
        const Pinned<TDOVUDUPage> page = Load(pending.back());
        pending.pop_back();
        // A page met twice means that branches share a child or lead in a circle. Without this
        // check the walk might not end, and Clear would free a page twice.
        if (met.BitSet(page->Number())) {
            file_.CorruptError();
        }
        met.SetBit(page->Number());
        visit(*page);
        // Children are pushed last to first, so that the first is popped next. The numbers in a
        // leaf name records, not pages, so none are pushed.
        for (int entry = page->IsLeaf() ? 0 : page->NumberOfKeys(); entry-- > 0;) {
            pending.push_back(page->GetRecordNumber(entry));
        }
    }
}

bool BTree::Verify(int keyCount, std::int32_t recordsUsed) const {
    try {
        file_.RequireBuilt(indexPos_);
        Verification state{.recordsUsed = recordsUsed};
        const Pinned<TDOVUDUPage> root = LoadRoot();
        const int found = root ? VerifyNextIndexPage(*root, 1, state) : 0;
        // The right link of a level's last page can be checked only once the walk is over. Levels
        // that the tree does not reach still hold 0 and pass.
        return (keyCount < 0 || found == keyCount) &&
               std::ranges::all_of(state.levels, [](const auto& level) { return level.right == 0; });
    } catch (const EDOVUDUEngineError& error) {
        // Only a broken rule makes the answer false. Other errors say nothing about the tree and
        // go on to the caller.
        if (error.ErrorCode() != DOVUDU_INDEXCORRUPT) {
            throw;
        }
        return false;
    }
}

int BTree::VerifyNextIndexPage(const TDOVUDUPage& page, int depth, Verification& state) const {
    const auto require = [this](bool rule) {
        if (!rule) {
            file_.CorruptError();
        }
    };
    // LoadChild raises at kMaxDepth, so the depth stays within the array, which has one place more
    // than that.
    Verification::Level& level = state.levels[depth];
    // Both directions must agree: if page 5 was met last on the level and page 9 comes now, 9 must
    // name 5 on its left and 5 must have named 9 on its right.
    require(page.LeftNumber() == level.page && (level.page == 0 || level.right == page.Number()));
    level = {page.Number(), page.RightNumber()};

    if (page.IsLeaf()) {
        require(state.leafDepth == 0 || state.leafDepth == depth);
        state.leafDepth = depth;
        for (int entry = 0; entry < page.NumberOfKeys(); ++entry) {
            const Byte* key = page.GetKey(entry);
            require(page.GetRecordNumber(entry) >= 1 && page.GetRecordNumber(entry) <= state.recordsUsed);
            // The last key is kept from leaf to leaf, so the order is checked across page borders
            // too.
            require(state.lastKey.empty() || keys_.Compare(key, state.lastKey) > 0);
            state.lastKey.assign(key, key + keys_.KeySize());
        }
        return page.NumberOfKeys();
    }
    int total = 0;
    for (int entry = 0; entry < page.NumberOfKeys(); ++entry) {
        const Pinned<TDOVUDUPage> child = LoadChild(page, entry, depth);
        require(keys_.Compare(child->GetKey(0), Whole(page.GetKey(entry))) == 0);
        const int below = VerifyNextIndexPage(*child, depth + 1, state);
        // The count is made from the leaves upward and then compared with what the branch holds,
        // so a wrong count shows at the branch entry that has it.
        require(!HasKeyStatistics() || below == page.GetLowerKeyCount(entry));
        total += below;
    }
    return total;
}

std::string BTree::DumpIndex() const {
    // Indexed by the numeric value of the page type, so the order here must follow that enum.
    static constexpr std::array kTitles{"Root Page # ", "Internal Page # ", "External Page # ",
                                        "Root/External Page # "};
    const std::string rule(30, '=');
    std::string text;
    VisitPages([&](const TDOVUDUPage& page) {
        text += fmt::format("\r\n\r\n{}{}\r\n{}\r\nKey Count: {}\r\nTotal Page Size: {}\r\n{}\r\n",
                            kTitles.at(static_cast<int>(page.Type())), page.Number(), rule, page.NumberOfKeys(),
                            page.CompressedSize(), rule);
        for (int entry = 0; entry < page.NumberOfKeys(); ++entry) {
            text += fmt::format("{}\r\n\r\nRow/Page Pointer: {}\r\n\r\n",
                                UpToTerminator(AsText(Whole(page.GetKey(entry)))), page.GetRecordNumber(entry));
        }
    });
    return text;
}

IndexSpaceStats BTree::GetIndexSpaceStats() const {
    IndexSpaceStats stats;
    VisitPages([&](const TDOVUDUPage& page) {
        PageSpace& space = page.IsLeaf() ? stats.external : stats.internal;
        ++space.pages;
        space.used += page.StoredSize();
        space.free += page.BodySize() - page.StoredSize();
        // Only leaves count: the keys in branches repeat the first keys of their children.
        stats.keyCount += page.IsLeaf() ? page.NumberOfKeys() : 0;
    });
    return stats;
}

}  // namespace dovudu
