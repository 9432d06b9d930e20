#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/format/field_definition.h"
#include "engine/storage/format/record_layout.h"
#include "engine/storage/table/buffered_file.h"

namespace dovudu {

// Memory for the records of a table that makes many and drops them all together, a query's result: each piece of it
// holds many records, and is given back once the arena is gone and none of its records is left, whoever held them
// last. Used by one session at a time, as its table's cache is.
class RecordArena {
public:
    RecordArena() = default;
    RecordArena(const RecordArena&) = delete;
    RecordArena& operator=(const RecordArena&) = delete;
    ~RecordArena() { Leave(); }

    // Null for a size that the pieces are too small for.
    void* Allocate(std::size_t size);
    // For memory that Allocate gave, with the piece it came from.
    static void Free(void* piece) noexcept;

    // The head of each allocation: the piece that it lies in.
    struct Head {
        void* piece;
    };

private:
    void Leave() noexcept;

    std::byte* piece_ = nullptr;  // the one being filled
    std::size_t used_ = 0;
};

// A record in the data file's cache; record_layout.h reads its prefix. Its bytes follow it in the one allocation: a
// table holds many small records, and each allocation costs more than the bytes. A head before the record tells
// whether it came from an arena.
class TDOVUDURecord final : public TDOVUDUBuffer {
public:
    static std::unique_ptr<TDOVUDURecord> Make(int recordLength, RecordArena* arena = nullptr) {
        const auto size = static_cast<std::size_t>(recordLength);
        return std::unique_ptr<TDOVUDURecord>(new (Trailing{size, arena}) TDOVUDURecord(size));
    }
    TDOVUDURecord(const TDOVUDURecord&) = delete;
    TDOVUDURecord& operator=(const TDOVUDURecord&) = delete;
    ~TDOVUDURecord() override = default;
    static void operator delete(void* record) { Release(record); }

    const Byte* Data() const { return reinterpret_cast<const Byte*>(this + 1); }
    std::size_t Size() const { return size_; }
    // The bytes, for a change that is to be written.
    Byte* Edit() {
        MarkDirty();
        return Writable();
    }

    void Initialize(int) override { std::fill_n(Writable(), size_, Byte{0}); }
    void Read(ConstByteSpan block, int) override { std::copy(block.begin(), block.end(), Writable()); }
    void Write(ByteSpan block) const override { std::copy_n(Data(), size_, block.begin()); }

private:
    struct Trailing {
        std::size_t bytes;
        RecordArena* arena;
    };
    using Head = RecordArena::Head;
    static void* operator new(std::size_t size, Trailing trailing) {
        const std::size_t whole = sizeof(Head) + size + trailing.bytes;
        void* memory = trailing.arena ? trailing.arena->Allocate(whole) : nullptr;
        if (!memory) {
            memory = ::operator new(whole);
            static_cast<Head*>(memory)->piece = nullptr;
        }
        return static_cast<Head*>(memory) + 1;
    }
    static void operator delete(void* record, Trailing) { Release(record); }
    static void Release(void* record) noexcept {
        Head* const head = static_cast<Head*>(record) - 1;
        if (head->piece) {
            RecordArena::Free(head);
        } else {
            ::operator delete(head);
        }
    }

    // The bytes are left as they come: the file fills them, by Initialize or Read, before anyone sees them.
    explicit TDOVUDURecord(std::size_t size) : size_(size) {}
    Byte* Writable() { return reinterpret_cast<Byte*>(this + 1); }

    std::size_t size_;
};

// A table's records, its field definitions and the header that describes the table.
class TDOVUDUDataFile final : public TDOVUDUBufferedFile {
public:
    explicit TDOVUDUDataFile(TDOVUDUTableManager& table);

    const TDOVUDUDataHeader& Header() const { return header_; }
    // The header, for a change that is to be written.
    TDOVUDUDataHeader& EditHeader() {
        MarkHeaderDirty();
        return header_;
    }
    // Each advances its counter; after the largest number comes 1.
    std::int32_t GetNextRecordID();
    std::int32_t GetNextBlobSignature();

    // Field number n is element n - 1.
    const std::vector<TDOVUDUFieldDefinition>& Fields() const { return fields_; }
    // These also know the two pseudo-fields. Null, or 0, when there is no such field.
    const TDOVUDUFieldDefinition* GetFieldDefinitionByNumber(int fieldNum) const;
    const TDOVUDUFieldDefinition* GetFieldDefinitionByName(std::string_view name) const;
    int GetFieldNumber(std::string_view name) const;
    // For a new table; numbers, sizes and offsets are the caller's. Raises DOVUDU_BLOBLIMIT or DOVUDU_RECTOOBIG.
    void AddFields(std::vector<TDOVUDUFieldDefinition> fields);
    // Changes what does not move data: number, name, subtype, description and the rules. `pos` counts from 1.
    void UpdateFieldDefinitionByPos(int pos, const TDOVUDUFieldDefinition& field);

