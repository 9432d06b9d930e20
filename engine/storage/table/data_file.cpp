#include "engine/storage/table/data_file.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <new>
#include <tuple>
#include <utility>

#include "engine/base/text/strings.h"
#include "engine/base/values/date_time.h"
#include "engine/base/values/numbers.h"
#include "engine/storage/format/record_hash.h"
#include "engine/storage/table/table_manager.h"

namespace dovudu {
namespace {

// What the size and the place of every block of the table's files follow from.
auto Geometry(const TDOVUDUDataHeader& header) {
    return std::tuple(header.fieldCount, header.recordLength, header.indexPageSize, header.blobBlockSize,
                      header.encrypted);
}

// Each piece begins with the count of records in it, and whether its arena has let it go.
struct PieceHead {
    std::size_t live;
    bool left;
};
constexpr std::size_t kPieceSize = 64 * 1024;
constexpr std::size_t kAlignment = alignof(std::max_align_t);
constexpr std::size_t kPieceStart = (sizeof(PieceHead) + kAlignment - 1) / kAlignment * kAlignment;
// Larger records take an allocation of their own, so that a piece holds many.
constexpr std::size_t kLargestFromPiece = kPieceSize / 16;

void FreePieceIfDone(PieceHead* head) noexcept {
    if (head->live == 0 && head->left) {
        ::operator delete(head);
    }
}

}  // namespace

void* RecordArena::Allocate(std::size_t size) {
    size = (size + kAlignment - 1) / kAlignment * kAlignment;
    if (size > kLargestFromPiece) {
        return nullptr;
    }
    if (!piece_ || used_ + size > kPieceSize) {
        Leave();
        piece_ = static_cast<std::byte*>(::operator new(kPieceSize));
        ::new (piece_) PieceHead{.live = 0, .left = false};
        used_ = kPieceStart;
    }
    void* const memory = piece_ + used_;
    used_ += size;
    ++reinterpret_cast<PieceHead*>(piece_)->live;
    static_cast<Head*>(memory)->piece = piece_;
    return memory;
}

void RecordArena::Free(void* memory) noexcept {
    auto* const head = static_cast<PieceHead*>(static_cast<Head*>(memory)->piece);
    --head->live;
    FreePieceIfDone(head);
}

void RecordArena::Leave() noexcept {
    if (piece_) {
        auto* const head = reinterpret_cast<PieceHead*>(std::exchange(piece_, nullptr));
        head->left = true;
        FreePieceIfDone(head);
    }
}

TDOVUDUDataFile::TDOVUDUDataFile(TDOVUDUTableManager& table)
    : TDOVUDUBufferedFile(table, header_, DOVUDU_FILECORRUPT) {}

TDOVUDUBufferedFile::Layout TDOVUDUDataFile::CalculateLayout() const {
    return {.headerSize = kFileHeaderSize + kFieldDefinitionSize * header_.fieldCount,
            .blockSize = header_.recordLength,
            .bufferSize = header_.recordLength,
            .cacheLimit = EngineManager().settings.dataCache};
}

std::unique_ptr<TDOVUDUBuffer> TDOVUDUDataFile::CreateBuffer() {
    // The records of a cache given room of its own come in pieces too, which go back to the system whole once the cache
    // lets its records go.
    return TDOVUDURecord::Make(BlockSize(), Table().ResultSet() || HasCacheLimit() ? &arena_ : nullptr);
}

std::unique_ptr<TDOVUDUBuffer> TDOVUDUDataFile::CreateAppendedBuffer() {
    // Records appended in a run wait in the cache, all of them, until they are written, and most go at once after
    // that: once those waiting fill a piece, the next come from pieces, one after another, rather than an allocation
    // each. Those that the cache keeps on are the last appended, and lie together in the last pieces. A record
    // appended now and then keeps an allocation of its own, which does not hold a piece for as long as it is kept.
    const bool inRun = DirtyBytes() >= static_cast<std::int64_t>(kPieceSize);
    return TDOVUDURecord::Make(BlockSize(), inRun || Table().ResultSet() || HasCacheLimit() ? &arena_ : nullptr);
}

HeaderBytes TDOVUDUDataFile::HeaderToWrite() {
    header_.lastUpdated = TimeStampToDateTime(CurrentTimeStamp());
    return EncodeHeader(header_);
}

void TDOVUDUDataFile::TakeHeader(const HeaderBytes& bytes) {
    TDOVUDUDataHeader header;
    DecodeHeader(bytes, header);
    const bool possible = header.fieldCount <= kMaxFields && header.indexPageSize >= kMinIndexPageSize &&
                          header.indexPageSize <= kMaxIndexPageSize;
    // A repair reads the header as this does, and cannot mend one that it cannot read.
    if (!possible) {
        RaiseBeyondRepair();
    }
    // Nobody can restructure a table that is open here.
    if (!fields_.empty() && Geometry(header) != Geometry(header_)) {
        File().Raise(DOVUDU_HEADERCORRUPT);
    }
    header_ = std::move(header);
}

void TDOVUDUDataFile::RaiseBeyondRepair() {
    const FileName& name = File().Name();
    RaiseError(DOVUDU_HEADERCORRUPT, {.databaseName = name.databaseName,
                                      .tableName = name.tableName.empty() ? name.path : name.tableName,
                                      .beyondRepair = true,
                                      .file = EngineFile::Data});
}

void TDOVUDUDataFile::ClearHeader() {
    header_.lastRecordId = header_.lastAutoIncId = header_.recordCount = 0;
}

// Called under a lock, after which every write made before it shows in the mapping as in the file: a writer on this
// machine writes the header before it lets its write lock go, and the mapping shows each write once it has returned.
// Only where the file cannot be watched is the stamp read from it, with the byte of a commit under way in that read.
bool TDOVUDUDataFile::CheckForChanges(bool* underWay) {
    if (const std::optional<Watched> watched = WatchedHeader()) {
        if (underWay) {
            *underWay = watched->underWay;
        }
        return watched->stamp != header_.updateStamp;
    }
    std::array<Byte, kCommitUnderWayOffset + 1> bytes;
    const ByteSpan read = underWay ? ByteSpan(bytes) : ByteSpan(bytes).first(sizeof header_.updateStamp);
    File().ReadAt(0, read);
    if (underWay) {
        *underWay = bytes[kCommitUnderWayOffset] != 0;
    }
    return ReadLE<std::uint32_t>(bytes.data()) != header_.updateStamp;
}

bool TDOVUDUDataFile::SeenUnchanged() {
    const std::optional<Watched> watched = WatchedHeader();
    return watched && watched->stamp == header_.updateStamp;
}

std::optional<bool> TDOVUDUDataFile::SeenChangedOrUnderWay() {
    const std::optional<Watched> watched = WatchedHeader();
    if (!watched) {
        return std::nullopt;
    }
    return watched->underWay || watched->stamp != header_.updateStamp;
}

bool TDOVUDUDataFile::CommitUnderWay() {
    bool underWay = false;
    CheckForChanges(&underWay);
    return underWay;
}

// Not a change of the table, whose stamp stays: nobody caches the byte.
void TDOVUDUDataFile::ClearCommitUnderWay() {
    constexpr Byte kClear[] = {0};
    File().WriteAt(kCommitUnderWayOffset, kClear);
}

std::optional<TDOVUDUDataFile::Watched> TDOVUDUDataFile::WatchedHeader() {
    constexpr std::size_t kWatched = kCommitUnderWayOffset + 1;
    const unsigned lostBefore = LostWatches();
    const Byte* const watched = File().Watch(kWatched);
    if (watched == nullptr) {
        return std::nullopt;
    }
    // A writer on this machine may change them as they are read.
    const auto stamp = __atomic_load_n(reinterpret_cast<const std::uint32_t*>(watched), __ATOMIC_ACQUIRE);
    const Byte underWay = __atomic_load_n(watched + kCommitUnderWayOffset, __ATOMIC_ACQUIRE);
    // Zeros in the place of a page that a cut from outside took away tell nothing: the file does.
    if (LostWatches() != lostBefore && File().Watch(kWatched) == nullptr) {
        return std::nullopt;
    }
    return Watched{.stamp = ReadLE<std::uint32_t>(reinterpret_cast<const Byte*>(&stamp)), .underWay = underWay != 0};
}

bool TDOVUDUDataFile::RecordIsWhole(ConstByteSpan record) const {
    return GetRecordID(record.data()) != 0 &&
           CalcRecordHash(fields_, record, header_.blobFieldCount > 0) == GetRecordHash(record.data());
}

std::size_t TDOVUDUDataFile::BlocksLookedAtTogether() const {
    return static_cast<std::size_t>(MD5LanesServed());
}

void TDOVUDUDataFile::SoundTogether(std::span<const TDOVUDUBuffer* const> records, std::span<bool> sound) {
    assert(records.size() <= kMostTogether);
    std::array<ConstByteSpan, kMostTogether> hashed;
    std::array<std::size_t, kMostTogether> of{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& record = static_cast<const TDOVUDURecord&>(*records[i]);
        const RecordStatus status = GetRecordStatus(record.Data());
        sound[i] = status == RecordStatus::Deleted;
        if (status == RecordStatus::Active && GetRecordID(record.Data()) != 0) {
            hashed[count] = {record.Data(), record.Size()};
            of[count++] = i;
        }
    }
    std::array<MD5Digest, kMostTogether> digests;
    CalcRecordHashes(fields_, std::span(hashed).first(count), header_.blobFieldCount > 0, digests);
    for (std::size_t i = 0; i < count; ++i) {
        sound[of[i]] = digests[i] == GetRecordHash(hashed[i].data());
    }
}

bool TDOVUDUDataFile::EndsUnwritten(std::int32_t number, ConstByteSpan record) const {
    constexpr std::int64_t kSector = 512;
    const std::int64_t start = CalculateLayout().headerSize + std::int64_t{number - 1} * std::ssize(record);
    const auto written = std::ranges::find_if(record.rbegin(), record.rend(), [](Byte byte) { return byte != 0; });
    const std::int64_t end = start + (record.rend() - written);  // past the last byte that is not zero
    return (end + kSector - 1) / kSector * kSector < start + std::ssize(record);
}

bool TDOVUDUDataFile::ChecksBlocksRead() const {
    return Table().ChecksRecords();
}

void TDOVUDUDataFile::ReadDefinitions() {
    if (header_.encrypted && !Table().Password()) {
        Table().VerifyDigest(header_.digest);
    }
    const Bytes area = ReadDefinitionArea(header_.fieldCount * kFieldDefinitionSize);
    fields_.resize(header_.fieldCount);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i] = DecodeFieldDefinition(&area[i * kFieldDefinitionSize]);
        UpdateFieldSize(fields_[i]);
        UpdateFieldDecimals(fields_[i]);
    }
}

