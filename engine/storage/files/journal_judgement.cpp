// The judgement of a journal that a writer left: whether its commit stands, and putting back what it does not.

#include <algorithm>
#include <array>
#include <ranges>

#include "engine/base/text/strings.h"
#include "engine/storage/files/framing.h"
#include "engine/storage/files/journal.h"
#include "engine/storage/format/file_headers.h"

namespace dovudu {
namespace {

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
// Nobody writes the table while this journal can be found live: see journal.h.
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
        return FrameChecksum(whole) == afterSum;
    });
}

// What the file holds where the piece was written: never more than it has there, whatever the piece says it wrote.
// The byte of a commit under way in a data file's header tells that a writer was at work, and is no part of what it
// wrote (AtomicWrite): it is taken as the commit found it.
Bytes WhatIsThere(TDOVUDUEngineFile& file, const JournalImage& image, bool dataFile) {
    Bytes now(static_cast<std::size_t>(std::clamp<std::int64_t>(file.GetSize() - image.offset, 0, image.length)));
    now.resize(file.ReadSomeAt(image.offset, now));
    const std::int64_t underWay = static_cast<std::int64_t>(kCommitUnderWayOffset) - image.offset;
    if (dataFile && underWay >= 0 && underWay < std::ssize(now)) {
        const auto at = static_cast<std::size_t>(underWay);
        now[at] = at < image.before.size() ? image.before[at] : Byte{0};
    }
    return now;
}