    // Null unless cached: lets a caller work out its read-ahead only on a miss.
    Pinned<TDOVUDURecord> FindRecord(std::int32_t number) {
        return Pinned(static_cast<TDOVUDURecord*>(FindBuffer(number)));
    }
    // May take the read lock and throw TableChanged; see GetBuffer.
    Pinned<TDOVUDURecord> GetRecord(std::int32_t number, ReadAhead readAhead = {}) {
        return Pinned(static_cast<TDOVUDURecord*>(&GetBuffer(number, 0, readAhead)));
    }
    // Takes slot GetNextFreeNumber() and stores its number in it. A reused slot still holds the deleted record.
    Pinned<TDOVUDURecord> GetNextFreeRecord();
    // Marks the record deleted and makes it the head of the free chain.
    void SetNextFreeRecord(TDOVUDURecord& record);

    // Whether another session has written the table since the header was read. Call it under one of the table's
    // locks: it reads the stamp from the file, or from the mapping where the file is watched; and with `underWay`,
    // in the same look, whether the header shows a commit under way (kCommitUnderWayOffset).
    bool CheckForChanges(bool* underWay = nullptr);
    // That look alone, under a lock; and the byte cleared, by one who settled the commit's journal, or found none.
    bool CommitUnderWay();
    void ClearCommitUnderWay();
    // The same, without a lock or a system call, where the file can be watched; false where it cannot be told so.
    bool SeenUnchanged();
    // Whether the mapping shows the stamp moved from the header's, or a commit under way; nothing where the file cannot
    // be watched. No lock is needed.
    std::optional<bool> SeenChangedOrUnderWay();
    void CheckHeader() override;
    bool RepairHeader(const TDOVUDULogEvent& log, bool verifyOnly) override;
    // Whether the definitions are sound enough to find each field's value in a record, whatever else is wrong. Not
    // after a repair's look at the header found that it does not lay out the records that the file holds.
    bool RecordsReadable() const;
    // The head of the free chain as the header had it before a repair began to link the chain anew.
    std::int32_t FreeChainAsFound() const { return freeChainAsFound_; }
    // Whether a record that is not deleted is as its writer wrote it: it has a record ID, which a slot that was never
    // written lacks, and its values agree with its digest.
    bool RecordIsWhole(ConstByteSpan record) const;
    // Whether record `number` is zeros from a sector of the file to its end: the bytes of a write to a slot that held
    // nothing before, cut short by a loss of power.
    bool EndsUnwritten(std::int32_t number, ConstByteSpan record) const;

private:
    Layout CalculateLayout() const override;
    std::unique_ptr<TDOVUDUBuffer> CreateBuffer() override;
    std::unique_ptr<TDOVUDUBuffer> CreateAppendedBuffer() override;
    bool HeaderIsEnciphered() const override { return false; }
    HeaderBytes HeaderToWrite() override;
    void TakeHeader(const HeaderBytes& bytes) override;
    void ClearHeader() override;
    void ReadDefinitions() override;
    Bytes DefinitionsToWrite() const override;
    // Where a loss of power left a slot that the header counts unwritten, or a record torn, that is never read as a
    // row. A table's own session made the records of a temporary table and a result, and a repair reads them all.
    bool ChecksBlocksRead() const override;
    // A status byte other than active or deleted is damage: such a record is neither a row nor a deleted one.
    bool SoundAsRead(ConstByteSpan record) const override {
        const RecordStatus status = GetRecordStatus(record.data());
        return status == RecordStatus::Deleted || (status == RecordStatus::Active && RecordIsWhole(record));
    }
    // Records' digests are worked out side by side, from the records where they are cached.
    std::size_t BlocksLookedAtTogether() const override;
    void SoundTogether(std::span<const TDOVUDUBuffer* const> records, std::span<bool> sound) override;

    // DOVUDU_HEADERCORRUPT for a header that a repair cannot mend either.
    [[noreturn]] void RaiseBeyondRepair();
    // The update stamp and the byte of a commit under way as the mapping shows them; none where the file is not
    // watched.
    struct Watched {
        std::uint32_t stamp;
        bool underWay;
    };
    std::optional<Watched> WatchedHeader();
    void RepairStructure(RepairLog& log);
    // What is wrong where the definitions, as a repair would mend them, do not lay out the records of the file; none
    // where they do.
    std::optional<std::string> LayoutInDoubt();
    bool FollowedByDefinition();
    struct RecordEvidence {
        int claimed = 0;  // records not deleted that have an ID
        int whole = 0;    // of those, the ones that agree with their digest
    };
    RecordEvidence EvidenceFor(const std::vector<TDOVUDUFieldDefinition>& fields, int recordLength);

    TDOVUDUDataHeader header_;
    std::vector<TDOVUDUFieldDefinition> fields_;
    std::optional<std::string> layoutInDoubt_;  // as the last repair of the header found it
    std::int32_t freeChainAsFound_ = 0;
    RecordArena arena_;  // for a query's result, a cache given room of its own, and many records appended at once
};

}  // namespace dovudu
