#include "engine/sql/execute/result_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <utility>

#include "engine/base/scope_exit.h"
#include "engine/cursor/local_cursor.h"
#include "engine/sql/prepare/source_table.h"
#include "engine/storage/format/record_layout.h"
#include "engine/storage/session/local_database_manager.h"

namespace dovudu {
namespace {

// The first batch has its index built in one go, so most results should fit in one.
constexpr std::size_t kMaxBatchBytes = 32 << 20;

TableLocation TemporaryLocation(TDOVUDUSessionManager& session) {
    auto database = session.OpenDatabase("", session.GetPrivateDirectory());
    std::string name = static_cast<LocalDatabaseManager&>(*database).GetTempTableName();
    return {std::move(database), std::move(name)};
}

// The order of records by keys that compare as bytes. Each key's first eight bytes, as a number, settle most
// comparisons without touching the keys: the records are sorted by those with a radix sort, which keeps the order they
// came in, and only runs of equal heads compare the rest of their keys.
std::vector<std::size_t> BytewiseOrder(const Bytes& keys, std::size_t count, std::size_t keySize) {
    struct Entry {
        std::uint64_t head;
        std::size_t index;
    };
    const std::size_t headSize = std::min<std::size_t>(keySize, sizeof(std::uint64_t));
    std::vector<Entry> entries(count);
    std::array<std::array<std::size_t, 256>, sizeof(std::uint64_t)> counts{};
    for (std::size_t index = 0; index < count; ++index) {
        std::uint64_t head = 0;
        for (std::size_t byte = 0; byte < headSize; ++byte) {
            head = head << 8 | keys[index * keySize + byte];
        }
        head <<= 8 * (sizeof(head) - headSize);
        entries[index] = {head, index};
        for (std::size_t digit = 0; digit < sizeof(head); ++digit) {
            ++counts[digit][head >> 8 * digit & 0xFF];
        }
    }
    std::vector<Entry> sorted(count);
    for (std::size_t digit = 0; digit < sizeof(std::uint64_t); ++digit) {
        std::array<std::size_t, 256>& starts = counts[digit];
        if (std::ranges::find(starts, count) != starts.end()) {
            continue;  // all have the same byte here
        }
        std::exclusive_scan(starts.begin(), starts.end(), starts.begin(), std::size_t{0});
        for (const Entry& entry : entries) {
            sorted[starts[entry.head >> 8 * digit & 0xFF]++] = entry;
        }
        entries.swap(sorted);
    }
    if (keySize > headSize) {
        const auto before = [&](const Entry& first, const Entry& second) {
            const int order = std::memcmp(&keys[first.index * keySize + headSize],
                                          &keys[second.index * keySize + headSize], keySize - headSize);
            return order != 0 ? order < 0 : first.index < second.index;
        };
        for (auto run = entries.begin(); run != entries.end();) {
            const auto end = std::find_if(run + 1, entries.end(), [&](const Entry& e) { return e.head != run->head; });
            if (end - run > 1) {
                std::sort(run, end, before);
            }
            run = end;
        }
    }
    std::vector<std::size_t> order(count);
    std::ranges::transform(entries, order.begin(), &Entry::index);
    return order;
}

// Puts whole records in the order of their keys; those with equal keys stay as they came.
void SortRecords(Bytes& records, std::size_t recordSize, const KeyLayout& layout) {
    const auto keySize = static_cast<std::size_t>(layout.KeySize());
    std::vector<std::size_t> order(records.size() / recordSize);
    Bytes keys(order.size() * keySize);
    for (std::size_t index = 0; index < order.size(); ++index) {
        order[index] = index;
        layout.BuildKey(&records[index * recordSize], &keys[index * keySize]);
    }
    const auto before = [&](std::size_t first, std::size_t second) {
        return layout.Compare(&keys[first * keySize], ConstByteSpan(&keys[second * keySize], keySize)) < 0;
    };
    if (std::ranges::is_sorted(order, before)) {
        return;
    }
    if (layout.Bytewise() && keySize > 0) {
        order = BytewiseOrder(keys, order.size(), keySize);
    } else {
        std::ranges::stable_sort(order, before);
    }
    Bytes sorted;
    sorted.reserve(records.size());
    for (const std::size_t index : order) {
        const Byte* record = &records[index * recordSize];
        sorted.insert(sorted.end(), record, record + recordSize);
    }
    records = std::move(sorted);
}

}  // namespace

ResultTable::ResultTable(TDOVUDUDatabaseManager& home, const std::string& name, TableStructure structure,
                         bool keepsRecordIds)
    : location_(name.empty() ? TemporaryLocation(home.Session()) : LocateTable(home, name)),
      structure_(std::move(structure)),
      keepsRecordIds_(keepsRecordIds),
      cursor_(location_.CreateCursor(
          {.exclusive = true, .temporary = name.empty(), .resultSet = true, .suppressTriggers = true})),
      hasBlobs_(std::ranges::any_of(structure_.fields, &TDOVUDUFieldDefinition::IsBlob)) {
    if (name.empty()) {
        cursor_->SetErrorTableName("query (" + location_.tableName + ")");
        Create();
    } else {
        location_.CheckRight(DatabaseRight::Create);
    }
}

void ResultTable::Create() {
    const std::string& password = structure_.settings.password;
    auto& session = static_cast<LocalSessionManager&>(location_.database->Session());
    const bool lendsPassword = !password.empty() && !session.GetDataPassword(password);
    if (lendsPassword) {
        session.AddPassword(password);
    }
    const ScopeExit takeBack([&] {
        if (lendsPassword) {
            session.DeletePassword(password);
        }
    });
    cursor_->CreateTable(structure_, {.overwriteExisting = true, .leaveOpen = true});
}

void ResultTable::Begin(std::size_t expectedRows) {
    batch_.clear();
    expectedRows_ = expectedRows;
    holdsOldRows_ = true;
}

void ResultTable::EmptyOnce() {
    if (!std::exchange(holdsOldRows_, false)) {
        return;
    }
    if (!cursor_->IsOpen()) {
        return Create();
    }
    cursor_->DropFilter(kAllFilters);
    cursor_->ResetRange();
    cursor_->SetIndexPos(kPrimaryIndexPos);
    if (cursor_->TotalRecordCount() > 0) {
        cursor_->EmptyTable();
    }
}

ByteSpan ResultTable::NewRecord(std::int32_t recordId) {
    EmptyOnce();
    if (batch_.size() >= kMaxBatchBytes) {
        WriteBatch();
    }
    const auto size = static_cast<std::size_t>(cursor_->RecordSize());
    if (batch_.empty() && !hasBlobs_) {
        // A batch is written as soon as it reaches its limit, so it holds one row more at most.
        batch_.reserve(std::min(std::exchange(expectedRows_, 0), kMaxBatchBytes / size + 1) * size);
    }
    batch_.resize(batch_.size() + size);
    const ByteSpan record = std::span(batch_).last(size);
    PutRecordID(record.data(), keepsRecordIds_ ? recordId : 0);
    return record;
}

void ResultTable::Append(const Row& row) {
    const ByteSpan record = NewRecord(row.recordId);
    const auto fields = cursor_->Fields();
    for (std::size_t column = 0; column < row.values.size(); ++column) {
        const NativeValue& value = row.values[column];
        if (!fields[column].IsBlob()) {
            StoreFieldValue(fields[column], value, record.data());
        } else if (!value.isNull) {
            cursor_->PutBlobValue(fields[column], record, AsBytes(value.bytes));
        }
    }
    // A BLOB value lasts only until the cursor's next write.
    if (hasBlobs_) {
        WriteBatch();
    }
}

void ResultTable::WriteBatch() {
    cursor_->Mode().suppressRecordIDs = keepsRecordIds_;
    const ScopeExit restore([this] { cursor_->Mode().suppressRecordIDs = false; });
    if (hasBlobs_) {
        cursor_->AppendRecord(batch_, {.skipKeyChecks = true, .skipAutoInc = true});
    } else {
        // The result is read in the order of its index, which is quickest when the file has that order too.
        if (cursor_->Mode().temporary) {
            SortRecords(batch_, static_cast<std::size_t>(cursor_->RecordSize()), cursor_->Keys());
        }
        // The record hash tells of other sessions' changes, and a temporary table has none.
        static_cast<TDOVUDULocalCursor&>(*cursor_).AppendRecords(batch_, !cursor_->Mode().temporary);
    }
    batch_.clear();
}

void ResultTable::End() {
    EmptyOnce();
    if (!batch_.empty()) {
        WriteBatch();
    }
    batch_.shrink_to_fit();
    if (!cursor_->Mode().temporary) {
        cursor_->FlushBuffers();
    }
    cursor_->SetToBegin();
}

}  // namespace dovudu
