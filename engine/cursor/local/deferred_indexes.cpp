// Secondary indexes whose keys are left out while a table is filled, and built at the end from its records, so that
// each of their pages is written once, full, rather than again by every commit whose keys fall on it.

#include <stdexcept>

#include "engine/base/scope_exit.h"
#include "engine/cursor/local/write_frame.h"
#include "engine/cursor/text/text_index.h"

namespace dovudu {

void TDOVUDULocalCursor::DeferIndex(std::string_view name) {
    const std::optional<int> indexPos = FindIndex(name);
    if (!indexPos) {
        Raise(DOVUDU_INVALIDINDEXNAME, {.indexName = std::string(name)});
    }
    if (*indexPos == kPrimaryIndexPos) {
        throw std::logic_error("Only a secondary index is deferred");
    }
    IndexFile().SetDeferred(*indexPos, true);
}

void TDOVUDULocalCursor::DeferTextIndex() {
    if (HasTextIndex()) {
        IndexFile().SetDeferred(kTextIndexPos, true);
    }
}

int TDOVUDULocalCursor::BuildDeferredIndexes(std::int64_t budget) {
    if (Table().InTransaction()) {
        throw std::logic_error("Deferred indexes are built outside a transaction");
    }
    TDOVUDUIndexFile& file = IndexFile();
    const std::int64_t records = Table().Data().Header().recordCount;
    const auto entrySize = [&](int pos) { return static_cast<std::size_t>(layouts_[pos].KeySize()) + 4; };
    std::vector<int> building;
    std::int64_t bytes = 0;
    int left = 0;
    for (int pos = kPrimaryIndexPos + 1; pos <= IndexCount(); ++pos) {
        if (!file.IsDeferred(pos)) {
            continue;
        }
        const std::int64_t size = records * static_cast<std::int64_t>(entrySize(pos));
        if (building.empty() || bytes + size <= budget) {
            building.push_back(pos);
            bytes += size;
        } else {
            ++left;
        }
    }
    const bool textDeferred = file.IsDeferred(kTextIndexPos);
    if (building.empty()) {
        if (textDeferred) {
            // Its keys are many to a record, and sorted in groups within the budget.
            const WriteFrame frame(Table());
            const ScopeFailure stayDeferred([&] { file.SetDeferred(kTextIndexPos, true); });
            file.SetDeferred(kTextIndexPos, false);
            Tree(kTextIndexPos).Clear();
            const auto eachRecord = [&](const TextIndex::RecordVisit& visit) { ForEachRecord(visit); };
            TextIndex(*this, file).Build(budget, eachRecord, [&] { FlushBuffers(); });
            FlushBuffers();
        }
        return 0;
    }

    const WriteFrame frame(Table());
    // Room for as many entries as the header counts records is made at once, rather than for each record, and what is
    // left over is cut off after.
    std::vector<Bytes> entries(building.size());
    std::size_t room = 0;
    const auto makeRoom = [&](std::size_t count) {
        room = count;
        for (std::size_t i = 0; i < building.size(); ++i) {
            entries[i].resize(room * entrySize(building[i]));
        }
    };
    makeRoom(static_cast<std::size_t>(records));
    std::size_t taken = 0;
    ForEachRecord([&](std::int32_t number, ConstByteSpan record) {
        if (taken == room) {
            makeRoom(2 * room + 1);
        }
        for (std::size_t i = 0; i < building.size(); ++i) {
            const KeyLayout& keys = layouts_[building[i]];
            Byte* const entry = &entries[i][taken * entrySize(building[i])];
            keys.BuildKey(record.data(), entry);
            WriteLE<std::int32_t>(entry + keys.KeySize(), number);
        }
        ++taken;
        return true;
    });
    makeRoom(taken);
    // A build that fails writes nothing, and leaves the indexes deferred.
    const ScopeFailure stayDeferred([&] {
        for (const int pos : building) {
            file.SetDeferred(pos, true);
        }
    });
    for (std::size_t i = 0; i < building.size(); ++i) {
        const int pos = building[i];
        file.SetDeferred(pos, false);
        // What writes left there before the index was deferred.
        Tree(pos).Clear();
        if (!Tree(pos).Build(entries[i])) {
            RaiseKeyViolationError(pos);
        }
        Bytes().swap(entries[i]);
    }
    FlushBuffers();
    return left + (textDeferred ? 1 : 0);
}

}  // namespace dovudu
