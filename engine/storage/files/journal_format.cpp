// The journal's bytes: what a commit writes into its file, and what a file read back holds.

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <ranges>

#include "engine/base/text/strings.h"
#include "engine/storage/files/byte_fields.h"
#include "engine/storage/files/flipped_bit.h"
#include "engine/storage/files/framing.h"
#include "engine/storage/files/journal.h"

namespace dovudu {
namespace {

// No file of a table reaches this: it counts its blocks in an int32, and none is larger than 64 KiB.
constexpr std::int64_t kLargestTableFile = std::int64_t{1} << 48;
// The fewest bytes that the body gives a file, with its names and lengths, and a piece.
constexpr std::size_t kLeastFile = 13;
// What the byte after a file's lengths says.
constexpr std::uint8_t kDataFile = 1;
constexpr std::uint8_t kLengthBefore = 2;  // the file's length before the commit follows
constexpr std::size_t kLeastPiece = 22;

}  // namespace

namespace {

// A piece holds every byte that its write overwrites, so that the journal's own size bounds its length, unless the
// write met the end of the file: the length that the file had before the commit, which made it longer. There the bytes
// it holds end, or the write begins past it. What it overwrote lies within the file's length before the commit.
bool HoldsWhatItOverwrites(const JournalFile& file, const JournalImage& image) {
    if (file.lengthBefore >= 0 && !image.before.empty() &&
        image.offset + std::ssize(image.before) > file.lengthBefore) {
        return false;
    }
    if (image.before.size() == image.length) {
        return true;
    }
    return file.oldSize >= 0 && (image.before.empty() ? image.offset >= file.oldSize
                                                      : image.offset + std::ssize(image.before) == file.oldSize);
}

// A commit writes a file from the front to its end, so what it writes of a file that it makes longer ends within the
// old length and the bytes that it adds there.
bool WithinGrowth(const JournalContent& content) {
    std::vector<std::int64_t> ends(content.files.size());
    for (std::size_t i = 0; i < content.files.size(); ++i) {
        ends[i] = content.files[i].oldSize;
    }
    for (const JournalImage& image : content.images) {
        ends[image.file] += image.length - static_cast<std::int64_t>(image.before.size());
    }
    return std::ranges::all_of(content.images, [&](const JournalImage& image) {
        return content.files[image.file].oldSize < 0 || image.offset + image.length <= ends[image.file];
    });
}

}  // namespace

bool JournalRead::Holds(std::string_view table) const {
    return damaged && (tables.empty() ||
                       std::ranges::any_of(tables, [&](const std::string& name) { return SameText(name, table); }));
}

bool JournalContent::Names(std::string_view table) const {
    return std::ranges::any_of(files, [&](const JournalFile& file) { return SameText(file.table, table); });
}

std::vector<std::string> JournalContent::Tables() const {
    std::vector<std::string> tables;
    for (const JournalFile& file : files) {
        if (std::ranges::none_of(tables, [&](const std::string& table) { return SameText(table, file.table); })) {
            tables.push_back(file.table);
        }
    }
    return tables;
}

Bytes EncodeJournal(std::span<const JournalFile> files, std::span<const JournalPiece> pieces, bool synced) {
    std::size_t size = kFrameHeaderSize + 6;
    for (const JournalPiece& piece : pieces) {
        size += 22 + piece.before.size();
    }
    Bytes bytes;
    bytes.reserve(size + files.size() * 64);
    bytes.resize(kFrameHeaderSize);
    FieldWriter out(bytes);
    out.Value<std::uint8_t>(synced ? 1 : 0);
    out.Value<std::uint16_t>(static_cast<std::uint16_t>(files.size()));
    for (const JournalFile& file : files) {
        out.Text(file.name);
        out.Text(file.table);
        out.Value<std::int64_t>(file.oldSize);
        out.Value<std::uint8_t>((file.dataFile ? kDataFile : 0) | (file.lengthBefore >= 0 ? kLengthBefore : 0));
        if (file.lengthBefore >= 0) {
            out.Value<std::int64_t>(file.lengthBefore);
        }
    }
    out.Value<std::uint32_t>(static_cast<std::uint32_t>(pieces.size()));
    for (const JournalPiece& piece : pieces) {
        out.Value<std::uint16_t>(piece.file);
        out.Value<std::int64_t>(piece.offset);
        out.Value<std::uint32_t>(piece.length);
        out.Value<std::uint32_t>(static_cast<std::uint32_t>(piece.before.size()));
        out.Raw(piece.before);
        out.Value<std::uint32_t>(piece.afterSum);
    }
    WriteFrameHeader(bytes);
    return bytes;
}

Bytes EncodeJournal(const JournalContent& content) {
    std::vector<JournalPiece> pieces;
    for (const JournalImage& image : content.images) {
        pieces.push_back({image.file, image.offset, image.length, image.before, image.afterSum});
    }
    return EncodeJournal(content.files, pieces, content.synced);
}

namespace {

// Reads the body's files and pieces. Where its checksum held, all of it is checked, and what does not fit is damage; in
// a body whose checksum does not hold, what reads as sound is kept and the rest let go.
bool ReadBody(ConstByteSpan body, bool checked, JournalContent& content, std::vector<std::string>& tables) {
    FieldReader in(body);
    const auto synced = in.Value<std::uint8_t>();
    content.synced = synced == 1;
    if (synced > 1 && checked) {
        return false;
    }
    // A count makes room only for what the rest of the body can hold.
    const auto files = in.Value<std::uint16_t>();
    if (files > in.Left() / kLeastFile && checked) {
        return false;
    }
    for (std::uint16_t i = 0; i < files && !in.Failed(); ++i) {
        JournalFile file;
        file.name = in.Text();
        file.table = in.Text();
        file.oldSize = in.Value<std::int64_t>();
        const auto flags = in.Value<std::uint8_t>();
        file.dataFile = (flags & kDataFile) != 0;
        if ((flags & kLengthBefore) != 0) {
            file.lengthBefore = in.Value<std::int64_t>();
        }
        if (in.Failed()) {
            return false;
        }
        if (checked) {
            tables.push_back(file.table);
        }
        // A file that the commit made longer reached no further before it than its old length.
        const bool lengthHolds =
            (flags & kLengthBefore) == 0 || (file.lengthBefore >= 0 && file.lengthBefore <= kLargestTableFile &&
                                             (file.oldSize < 0 || file.lengthBefore <= file.oldSize));
        if (!IsBareName(file.name) || !IsBareName(file.table) || file.oldSize < -1 ||
            file.oldSize > kLargestTableFile || flags > (kDataFile | kLengthBefore) || !lengthHolds) {
            return false;
        }
        content.files.push_back(std::move(file));
    }
    const auto images = in.Value<std::uint32_t>();
    if (images > in.Left() / kLeastPiece && checked) {
        return false;
    }
    content.images.reserve(std::min<std::size_t>(images, in.Left() / kLeastPiece));
    for (std::uint32_t i = 0; i < images && !in.Failed(); ++i) {
        JournalImage image;
        image.file = in.Value<std::uint16_t>();
        image.offset = in.Value<std::int64_t>();
        image.length = in.Value<std::uint32_t>();
        image.before = in.Raw(in.Value<std::uint32_t>());
        image.afterSum = in.Value<std::uint32_t>();
        if (in.Failed() || image.file >= content.files.size() || image.offset < 0 ||
            image.offset > kLargestTableFile - image.length || image.before.size() > image.length ||
            (checked && !HoldsWhatItOverwrites(content.files[image.file], image))) {
            return false;
        }
        content.images.push_back(std::move(image));
    }
    return !in.Failed() && in.AtEnd() && WithinGrowth(content);
}

}  // namespace

namespace {

// The journal with the one bit put right whose flip on the disk explains why its checksum does not hold: in its body,
// its checksum or its length. None where no single bit does: a write of it that never finished.
std::optional<Bytes> WithOneBitPutRight(ConstByteSpan bytes, std::int32_t length, std::uint32_t sum) {
    const ConstByteSpan body = bytes.subspan(kFrameHeaderSize, length);
    Bytes repaired(bytes.begin(), bytes.end());
    if (const std::optional<std::uint64_t> bit = FlippedBit(body, sum)) {
        repaired[kFrameHeaderSize + *bit / 8] ^= static_cast<Byte>(1u << (*bit % 8));
        return repaired;
    }
    if (std::popcount(FrameChecksum(body) ^ sum) == 1) {
        WriteLE<std::uint32_t>(&repaired[4], FrameChecksum(body));
        return repaired;
    }
    // A shorter length: a longer one would have found the journal cut short.
    std::vector<std::size_t> lengths;
    for (int bit = 0; bit < 31; ++bit) {
        if ((length & (1 << bit)) != 0) {
            lengths.push_back(static_cast<std::size_t>(length & ~(1 << bit)));
        }
    }
    std::ranges::sort(lengths);
    uLong crc = crc32(0, nullptr, 0);
    std::size_t summed = 0;
    for (const std::size_t shorter : lengths) {
        crc = crc32(crc, body.data() + summed, static_cast<uInt>(shorter - summed));
        summed = shorter;
        if (shorter > 0 && static_cast<std::uint32_t>(crc) == sum) {
            WriteLE<std::int32_t>(&repaired[0], static_cast<std::int32_t>(shorter));
            return repaired;
        }
    }
    return std::nullopt;
}

}  // namespace

JournalRead DecodeJournal(ConstByteSpan bytes) {
    if (bytes.size() < kFrameHeaderSize) {
        return {};
    }
    // 0 for a retired journal; no length reaches the sign bit.
    const auto length = static_cast<std::int32_t>(FramedLength(bytes));
    if (length <= 0) {
        return {};
    }
    const auto sum = FramedChecksum(bytes);
    // Cut short: by a write of it that never finished, which a journal grown beyond its file's old length makes on
    // its own (see CommitJournal::Begin), or by damage once it was on the disk. What there is reads as it was written.
    if (static_cast<std::size_t>(length) > bytes.size() - kFrameHeaderSize) {
        JournalContent unchecked;
        std::vector<std::string> none;
        ReadBody(bytes.subspan(kFrameHeaderSize), false, unchecked, none);
        if (unchecked.files.empty()) {
            return {};
        }
        return {.unchecked = std::move(unchecked)};
    }
    const ConstByteSpan body = bytes.subspan(kFrameHeaderSize, length);
    if (FrameChecksum(body) != sum) {
        // A write cut short over an older journal leaves that one's bytes after its own, and a loss of power leaves
        // some of its sectors as they were: it differs from what it wrote in many bits, and its pieces and lengths may
        // be the older one's, which tell nothing of this commit. Damage on the disk in one bit the checksum finds.
        if (const std::optional<Bytes> repaired = WithOneBitPutRight(bytes, length, sum)) {
            if (JournalRead read = DecodeJournal(*repaired); read.content) {
                return {.unchecked = std::move(read.content), .oneBit = true};
            }
        }
        return {};
    }
    // From here on the checksum holds, and what does not fit is damage, not a write that broke off.
    JournalRead read;
    JournalContent content;
    if (!ReadBody(body, true, content, read.tables)) {
        read.damaged = true;
        return read;
    }
    return {.content = std::move(content)};
}

}  // namespace dovudu