Bytes TDOVUDUDataFile::DefinitionsToWrite() const {
    Bytes area(fields_.size() * kFieldDefinitionSize);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        EncodeFieldDefinition(fields_[i], &area[i * kFieldDefinitionSize]);
    }
    return area;
}

void TDOVUDUDataFile::AddFields(std::vector<TDOVUDUFieldDefinition> fields) {
    const auto blobFieldCount = std::ranges::count_if(fields, &TDOVUDUFieldDefinition::IsBlob);
    int recordLength = kRecordPrefixSize;
    for (const TDOVUDUFieldDefinition& field : fields) {
        recordLength += field.expressionField ? 0 : field.dataSize + 1;
    }
    if (blobFieldCount > kMaxBlobFields) {
        File().Raise(DOVUDU_BLOBLIMIT);
    }
    if (recordLength > kMaxRecordLength) {
        File().Raise(DOVUDU_RECTOOBIG);
    }
    EditHeader().fieldCount = static_cast<int>(fields.size());
    header_.blobFieldCount = static_cast<int>(blobFieldCount);
    header_.recordLength = BlockOffset(recordLength, kRecordAlignment);
    fields_ = std::move(fields);
    MarkDefinitionsDirty();
}

void TDOVUDUDataFile::UpdateFieldDefinitionByPos(int pos, const TDOVUDUFieldDefinition& field) {
    TDOVUDUFieldDefinition& stored = fields_.at(pos - 1);
    stored.fieldNum = field.fieldNum;
    stored.fieldName = field.fieldName;
    stored.subType = field.subType;
    stored.description = field.description;
    stored.required = field.required;
    stored.minimum = field.minimum;
    stored.maximum = field.maximum;
    stored.defaultValue = field.defaultValue;
    MarkDefinitionsDirty();
}

