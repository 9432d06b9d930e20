#include "engine/storage/session/swap_record.h"

#include <algorithm>
#include <array>

#include "engine/base/paths.h"
#include "engine/base/text/strings.h"
#include "engine/storage/engine_manager.h"
#include "engine/storage/files/journal.h"

namespace dovudu {
namespace {

// The body's length and its CRC-32.
constexpr std::size_t kHeaderSize = 8;

void PutText(Bytes& out, std::string_view text) {
    const std::size_t at = out.size();
    out.resize(at + 2 + text.size());
    WriteLE<std::uint16_t>(&out[at], static_cast<std::uint16_t>(text.size()));
    std::ranges::copy(text, reinterpret_cast<char*>(&out[at + 2]));
}

void PutCount(Bytes& out, std::size_t count) {
    const std::size_t at = out.size();
    out.resize(at + 2);
    WriteLE<std::uint16_t>(&out[at], static_cast<std::uint16_t>(count));
}

// Every read is checked against what is left: nothing in the file is trusted.
class Reader {
public:
    explicit Reader(ConstByteSpan in) : in_(in) {}

    bool Failed() const { return failed_; }
    bool AtEnd() const { return in_.empty(); }

    std::uint16_t Count() {
        const ConstByteSpan bytes = Take(2);
        return failed_ ? 0 : ReadLE<std::uint16_t>(bytes.data());
    }
    std::string Text() {
        const ConstByteSpan bytes = Take(Count());
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

private:
    ConstByteSpan Take(std::size_t size) {
        if (failed_ || size > in_.size()) {
            failed_ = true;
            return {};
        }
        const ConstByteSpan taken = in_.first(size);
        in_ = in_.subspan(size);
        return taken;
    }

    ConstByteSpan in_;
    bool failed_ = false;
};

bool IsBareName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
}

bool HasOneOf(std::string_view name, const FileExtensions& extensions) {
    const std::string_view extension = ExtractFileExt(name);
    return SameText(extension, extensions.data) || SameText(extension, extensions.index) ||
           SameText(extension, extensions.blob);
}

// A name that a table's file may have: its own, a backup's, an upgraded one's or a temporary table's.
bool IsTableFileName(std::string_view name) {
    const EngineSettings& settings = EngineManager().settings;
    return IsBareName(name) && !SameText(name, settings.lockFileName) &&
           std::ranges::any_of(std::array{&settings.extensions, &settings.backupExtensions, &settings.upgradeExtensions,
                                          &settings.tempExtensions},
                               [&](const FileExtensions* extensions) { return HasOneOf(name, *extensions); });
}

bool IsOwnFile(std::string_view name, std::string_view table) {
    return SameText(ExtractFileRoot(name), table) && HasOneOf(name, EngineManager().settings.extensions);
}

bool BelongsTo(const SwapPlan& plan, std::string_view table) {
    if (!SameText(plan.table, table) || plan.renamings.empty()) {
        return false;
    }
    const bool renamings = std::ranges::all_of(plan.renamings, [&](const SwapRenaming& renaming) {
        return IsTableFileName(renaming.from) && IsTableFileName(renaming.to) &&
               (IsOwnFile(renaming.from, table) || IsOwnFile(renaming.to, table));
    });
    return renamings && std::ranges::all_of(plan.discards, [&](const std::string& name) {
               return IsTableFileName(name) && !IsOwnFile(name, table) &&
                      HasOneOf(name, EngineManager().settings.backupExtensions);
           });
}

}  // namespace

Bytes EncodeSwapRecord(const SwapPlan& plan) {
    Bytes record(kHeaderSize);
    PutText(record, plan.table);
    PutCount(record, plan.renamings.size());
    for (const SwapRenaming& renaming : plan.renamings) {
        PutText(record, renaming.from);
        PutText(record, renaming.to);
    }
    PutCount(record, plan.discards.size());
    for (const std::string& name : plan.discards) {
        PutText(record, name);
    }
    const ConstByteSpan body = ConstByteSpan(record).subspan(kHeaderSize);
    WriteLE<std::uint32_t>(&record[0], static_cast<std::uint32_t>(body.size()));
    WriteLE<std::uint32_t>(&record[4], JournalChecksum(body));
    return record;
}

std::optional<SwapPlan> DecodeSwapRecord(ConstByteSpan bytes, std::string_view table) {
    if (bytes.size() < kHeaderSize || bytes.size() > kLargestSwapRecord ||
        ReadLE<std::uint32_t>(&bytes[0]) != bytes.size() - kHeaderSize) {
        return std::nullopt;
    }
    const ConstByteSpan body = bytes.subspan(kHeaderSize);
    if (ReadLE<std::uint32_t>(&bytes[4]) != JournalChecksum(body)) {
        return std::nullopt;
    }
    Reader reader(body);
    SwapPlan plan{.table = reader.Text()};
    for (std::uint16_t count = reader.Count(); count > 0 && !reader.Failed(); --count) {
        std::string from = reader.Text();
        plan.renamings.push_back({std::move(from), reader.Text()});
    }
    for (std::uint16_t count = reader.Count(); count > 0 && !reader.Failed(); --count) {
        plan.discards.push_back(reader.Text());
    }
    if (reader.Failed() || !reader.AtEnd() || !BelongsTo(plan, table)) {
        return std::nullopt;
    }
    return plan;
}

}  // namespace dovudu
