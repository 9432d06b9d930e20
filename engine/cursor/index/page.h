#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/storage/table/index_file_base.h"

namespace dovudu {

// The numbers are stored.
enum class PageType : Byte { Root, Internal, Leaf, RootLeaf, Data };

// One page of an index file. Its entries, numbered from 0, lie in key order and at a fixed width, so that they can be
// searched in place: the key, a number (a leaf's record or a branch's child page) and, in a branch of an index with
// key statistics, the count of keys below that child. Only on disk are a leaf's keys compressed.
//
// A page does not know its index: whoever reads it says which one it belongs to. It is written with zeros after its
// entries, and each entry's number is 1 or more: a damaged count of keys or number would otherwise answer short, so a
// read refuses a page whose last entry or the bytes after it break this, and a reader a number of 0 that it takes.
class TDOVUDUPage final : public TDOVUDUBuffer {
public:
    explicit TDOVUDUPage(const IndexFileBase& file) : file_(file) {}

    // Makes it an empty page of that index, without neighbours.
    void Reset(int indexPos, PageType type);

    PageType Type() const { return type_; }
    bool IsLeaf() const { return type_ == PageType::Leaf || type_ == PageType::RootLeaf; }
    // A leaf stays a leaf and a branch a branch.
    void SetRoot(bool root);
    // The neighbours on the same level; 0 for none. The right one also chains data pages and free pages.
    std::int32_t LeftNumber() const { return leftNumber_; }
    std::int32_t RightNumber() const { return rightNumber_; }
    void SetLeftNumber(std::int32_t number);
    void SetRightNumber(std::int32_t number);

    int KeySize() const { return keySize_; }
    int NumberOfKeys() const { return numberOfKeys_; }
    const Byte* GetKey(int entry) const { return bytes_.data() + entry * entrySize_; }
    std::int32_t GetRecordNumber(int entry) const { return ReadLE<std::int32_t>(GetKey(entry) + keySize_); }
    // Raises the file's corruption error, for what a reader of the page finds.
    [[noreturn]] void RaiseDamage() const { file_.CorruptError(); }

    // The leaf keys below one entry, below the entries before it, and below all. A branch without statistics says 0.
    int GetLowerKeyCount(int entry) const;
    int GetPageKeyCount(int entry) const;
    int GetTotalLowerKeyCount() const { return GetPageKeyCount(numberOfKeys_); }
    void SetLowerKeyCount(int entry, int count);

    // The new entry gets the number `entry`. The page may overflow; the caller then moves entries off it.
    void InsertKey(int entry, const Byte* key, std::int32_t number, int lowerKeyCount = 0);
    void DeleteKey(int entry);
    // Of a branch.
    void UpdateKey(int entry, const Byte* key);
    // Moves entries between this page and its right neighbour until this one holds `count`.
    void ShareWith(TDOVUDUPage& right, int count);

    // How many entries fit when they are not compressed.
    int GetMaximumKeys() const { return BodySize() / entrySize_; }
    int BodySize() const { return file_.BlockSize() - kPageHeaderSize; }
    // The bytes that the entries take on disk; CompressedSize is 0 for a page that is not compressed.
    int CompressedSize() const;
    int StoredSize() const { return IsCompressed() ? CompressedSize() : numberOfKeys_ * entrySize_; }
    bool PageDataOverflowed() const { return StoredSize() > BodySize(); }

    // The BodySize() bytes of a data page.
    ConstByteSpan Data() const { return bytes_; }
    ByteSpan EditData();

    void Initialize(int indexPos) override { Shape(indexPos, PageType::Leaf); }
    void Read(ConstByteSpan block, int indexPos) override;
    // Adds the record numbers of a leaf of that index, as the file has it, to `numbers` without expanding its keys.
    // The page is left empty. Raises the file's corruption error for a block that is no such leaf.
    void ReadRecordNumbers(ConstByteSpan block, int indexPos, std::vector<std::int32_t>& numbers);
    void Write(ByteSpan block) const override;
    // Every search of the index passes its branches, and they are few.
    bool WorthKeeping() const override { return type_ == PageType::Root || type_ == PageType::Internal; }

private:
    // What compression leaves out of a key: bytes that it shares with the key before, and zeros before its suffix.
    struct Omitted {
        int duplicate = 0;
        int trailing = 0;
    };

    void Shape(int indexPos, PageType type);
    Byte* Entry(int entry) { return bytes_.data() + entry * entrySize_; }
    bool HasKeyCounts() const { return entrySize_ > keySize_ + 4; }

    bool IsCompressed() const { return dropsDuplicates_ || dropsTrailing_; }
    int SuffixSize(int duplicateCount) const;
    Omitted OmittedFrom(int entry) const;
    // 0 for an entry that does not exist.
    int CompressedSizeOf(int entry) const;
    void Compress(Byte* body) const;
    // Answers the bytes after the entries.
    ConstByteSpan Expand(ConstByteSpan body);
    // The most bytes that one entry takes on disk, with the bytes that say what compression left out of it.
    int LongestStoredEntry() const { return entrySize_ + (dropsDuplicates_ ? 1 : 0) + (dropsTrailing_ ? 1 : 0); }

    const IndexFileBase& file_;
    PageType type_ = PageType::Leaf;
    int numberOfKeys_ = 0;
    std::int32_t leftNumber_ = 0;
    std::int32_t rightNumber_ = 0;
    int keySize_ = 0;
    int entrySize_ = 4;
    bool keyUnique_ = false;
    bool dropsDuplicates_ = false;
    bool dropsTrailing_ = false;
    Bytes bytes_;
    // Worked out when first needed, then kept up to date by each insertion and deletion.
    mutable std::optional<int> compressedSize_;
};

}  // namespace dovudu
