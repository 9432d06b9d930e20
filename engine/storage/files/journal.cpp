#include "engine/storage/files/journal.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <ranges>

#include "engine/base/os.h"
#include "engine/base/text/strings.h"
#include "engine/storage/files/byte_fields.h"
#include "engine/storage/files/flipped_bit.h"
#include "engine/storage/format/file_headers.h"

namespace dovudu {
namespace {

// The body's length (0: retired) and its CRC-32.
constexpr std::size_t kHeaderSize = 8;
// A journal larger than this is taken as damaged.
constexpr std::int64_t kLargestJournal = std::int64_t{1} << 31;
// No file of a table reaches this: it counts its blocks in an int32, and none is larger than 64 KiB.
constexpr std::int64_t kLargestTableFile = std::int64_t{1} << 48;
// The fewest bytes that the body gives a file, with its names and lengths, and a piece.
constexpr std::size_t kLeastFile = 13;
constexpr std::size_t kLeastPiece = 22;

}  // namespace

std::uint32_t JournalChecksum(ConstByteSpan bytes) {
    uLong crc = crc32(0, nullptr, 0);
    for (std::size_t done = 0; done < bytes.size();) {
        const auto part = static_cast<uInt>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        crc = crc32(crc, bytes.data() + done, part);
        done += part;
    }
    return static_cast<std::uint32_t>(crc);
}

namespace {

// A piece holds every byte that its write overwrites, so that the journal's own size bounds its length, unless the
// write met the end of the file: the length that the file had before the commit, which made it longer. There the bytes
// it holds end, or the write begins past it.
bool HoldsWhatItOverwrites(const JournalFile& file, const JournalImage& image) {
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
    std::size_t size = kHeaderSize + 6;
    for (const JournalPiece& piece : pieces) {
        size += 22 + piece.before.size();
    }
    Bytes bytes;
    bytes.reserve(size + files.size() * 64);
    bytes.resize(kHeaderSize);
    FieldWriter out(bytes);
    out.Value<std::uint8_t>(synced ? 1 : 0);
    out.Value<std::uint16_t>(static_cast<std::uint16_t>(files.size()));
    for (const JournalFile& file : files) {
        out.Text(file.name);
        out.Text(file.table);
        out.Value<std::int64_t>(file.oldSize);
        out.Value<std::uint8_t>(file.dataFile ? 1 : 0);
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
    const ConstByteSpan body = ConstByteSpan(bytes).subspan(kHeaderSize);
    WriteLE<std::int32_t>(&bytes[0], static_cast<std::int32_t>(body.size()));
    WriteLE<std::uint32_t>(&bytes[4], JournalChecksum(body));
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
        const auto dataFile = in.Value<std::uint8_t>();
        file.dataFile = dataFile == 1;
        if (in.Failed()) {
            return false;
        }
        if (checked) {
            tables.push_back(file.table);
        }
        if (!IsBareName(file.name) || !IsBareName(file.table) || file.oldSize < -1 ||
            file.oldSize > kLargestTableFile || dataFile > 1) {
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
    const ConstByteSpan body = bytes.subspan(kHeaderSize, length);
    Bytes repaired(bytes.begin(), bytes.end());
    if (const std::optional<std::uint64_t> bit = FlippedBit(body, sum)) {
        repaired[kHeaderSize + *bit / 8] ^= static_cast<Byte>(1u << (*bit % 8));
        return repaired;
    }
    if (std::popcount(JournalChecksum(body) ^ sum) == 1) {
        WriteLE<std::uint32_t>(&repaired[4], JournalChecksum(body));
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
    if (bytes.size() < kHeaderSize) {
        return {};
    }
    const auto length = ReadLE<std::int32_t>(&bytes[0]);
    if (length <= 0) {
        return {};
    }
    const auto sum = ReadLE<std::uint32_t>(&bytes[4]);
    // Cut short: by a write of it that never finished, which a journal grown beyond its file's old length makes on
    // its own (see CommitJournal::Begin), or by damage once it was on the disk. What there is reads as it was written.
    if (static_cast<std::size_t>(length) > bytes.size() - kHeaderSize) {
        JournalContent unchecked;
        std::vector<std::string> none;
        ReadBody(bytes.subspan(kHeaderSize), false, unchecked, none);
        if (unchecked.files.empty()) {
            return {};
        }
        return {.unchecked = std::move(unchecked)};
    }
    const ConstByteSpan body = bytes.subspan(kHeaderSize, length);
    if (JournalChecksum(body) != sum) {
        // A write cut short over an older journal leaves that one's bytes after its own, and differs from what it
        // wrote in many bits; damage on the disk in one, which the checksum finds.
        if (const std::optional<Bytes> repaired = WithOneBitPutRight(bytes, length, sum)) {
            if (JournalRead read = DecodeJournal(*repaired); read.content) {
                return {.unchecked = std::move(read.content)};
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

// The file stays, retired, for the next session that writes here.
CommitJournal::~CommitJournal() = default;

FileName CommitJournal::NameOf(const std::string& root) const {
    return {folder_ + root + std::string(kJournalExtension), inMemory_};
}

// The file is kept open alone, so that nobody takes a live journal of this session for a dead one. A journal that a
// session before left retired is taken again: its blocks are on the disk already, and a sync writes only the data.
// A journal that grows beyond what the file holds is written to an empty file, so that nothing of an older journal is
// left inside its length, to be read as its own should the file end before the journal does. The emptied file is first
// made longer than the journal, with room for longer ones to come: a write of it cut short then leaves the file longer
// than the journal, which reads as a write that never finished, and the journals that follow seldom outgrow the file,
// each of which costs the sync that follows it the file's blocks anew.
void CommitJournal::Begin(ConstByteSpan bytes, bool toDisk) {
    if (root_.empty()) {
        TakeFile();
    }
    const std::int64_t length = std::ssize(bytes);
    if (length > size_) {
        if (size_ > 0) {
            file_.SetSize(0);
        }
        size_ = std::max(length, std::clamp(2 * length, kJournalRoom, kJournalKept));
        file_.SetSize(size_);
    }
    file_.WriteAt(0, bytes);
    if (toDisk) {
        file_.Flush();
    }
}

void CommitJournal::TakeFile() {
    for (const std::string& root : GetFileNames(folder_, inMemory_, kJournalExtension)) {
        if (!file_.TryOpenFile(NameOf(root), FileAccess::Exclusive)) {
            // A damaged one stays as it is, for whoever looks into it; one whose checksum does not hold, for whoever
            // locks its tables to tell whether its commit had begun.
            if (const JournalRead read = ReadJournal(file_); !read.content && !read.damaged && !read.unchecked) {
                root_ = root;
                size_ = file_.GetSize();
                return;
            }
            file_.CloseFile();
        }
    }
    const std::string prefix = std::to_string(OSGetThreadID()) + "-";
    for (int counter = 0;; ++counter) {
        const std::string root = prefix + std::to_string(counter);
        const std::error_code error = file_.TryOpenFile(NameOf(root), FileAccess::CreateNew);
        if (!error) {
            // A synced journal is no use after a loss of power unless its name is on the disk too.
            SyncFolder(folder_, inMemory_);
            root_ = root;
            size_ = 0;
            return;
        }
        if (error != std::errc::file_exists && error != std::errc::device_or_resource_busy) {
            RaiseFileError(NameOf(root), error);
        }
    }
}

namespace {

// Only space depends on it, so a failure is let go.
void CutBack(TDOVUDUEngineFile& file, std::int64_t size) noexcept {
    try {
        if (size > kJournalKept) {
            file.SetSize(kJournalKept);
        }
    } catch (const std::exception&) {
    }
}

}  // namespace

// The header is zeroed first. Should the power go before either reaches the disk, the journal reads as live or, cut
// short, as unfinished; a synced commit stands either way.
void CommitJournal::Retire(bool toDisk) {
    const std::array<Byte, kHeaderSize> retired{};
    file_.WriteAt(0, retired);
    CutBack(file_, size_);
    size_ = std::min(size_, kJournalKept);
    if (toDisk) {
        file_.Flush();
    }
}

void CommitJournal::Abandon() noexcept {
    file_.CloseFile();
    root_.clear();
}

JournalRead ReadJournal(TDOVUDUEngineFile& file) {
    const std::int64_t size = file.GetSize();
    if (size < static_cast<std::int64_t>(kHeaderSize) || size > kLargestJournal) {
        return {};
    }
    std::array<Byte, kHeaderSize> header;
    file.ReadAt(0, header);
    if (ReadLE<std::int32_t>(header.data()) <= 0) {
        return {};
    }
    Bytes bytes(size);
    bytes.resize(file.ReadSomeAt(0, bytes));
    return DecodeJournal(bytes);
}

LeftJournal ReadLeftJournal(const FileName& name) {
    TDOVUDUEngineFile file;
    if (const std::error_code error = file.TryOpenFile(name, FileAccess::Shared)) {
        // Its writer has it, or it has gone; any other failure may hide a commit to put back.
        if (error == std::errc::device_or_resource_busy || error == std::errc::no_such_file_or_directory) {
            return {};
        }
        RaiseFileError(name, error);
    }
    LeftJournal left;
    static_cast<JournalRead&>(left) = ReadJournal(file);
    left.opened = true;
    return left;
}

namespace {

enum class Found { Whole, InPart, MovedOn, Unavailable };

// The update stamp of the table before the commit, from what its data file's header held.
std::optional<std::uint32_t> StampBefore(const JournalContent& content, const std::string& table) {
    for (const JournalImage& image : content.images) {
        const JournalFile& file = content.files[image.file];
        if (file.dataFile && image.offset == 0 && image.before.size() >= sizeof(std::uint32_t) &&
            SameText(file.table, table)) {
            return ReadLE<std::uint32_t>(image.before.data());
        }
    }
    return std::nullopt;
}

// Whether one of the others began from a stamp that this commit's writes had raised: it came after this one.
bool CommittedSince(const JournalContent& content, const std::string& table, std::span<const JournalContent> others) {
    const std::optional<std::uint32_t> before = StampBefore(content, table);
    return before && std::ranges::any_of(others, [&](const JournalContent& other) {
               const std::optional<std::uint32_t> since = StampBefore(other, table);
               // The stamp counts on past its largest value.
               return since && static_cast<std::int32_t>(*since - *before) > 0;
           });
}

// What a commit wrote over a data file's header, as far as the header before it tells: the bytes, and which of them
// are known.
struct Written {
    Bytes bytes;
    std::vector<bool> known;
};

// Every commit raises the update stamp by one, and of the rest of the header nothing is known; but emptying the table
// starts the stamp again from 1, writes the data file's header alone, and leaves nothing unknown but the time.
std::vector<Written> WhatTheCommitMayHaveWritten(ConstByteSpan before, bool headerAlone) {
    constexpr std::size_t kStamp = sizeof(std::uint32_t);
    std::vector<Written> written;
    Written next{.bytes = Bytes(before.begin(), before.end()), .known = std::vector<bool>(before.size())};
    WriteLE<std::uint32_t>(next.bytes.data(), ReadLE<std::uint32_t>(before.data()) + 1);
    std::fill_n(next.known.begin(), kStamp, true);
    written.push_back(std::move(next));
    if (headerAlone) {
        HeaderBytes full{};
        std::copy_n(before.begin(), std::min(before.size(), full.size()), full.begin());
        const HeaderBytes emptied = EmptiedDataHeader(full);
        Written empty{.bytes = Bytes(emptied.begin(), emptied.begin() + std::ssize(before)),
                      .known = std::vector<bool>(before.size(), true)};
        for (std::size_t i = kDataHeaderTimeOffset; i < kDataHeaderTimeOffset + sizeof(double) && i < before.size();
             ++i) {
            empty.known[i] = false;
        }
        written.push_back(std::move(empty));
    }
    return written;
}

// Whether a data file's header, neither as it was nor as the commit wrote it, is this journal's own write of it cut
// short by the power: the commit's, its first bytes as the commit wrote them and the rest as before; or the putting
// back of a commit that failed, the first bytes as before and the rest as the commit wrote them. Where the bytes that
// the tear reached are known, they must be those; where the rest tells all that the commit wrote, its sum must hold.
// No later commit writes a stamp that this one wrote, or had before it, while this journal can be found live: see
// journal.h.
bool TornByThisJournal(ConstByteSpan now, ConstByteSpan before, std::uint32_t afterSum, bool headerAlone) {
    if (before.size() < sizeof(std::uint32_t) || now.size() < before.size()) {
        return false;
    }
    now = now.first(before.size());
    // The bytes from here on are as they were, and up to there as well.
    std::size_t reached = before.size();
    while (reached > 0 && now[reached - 1] == before[reached - 1]) {
        --reached;
    }
    std::size_t kept = 0;
    while (kept < before.size() && now[kept] == before[kept]) {
        ++kept;
    }
    return std::ranges::any_of(WhatTheCommitMayHaveWritten(before, headerAlone), [&](const Written& written) {
        const auto agrees = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) {
                if (written.known[i] && now[i] != written.bytes[i]) {
                    return false;
                }
            }
            return true;
        };
        if (agrees(0, reached)) {
            return true;
        }
        if (!agrees(kept, now.size())) {
            return false;
        }
        const auto unknown = std::ranges::find(written.known, false) - written.known.begin();
        if (static_cast<std::size_t>(unknown) < kept) {
            return true;
        }
        Bytes whole = written.bytes;
        std::copy(now.begin() + static_cast<std::ptrdiff_t>(kept), now.end(),
                  whole.begin() + static_cast<std::ptrdiff_t>(kept));
        return JournalChecksum(whole) == afterSum;
    });
}

// What the file holds where the piece was written: never more than it has there, whatever the piece says it wrote.
Bytes WhatIsThere(TDOVUDUEngineFile& file, const JournalImage& image) {
    Bytes now(static_cast<std::size_t>(std::clamp<std::int64_t>(file.GetSize() - image.offset, 0, image.length)));
    now.resize(file.ReadSomeAt(image.offset, now));
    return now;
}

// What became of one table's share of the commit.
Found Inspect(const JournalContent& content, const std::string& table, std::span<const JournalTarget> targets,
              std::span<const JournalContent> others) {
    if (CommittedSince(content, table, others)) {
        return Found::MovedOn;
    }
    bool whole = true;
    std::vector<int> pieces(content.files.size());
    for (const JournalImage& image : content.images) {
        ++pieces[image.file];
    }
    for (std::size_t i = 0; i < content.files.size(); ++i) {
        if (SameText(content.files[i].table, table) && !targets[i].file && !targets[i].gone) {
            return Found::Unavailable;
        }
    }
    for (const JournalImage& image : content.images) {
        const JournalFile& file = content.files[image.file];
        TDOVUDUEngineFile* const target = targets[image.file].file;
        if (!SameText(file.table, table) || !target) {
            continue;
        }
        const Bytes now = WhatIsThere(*target, image);
        const bool header = file.dataFile && image.offset == 0;
        const bool asWritten =
            (header || content.synced) && now.size() == image.length && JournalChecksum(now) == image.afterSum;
        const bool asBefore =
            now.size() >= image.before.size() && std::equal(image.before.begin(), image.before.end(), now.begin());
        if (header && !asWritten && !asBefore &&
            !TornByThisJournal(now, image.before, image.afterSum, pieces[image.file] == 1)) {
            return Found::MovedOn;
        }
        whole &= asWritten && content.synced;
    }
    return whole ? Found::Whole : Found::InPart;
}

// An emptying that stands may have died before its cut of the files reached the disk: the blocks past the headers'
// ends are no longer the table's, and a data or BLOB file must end where its header says. Cutting again changes
// nothing. An index file may stay longer than its header says.
void FinishCuts(const JournalContent& content, std::span<const JournalTarget> targets) {
    std::vector<int> pieces(content.files.size());
    for (const JournalImage& image : content.images) {
        ++pieces[image.file];
    }
    std::vector<TDOVUDUEngineFile*> cut;
    const auto cutTo = [&](TDOVUDUEngineFile& file, std::int64_t length) {
        if (file.GetSize() > length) {
            file.SetSize(length);
            cut.push_back(&file);
        }
    };
    for (const JournalImage& image : content.images) {
        TDOVUDUEngineFile* const file = targets[image.file].file;
        if (!file || !content.files[image.file].dataFile || image.offset != 0 || pieces[image.file] != 1) {
            continue;
        }
        HeaderBytes header;
        const std::optional<std::int64_t> length =
            file->ReadSomeAt(0, header) == header.size() ? EmptiedDataFileLength(header) : std::nullopt;
        if (!length) {
            continue;
        }
        cutTo(*file, *length);
        for (std::size_t i = 0; i < content.files.size(); ++i) {
            if (targets[i].blobs && targets[i].file &&
                SameText(content.files[i].table, content.files[image.file].table)) {
                cutTo(*targets[i].file, kFileHeaderSize);
            }
        }
    }
    FlushTogether(cut);
}

}  // namespace

bool PutJournalBack(const FileName& name, const JournalContent& content, const JournalFileOpener& open,
                    std::span<const JournalContent> others) {
    std::vector<JournalTarget> targets;
    for (const JournalFile& file : content.files) {
        targets.push_back(open(file));
    }
    std::vector<std::string> restore;
    bool whole = true;
    for (const std::string& table : content.Tables()) {
        switch (Inspect(content, table, targets, others)) {
            // A journal is judged once, with what every one of its tables shows: a table left out could hold what
            // tells that the commit stands.
            case Found::Unavailable: return false;
            case Found::InPart:
                whole = false;
                restore.push_back(table);
                break;
            case Found::Whole: restore.push_back(table); break;
            case Found::MovedOn: break;
        }
    }
    if (whole) {
        FinishCuts(content, targets);
        return true;
    }
    const auto restores = [&](std::uint16_t file) {
        return targets[file].file && std::ranges::any_of(restore, [&](const std::string& table) {
                   return SameText(table, content.files[file].table);
               });
    };
    // Putting back never makes a file longer: what was there before the commit lies within the length the file had
    // then, which is the one it has now where the commit did not make it longer. Anything else was never there.
    std::vector<std::int64_t> lengths(content.files.size(), -1);
    for (const JournalImage& image : content.images) {
        if (!restores(image.file) || image.before.empty()) {
            continue;
        }
        std::int64_t& had = lengths[image.file];
        if (had < 0) {
            had = targets[image.file].file->GetSize();
            if (content.files[image.file].oldSize >= 0) {
                had = std::min(had, content.files[image.file].oldSize);
            }
        }
        if (image.offset + std::ssize(image.before) > had) {
            RaiseDamagedJournal(name);
        }
    }
    std::vector<TDOVUDUEngineFile*> written;
    const auto touch = [&](TDOVUDUEngineFile* file) {
        if (std::ranges::find(written, file) == written.end()) {
            written.push_back(file);
        }
    };
    for (std::uint16_t i = 0; i < content.files.size(); ++i) {
        TDOVUDUEngineFile* const file = targets[i].file;
        if (restores(i) && content.files[i].oldSize >= 0 && file->GetSize() > content.files[i].oldSize) {
            file->SetSize(content.files[i].oldSize);
            touch(file);
        }
    }
    for (const JournalImage& image : content.images | std::views::reverse) {
        if (restores(image.file) && !image.before.empty()) {
            targets[image.file].file->WriteAt(image.offset, image.before);
            touch(targets[image.file].file);
        }
    }
    FlushTogether(written);
    return true;
}

JournalBegun CommitBegan(const JournalContent& unchecked, const JournalFileOpener& open) {
    std::vector<std::optional<JournalTarget>> targets(unchecked.files.size());
    std::vector<int> pieces(unchecked.files.size());
    for (const JournalImage& image : unchecked.images) {
        ++pieces[image.file];
    }
    bool unavailable = false;
    for (const JournalImage& image : unchecked.images) {
        const JournalFile& file = unchecked.files[image.file];
        if (!file.dataFile || image.offset != 0 || image.before.size() < sizeof(std::uint32_t)) {
            continue;
        }
        std::optional<JournalTarget>& target = targets[image.file];
        if (!target) {
            target = open(file);
        }
        if (!target->file) {
            unavailable |= !target->gone;
            continue;
        }
        const Bytes now = WhatIsThere(*target->file, image);
        const bool asWritten = now.size() == image.length && JournalChecksum(now) == image.afterSum;
        const bool asBefore =
            now.size() >= image.before.size() && std::equal(image.before.begin(), image.before.end(), now.begin());
        if (asWritten || (!asBefore && TornByThisJournal(now, image.before, image.afterSum, pieces[image.file] == 1))) {
            return JournalBegun::Yes;
        }
    }
    return unavailable ? JournalBegun::Unknown : JournalBegun::No;
}

void RetireLeftJournal(const FileName& name) {
    TDOVUDUEngineFile file(name, FileAccess::Shared);
    const std::array<Byte, kHeaderSize> retired{};
    file.WriteAt(0, retired);
    CutBack(file, file.GetSize());
    file.Flush();
}

void RaiseDamagedJournal(const FileName& name) {
    RaiseError(DOVUDU_HEADERCORRUPT, {.databaseName = name.databaseName, .tableName = name.path});
}

}  // namespace dovudu
