/*
 * Turns blocks of an index file into pages of fixed-width entries that can be edited in place, and
 * back. Shape comes first in Reset, Read and ReadRecordNumbers, because it takes the key size, the
 * entry width and the compression from the index definition, and the offsets elsewhere are worked
 * out from these. Read fills the entries, through Expand for a compressed leaf; edits work on the
 * expanded bytes; Write checks that they fit and has Compress store them. Expand and
 * ReadRecordNumbers both walk the form that Compress writes, so the three must change together.
 */
#include "engine/cursor/index/page.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "engine/base/key_encoding.h"
#include "engine/cursor/index/key_layout.h"

namespace dovudu {
namespace {

// The page type is byte 0. The fields behind it are packed without gaps: 2 bytes for the count, 4
// for each neighbour, 2 for the compressed size. Read and Write share these places.
constexpr int kKeyCountOffset = 1;
constexpr int kLeftNumberOffset = 3;
constexpr int kRightNumberOffset = 7;
constexpr int kCompressedSizeOffset = 11;
constexpr int kNumberSize = 4;

// A page is written with zeros after its entries, and every entry ends in a number from 1 on: the record's, or the
// child page's. A number of 0 would leave a row out of a read, and a count of keys that is wrong, yet fits the page,
// would hide keys: too large, the last entries are of zeros; too small, the bytes after them hold the next entry,
// which is at most `longest` bytes and ends in its number. Raises the file's corruption error where it finds either.
void CheckEntriesEnd(const IndexFileBase& file, ConstByteSpan after, int longest) {
    // Near the end of the body fewer than `longest` bytes may remain, and none when the entries
    // fill it exactly; the page then passes.
    const ConstByteSpan next = after.first(std::min<std::size_t>(after.size(), longest));
    if (std::ranges::any_of(next, [](Byte b) { return b != 0; })) {
        file.CorruptError();
    }
}

// The least number of entries, as above.
void CheckLeast(const IndexFileBase& file, std::int32_t least) {
    if (least < 1) {
        file.CorruptError();
    }
}

}  // namespace

void TDOVUDUPage::Shape(int indexPos, PageType type) {
    const TDOVUDUIndexDefinition& index = file_.GetIndexDefinition(indexPos);
    const KeyCompression compression = index.keyCompressionType;
    // Set before the width and the flags below, since IsLeaf looks at it.
    type_ = type;
    numberOfKeys_ = leftNumber_ = rightNumber_ = 0;
    keySize_ = index.keySize;
    // For a 10-byte key, 14 bytes in a leaf or in a branch without statistics, and 18 in a branch
    // with them.
    entrySize_ = keySize_ + (IsLeaf() || index.noKeyStatistics ? 1 : 2) * kNumberSize;
    keyUnique_ = index.keyUnique;
    dropsDuplicates_ = IsLeaf() && (compression == KeyCompression::Duplicate || compression == KeyCompression::Full);
    dropsTrailing_ = IsLeaf() && (compression == KeyCompression::Trailing || compression == KeyCompression::Full);
    // A data page has its whole body from the start, so that it can be written at any offset; the
    // others grow by InsertKey.
    bytes_.assign(type == PageType::Data ? BodySize() : 0, 0);
    compressedSize_.reset();
}

void TDOVUDUPage::Reset(int indexPos, PageType type) {
    MarkDirty();
    Shape(indexPos, type);
}

void TDOVUDUPage::SetRoot(bool root) {
    MarkDirty();
    if (IsLeaf()) {
        type_ = root ? PageType::RootLeaf : PageType::Leaf;
    } else {
        type_ = root ? PageType::Root : PageType::Internal;
    }
}

void TDOVUDUPage::SetLeftNumber(std::int32_t number) {
    MarkDirty();
    leftNumber_ = number;
}

void TDOVUDUPage::SetRightNumber(std::int32_t number) {
    MarkDirty();
    rightNumber_ = number;
}

ByteSpan TDOVUDUPage::EditData() {
    MarkDirty();
    return bytes_;
}

int TDOVUDUPage::GetLowerKeyCount(int entry) const {
    if (IsLeaf()) {
        return 1;
    }
    return HasKeyCounts() ? ReadLE<std::int32_t>(GetKey(entry) + keySize_ + kNumberSize) : 0;
}

// With counts of 5, 7 and 3, entry 2 answers 12, and 3, the number of entries, answers 15. In a
// leaf each entry counts once, so the position is the answer.
int TDOVUDUPage::GetPageKeyCount(int entry) const {
    if (IsLeaf()) {
        return entry;
    }
    unsigned count = 0;  // Unsigned, because the counts of a damaged page may add up to anything.
    for (int i = 0; i < entry; ++i) {
        count += GetLowerKeyCount(i);
    }
    return static_cast<int>(count);
}

void TDOVUDUPage::SetLowerKeyCount(int entry, int count) {
    if (HasKeyCounts()) {
        MarkDirty();
        WriteLE<std::int32_t>(Entry(entry) + keySize_ + kNumberSize, count);
    }
}

// `entry` may be NumberOfKeys(), which appends. `key` must not point into this page, whose bytes
// move before it is copied.
void TDOVUDUPage::InsertKey(int entry, const Byte* key, std::int32_t number, int lowerKeyCount) {
    MarkDirty();
    // What an entry takes on disk depends on the key before it, so the entry now at this place
    // changes too. Its old size goes out before the bytes move; its new size comes in with that of
    // the new entry.
    if (compressedSize_) {
        *compressedSize_ -= CompressedSizeOf(entry);
    }
    bytes_.insert(bytes_.begin() + entry * entrySize_, entrySize_, 0);
    ++numberOfKeys_;
    std::copy_n(key, keySize_, Entry(entry));
    WriteLE<std::int32_t>(Entry(entry) + keySize_, number);
    SetLowerKeyCount(entry, lowerKeyCount);
    if (compressedSize_) {
        *compressedSize_ += CompressedSizeOf(entry) + CompressedSizeOf(entry + 1);
    }
}

void TDOVUDUPage::DeleteKey(int entry) {
    MarkDirty();
    // The entry behind the deleted one gets another key before it, so both sizes go out, and that
    // entry is measured again once it has moved down.
    if (compressedSize_) {
        *compressedSize_ -= CompressedSizeOf(entry) + CompressedSizeOf(entry + 1);
    }
    const auto first = bytes_.begin() + entry * entrySize_;
    bytes_.erase(first, first + entrySize_);
    --numberOfKeys_;
    if (compressedSize_) {
        *compressedSize_ += CompressedSizeOf(entry);
    }
}

void TDOVUDUPage::UpdateKey(int entry, const Byte* key) {
    // The compressed size is not adjusted here, which is right only because a branch is never
    // compressed.
    assert(!IsLeaf());
    if (std::memcmp(GetKey(entry), key, keySize_) != 0) {
        MarkDirty();
        std::copy_n(key, keySize_, Entry(entry));
    }
}

// `count` must be from 0 to the entries of both pages together. With 10 here and 4 on the right, a
// count of 7 moves the last 3 to the front of the right page, and a count of 12 takes its first 2.
// Neighbour numbers and the parent's entries are not touched.
void TDOVUDUPage::ShareWith(TDOVUDUPage& right, int count) {
    if (right.entrySize_ != entrySize_ || &right == this) {
        file_.CorruptError();
    }
    if (count < numberOfKeys_) {
        right.bytes_.insert(right.bytes_.begin(), bytes_.begin() + count * entrySize_, bytes_.end());
        bytes_.resize(count * entrySize_);
    } else {
        const auto end = right.bytes_.begin() + (count - numberOfKeys_) * entrySize_;
        bytes_.insert(bytes_.end(), right.bytes_.begin(), end);
        right.bytes_.erase(right.bytes_.begin(), end);
    }
    // Needs the old numberOfKeys_, so it comes first: 4 + 10 - 7 = 7 in the example.
    right.numberOfKeys_ += numberOfKeys_ - count;
    numberOfKeys_ = count;
    for (TDOVUDUPage* page : {this, &right}) {
        page->MarkDirty();
        page->compressedSize_.reset();
    }
}

int TDOVUDUPage::CompressedSize() const {
    if (!IsCompressed()) {
        return 0;
    }
    if (!compressedSize_) {
        compressedSize_ = 0;
        for (int entry = 0; entry < numberOfKeys_; ++entry) {
            *compressedSize_ += CompressedSizeOf(entry);
        }
    }
    return *compressedSize_;
}

// The record ID of a non-unique key is stored apart from the rest, unless the shared bytes reach it.
int TDOVUDUPage::SuffixSize(int duplicateCount) const {
    // With a 14-byte key, 9 shared bytes leave 5, so the last 4 stay apart; 10 shared bytes leave
    // only those 4, and the answer is 0. It depends on nothing but the stored count, so a reader
    // finds the same boundary as the writer.
    return !keyUnique_ && keySize_ - duplicateCount > kKeySuffixSize ? kKeySuffixSize : 0;
}

TDOVUDUPage::Omitted TDOVUDUPage::OmittedFrom(int entry) const {
    const ConstByteSpan key(GetKey(entry), keySize_);
    Omitted omitted;
    if (dropsDuplicates_ && entry > 0) {
        omitted.duplicate = GetDuplicateCount({GetKey(entry - 1), key.size()}, key);
    }
    const int suffix = SuffixSize(omitted.duplicate);
    // Counting starts behind the shared bytes, so that no byte is left out twice. Once the shared
    // bytes reach the record ID, no zeros are dropped, as only bytes of the ID remain.
    if (dropsTrailing_ && (keyUnique_ || suffix > 0)) {
        omitted.trailing = GetTrailingCount(key.first(keySize_ - suffix).subspan(omitted.duplicate));
    }
    return omitted;
}

int TDOVUDUPage::CompressedSizeOf(int entry) const {
    if (entry >= numberOfKeys_) {
        return 0;
    }
    const Omitted omitted = OmittedFrom(entry);
    // A non-unique 14-byte key with both compressions, 5 shared bytes and 3 zeros before its
    // suffix takes 2 + 18 - 5 - 3 = 12 bytes.
    return (dropsDuplicates_ ? 1 : 0) + (dropsTrailing_ ? 1 : 0) + entrySize_ - omitted.duplicate - omitted.trailing;
}

void TDOVUDUPage::Compress(Byte* body) const {
    for (int entry = 0; entry < numberOfKeys_; ++entry) {
        const auto [duplicate, trailing] = OmittedFrom(entry);
        if (dropsDuplicates_) {
            *body++ = static_cast<Byte>(duplicate);
        }
        if (dropsTrailing_) {
            *body++ = static_cast<Byte>(trailing);
        }
        const Byte* key = GetKey(entry);
        const int tailStart = keySize_ - SuffixSize(duplicate);
        // In the example of 12 bytes, the two counts are followed by key bytes 5 and 6, then by
        // bytes 10 to 17: the record ID and the entry's number.
        body = std::copy(key + duplicate, key + tailStart - trailing, body);
        body = std::copy(key + tailStart, key + entrySize_, body);
    }
}

ConstByteSpan TDOVUDUPage::Expand(ConstByteSpan body) {
    const auto take = [&](int size) {
        // The size is negative when the two counts of an entry add up to more than the key can
        // hold.
        if (size < 0 || size > std::ssize(body)) {
            file_.CorruptError();
        }
        return std::exchange(body, body.subspan(size)).first(size);
    };
    // Every stored entry holds at least its record number.
    if (numberOfKeys_ * kNumberSize > BodySize()) {
        file_.CorruptError();
    }
    // The zeros matter: trailing bytes that were left out are never copied, they just stay as they
    // are here.
    bytes_.assign(numberOfKeys_ * entrySize_, 0);
    for (int entry = 0; entry < numberOfKeys_; ++entry) {
        const int storedDuplicate = dropsDuplicates_ ? take(1)[0] : 0;
        // The first entry has no key before it; its count byte is taken all the same, but not
        // used.
        const int duplicate = entry == 0 ? 0 : storedDuplicate;
        const int trailing = dropsTrailing_ ? take(1)[0] : 0;
        const int tailStart = keySize_ - SuffixSize(duplicate);
        // Taken before the shared bytes are copied, so that counts too large for the key are
        // refused before `duplicate` serves as a length.
        const ConstByteSpan middle = take(tailStart - trailing - duplicate);
        Byte* key = Entry(entry);
        if (duplicate > 0) {
            std::copy_n(key - entrySize_, duplicate, key);
        }
        std::ranges::copy(middle, key + duplicate);
        std::ranges::copy(take(entrySize_ - tailStart), key + tailStart);
    }
    return body;
}

void TDOVUDUPage::Read(ConstByteSpan block, int indexPos) {
    if (block[0] > static_cast<Byte>(PageType::Data)) {
        file_.CorruptError();
    }
    Shape(indexPos, PageType{block[0]});
    leftNumber_ = ReadLE<std::int32_t>(&block[kLeftNumberOffset]);
    rightNumber_ = ReadLE<std::int32_t>(&block[kRightNumberOffset]);
    const ConstByteSpan body = block.subspan(kPageHeaderSize);
    if (type_ == PageType::Data) {
        bytes_.assign(body.begin(), body.end());
        return;
    }
    // Both ways below check the count against the body before they copy by it. The stored
    // compressed size is not read back; CompressedSize works it out when asked.
    numberOfKeys_ = ReadLE<std::uint16_t>(&block[kKeyCountOffset]);
    ConstByteSpan after;
    if (IsCompressed()) {
        after = Expand(body);
    } else if (numberOfKeys_ <= GetMaximumKeys()) {
        bytes_.assign(body.begin(), body.begin() + numberOfKeys_ * entrySize_);
        after = body.subspan(numberOfKeys_ * entrySize_);
    } else {
        file_.CorruptError();
    }
    // The entries before the last are looked at as they are used (LeafEntry::RecordNumber).
    if (numberOfKeys_ > 0) {
        CheckLeast(file_, GetRecordNumber(numberOfKeys_ - 1));
        CheckEntriesEnd(file_, after, LongestStoredEntry());
    }
}

void TDOVUDUPage::ReadRecordNumbers(ConstByteSpan block, int indexPos, std::vector<std::int32_t>& numbers) {
    if (block[0] > static_cast<Byte>(PageType::Data)) {
        file_.CorruptError();
    }
    Shape(indexPos, PageType{block[0]});
    const int count = ReadLE<std::uint16_t>(&block[kKeyCountOffset]);
    ConstByteSpan body = block.subspan(kPageHeaderSize);
    if (!IsLeaf() || count == 0 || count * kNumberSize > BodySize()) {
        file_.CorruptError();
    }
    if (!IsCompressed()) {
        if (count > GetMaximumKeys()) {
            file_.CorruptError();
        }
        // One check of the smallest number after the loop stands for a check of each. On an error,
        // `numbers` may therefore already hold some from this block.
        std::int32_t least = std::numeric_limits<std::int32_t>::max();
        for (int entry = 0; entry < count; ++entry) {
            least = std::min(least, numbers.emplace_back(ReadLE<std::int32_t>(&body[entry * entrySize_ + keySize_])));
        }
        CheckLeast(file_, least);
        return CheckEntriesEnd(file_, body.subspan(count * entrySize_), LongestStoredEntry());
    }
    // As Expand walks the stored entries; each ends in its record number.
    std::int32_t least = std::numeric_limits<std::int32_t>::max();
    const int flags = (dropsDuplicates_ ? 1 : 0) + (dropsTrailing_ ? 1 : 0);
    const Byte* at = body.data();
    const Byte* const end = at + body.size();
    numbers.reserve(numbers.size() + count);
    if (!dropsDuplicates_) {
        // Without shared leading bytes every entry's tail has the same length, and only the trailing bytes left out
        // vary from one to the next.
        const int tailStart = keySize_ - SuffixSize(0);
        const int tail = entrySize_ - tailStart;
        for (int entry = 0; entry < count; ++entry) {
            // With no byte left the count is taken as 0, and the check of the room below refuses
            // the entry.
            const int trailing = dropsTrailing_ && at < end ? at[0] : 0;
            const int middle = tailStart - trailing;
            if (middle < 0 || end - at - flags < middle + tail) {
                file_.CorruptError();
            }
            // For a unique 10-byte key with 6 zeros left out, the step is 1 + 4 + 4 = 9 bytes, the
            // last 4 of them the record number.
            at += flags + middle + tail;
            least = std::min(least, numbers.emplace_back(ReadLE<std::int32_t>(at - kNumberSize)));
        }
        CheckLeast(file_, least);
        return CheckEntriesEnd(file_, {at, end}, LongestStoredEntry());
    }
    for (int entry = 0; entry < count; ++entry) {
        if (end - at < flags) {
            file_.CorruptError();
        }
        const int duplicate = dropsDuplicates_ && entry > 0 ? at[0] : 0;
        // The trailing count is the last of the flag bytes, behind the duplicate count.
        const int trailing = dropsTrailing_ ? at[flags - 1] : 0;
        const int tailStart = keySize_ - SuffixSize(duplicate);
        const int middle = tailStart - trailing - duplicate;
        // Compared as lengths before `at` moves, so that it never passes `end`.
        if (middle < 0 || end - at - flags < middle + entrySize_ - tailStart) {
            file_.CorruptError();
        }
        at += flags + middle + entrySize_ - tailStart;
        least = std::min(least, numbers.emplace_back(ReadLE<std::int32_t>(at - kNumberSize)));
    }
    CheckLeast(file_, least);
    CheckEntriesEnd(file_, {at, end}, LongestStoredEntry());
}

// Bytes behind the entries are not written, so `block` must come with zeros there for Read to
// accept the page.
void TDOVUDUPage::Write(ByteSpan block) const {
    // Only a split that failed half-way leaves a page like this.
    if (PageDataOverflowed()) {
        file_.CorruptError();
    }
    block[0] = static_cast<Byte>(type_);
    WriteLE<std::uint16_t>(&block[kKeyCountOffset], static_cast<std::uint16_t>(numberOfKeys_));
    WriteLE<std::int32_t>(&block[kLeftNumberOffset], leftNumber_);
    WriteLE<std::int32_t>(&block[kRightNumberOffset], rightNumber_);
    WriteLE<std::uint16_t>(&block[kCompressedSizeOffset], static_cast<std::uint16_t>(CompressedSize()));
    if (IsCompressed()) {
        Compress(&block[kPageHeaderSize]);
    } else {
        std::copy(bytes_.begin(), bytes_.end(), &block[kPageHeaderSize]);
    }
}

}  // namespace dovudu