const TDOVUDUFieldDefinition* TDOVUDUDataFile::GetFieldDefinitionByNumber(int fieldNum) const {
    if (fieldNum == kRecordIdField || fieldNum == kRecordHashField) {
        return &PseudoField(fieldNum);
    }
    return fieldNum >= 1 && fieldNum <= std::ssize(fields_) ? &fields_[fieldNum - 1] : nullptr;
}

const TDOVUDUFieldDefinition* TDOVUDUDataFile::GetFieldDefinitionByName(std::string_view name) const {
    return GetFieldDefinitionByNumber(GetFieldNumber(name));
}

int TDOVUDUDataFile::GetFieldNumber(std::string_view name) const {
    for (const int pseudoField : {kRecordIdField, kRecordHashField}) {
        if (SameText(name, PseudoField(pseudoField).fieldName)) {
            return pseudoField;
        }
    }
    const auto found =
        std::ranges::find_if(fields_, [&](const auto& field) { return SameText(name, field.fieldName); });
    return found == fields_.end() ? 0 : static_cast<int>(found - fields_.begin()) + 1;
}

std::int32_t TDOVUDUDataFile::GetNextRecordID() {
    return EditHeader().lastRecordId = WrapIncInteger(header_.lastRecordId);
}

std::int32_t TDOVUDUDataFile::GetNextBlobSignature() {
    return EditHeader().lastBlobSignature = WrapIncInteger(header_.lastBlobSignature);
}

Pinned<TDOVUDURecord> TDOVUDUDataFile::GetNextFreeRecord() {
    Pinned<TDOVUDURecord> record;
    if (header_.nextFree == 0) {
        record = Pinned(static_cast<TDOVUDURecord*>(&AppendBuffer()));
    } else {
        record = GetRecord(header_.nextFree);
        // A chain that leads to a record in use is damaged; following it would overwrite that record.
        if (GetRecordStatus(record->Data()) != RecordStatus::Deleted) {
            CorruptError();
        }
        SetNextFreeNumber(GetRecordNo(record->Data()));
    }
    PutRecordNo(record->Edit(), record->Number());
    return record;
}

void TDOVUDUDataFile::SetNextFreeRecord(TDOVUDURecord& record) {
    PutRecordStatus(record.Edit(), RecordStatus::Deleted);
    PutRecordNo(record.Edit(), header_.nextFree);
    SetNextFreeNumber(record.Number());
}

}  // namespace dovudu