// Whether every piece of a synced commit that is still there is as it wrote it, so that the commit stands.
bool WrittenWhole(const JournalContent& content, std::span<const JournalTarget> targets) {
    return content.synced && std::ranges::all_of(content.images, [&](const JournalImage& image) {
               TDOVUDUEngineFile* const target = targets[image.file].file;
               if (!target) {
                   return true;
               }
               const Bytes now = WhatIsThere(*target, image, content.files[image.file].dataFile);
               return now.size() == image.length && FrameChecksum(now) == image.afterSum;
           });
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

bool PutJournalBack(const FileName& name, const JournalContent& content, const JournalFileOpener& open) {
    std::vector<JournalTarget> targets;
    for (const JournalFile& file : content.files) {
        targets.push_back(open(file));
    }
    // A journal is judged once, with what every one of its tables shows: a table left out could hold what tells that
    // the commit stands.
    if (std::ranges::any_of(targets, [](const JournalTarget& target) { return !target.file && !target.gone; })) {
        return false;
    }
    if (WrittenWhole(content, targets)) {
        FinishCuts(content, targets);
        return true;
    }
    std::vector<TDOVUDUEngineFile*> written;
    const auto touch = [&](TDOVUDUEngineFile* file) {
        if (std::ranges::find(written, file) == written.end()) {
            written.push_back(file);
        }
    };
    // Putting back never makes a file longer: what was there before the commit lies within the length the file had
    // then, which is the one it has now where the commit did not make it longer. It can have less only where a loss of
    // power took the growth of the file by an earlier commit that did not go to the disk, and with it what this one
    // overwrote there, which no longer belongs to the file: where the journal gives the file's length before the
    // commit, what lies beyond the end is left out. Anything else beyond it was never there.
    std::vector<std::int64_t> ends(content.files.size(), -1);
    std::vector<bool> longer(content.files.size());
    for (std::uint16_t i = 0; i < content.files.size(); ++i) {
        if (targets[i].file) {
            const std::int64_t size = targets[i].file->GetSize();
            ends[i] = content.files[i].oldSize >= 0 ? std::min(size, content.files[i].oldSize) : size;
            longer[i] = size > ends[i];
        }
    }
    // A journal that does not give a file's reach is damaged only where it holds bytes beyond where the file ends: the
    // pieces of a commit that made the file longer hold nothing of before past its old end.
    for (const JournalImage& image : content.images) {
        if (targets[image.file].file && content.files[image.file].lengthBefore < 0 && !image.before.empty() &&
            image.offset + std::ssize(image.before) > ends[image.file]) {
            RaiseDamagedJournal(name);
        }
    }
    for (std::uint16_t i = 0; i < content.files.size(); ++i) {
        if (longer[i]) {
            targets[i].file->SetSize(ends[i]);
            touch(targets[i].file);
        }
    }
    for (const JournalImage& image : content.images | std::views::reverse) {
        TDOVUDUEngineFile* const file = targets[image.file].file;
        const std::int64_t within =
            file ? std::clamp<std::int64_t>(ends[image.file] - image.offset, 0, std::ssize(image.before)) : 0;
        if (within > 0) {
            file->WriteAt(image.offset, ConstByteSpan(image.before).first(static_cast<std::size_t>(within)));
            touch(file);
        }
    }
    FlushTogether(written);
    return true;
}

JournalBegun CommitBegan(const JournalContent& unchecked, bool allThere, const JournalFileOpener& open) {
    std::vector<std::optional<JournalTarget>> targets(unchecked.files.size());
    std::vector<int> pieces(unchecked.files.size());
    for (const JournalImage& image : unchecked.images) {
        ++pieces[image.file];
    }
    bool unavailable = false;
    const auto targetOf = [&](std::size_t file) -> TDOVUDUEngineFile* {
        std::optional<JournalTarget>& target = targets[file];
        if (!target) {
            target = open(unchecked.files[file]);
        }
        unavailable |= !target->file && !target->gone;
        return target->file;
    };
    // Where the power went as a journal was written over an older one like it, the disk may hold the older one but for
    // a sector of the new one that differs from it in one bit: the older commit, which stands.
    if (allThere && unchecked.synced && std::ranges::all_of(unchecked.images, [&](const JournalImage& image) {
            TDOVUDUEngineFile* const file = targetOf(image.file);
            const Bytes now = file ? WhatIsThere(*file, image, unchecked.files[image.file].dataFile) : Bytes{};
            return file && now.size() == image.length && FrameChecksum(now) == image.afterSum;
        })) {
        return JournalBegun::Whole;
    }
    // A file that the commit was to make longer, and is longer than it was, has been written by it: nobody else
    // writes the table before its journal is settled.
    for (std::size_t i = 0; i < unchecked.files.size(); ++i) {
        if (unchecked.files[i].oldSize < 0) {
            continue;
        }
        if (TDOVUDUEngineFile* const file = targetOf(i); file && file->GetSize() > unchecked.files[i].oldSize) {
            return JournalBegun::Yes;
        }
    }
    // A synced commit keeps the sum of every piece that it writes. Where the power took some of its table writes, those
    // that the disk kept may be any of them, a header's among the lost: a piece that is as the commit wrote it, and not
    // as it was, shows that it wrote its tables.
    if (unchecked.synced) {
        for (const JournalImage& image : unchecked.images) {
            TDOVUDUEngineFile* const target = targetOf(image.file);
            if (!target) {
                continue;
            }
            const Bytes now = WhatIsThere(*target, image, unchecked.files[image.file].dataFile);
            const bool asBefore =
                now.size() >= image.before.size() && std::equal(image.before.begin(), image.before.end(), now.begin());
            if (!asBefore && now.size() == image.length && FrameChecksum(now) == image.afterSum) {
                return JournalBegun::Yes;
            }
        }
    }
    for (const JournalImage& image : unchecked.images) {
        const JournalFile& file = unchecked.files[image.file];
        if (!file.dataFile || image.offset != 0 || image.before.size() < sizeof(std::uint32_t)) {
            continue;
        }
        TDOVUDUEngineFile* const target = targetOf(image.file);
        if (!target) {
            continue;
        }
        const Bytes now = WhatIsThere(*target, image, file.dataFile);
        const bool asWritten = now.size() == image.length && FrameChecksum(now) == image.afterSum;
        const bool asBefore =
            now.size() >= image.before.size() && std::equal(image.before.begin(), image.before.end(), now.begin());
        if (asWritten || (!asBefore && TornByThisJournal(now, image.before, image.afterSum, pieces[image.file] == 1))) {
            return JournalBegun::Yes;
        }
    }
    return unavailable ? JournalBegun::Unknown : JournalBegun::No;
}

// A commit raises its tables' stamps by one. A stamp further on was written by a later commit, of which no live
// journal is left to put back first: its retiring is on the disk, and with it every file of the commits before it
// (CommitJournal::Retire). Putting this one back would take that commit out in part. An emptying, which starts the
// stamp again, leaves it behind.
LaterCommit LaterCommitOf(const JournalContent& content, const JournalFileOpener& open) {
    bool unavailable = false;
    for (const JournalImage& image : content.images) {
        const JournalFile& file = content.files[image.file];
        if (!file.dataFile || image.offset != 0 || image.before.size() < sizeof(std::uint32_t)) {
            continue;
        }
        const JournalTarget target = open(file);
        if (!target.file) {
            unavailable |= !target.gone;
            continue;
        }
        std::array<Byte, sizeof(std::uint32_t)> stamp{};
        if (target.file->ReadSomeAt(0, stamp) < stamp.size()) {
            continue;
        }
        const std::uint32_t written = ReadLE<std::uint32_t>(image.before.data()) + 1;
        const std::uint32_t beyond = ReadLE<std::uint32_t>(stamp.data()) - written;
        if (beyond > 0 && beyond < (std::uint32_t{1} << 31)) {
            return LaterCommit::Stands;
        }
    }
    return unavailable ? LaterCommit::Unknown : LaterCommit::No;
}

}  // namespace dovudu
