#include "engine/storage/session/swap_record.h"

#include <algorithm>
#include <array>

#include "engine/base/paths.h"
#include "engine/base/text/strings.h"
#include "engine/storage/engine_manager.h"
#include "engine/storage/files/byte_fields.h"
#include "engine/storage/files/journal.h"

namespace dovudu {
namespace {

// The body's length and its CRC-32.
constexpr std::size_t kHeaderSize = 8;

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
    FieldWriter out(record);
    out.Text(plan.table);
    out.Value<std::uint16_t>(static_cast<std::uint16_t>(plan.renamings.size()));
    for (const SwapRenaming& renaming : plan.renamings) {
        out.Text(renaming.from);
        out.Text(renaming.to);
    }
    out.Value<std::uint16_t>(static_cast<std::uint16_t>(plan.discards.size()));
    for (const std::string& name : plan.discards) {
        out.Text(name);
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
    FieldReader reader(body);
    SwapPlan plan{.table = reader.Text()};
    for (std::uint16_t count = reader.Value<std::uint16_t>(); count > 0 && !reader.Failed(); --count) {
        std::string from = reader.Text();
        plan.renamings.push_back({std::move(from), reader.Text()});
    }
    for (std::uint16_t count = reader.Value<std::uint16_t>(); count > 0 && !reader.Failed(); --count) {
        plan.discards.push_back(reader.Text());
    }
    if (reader.Failed() || !reader.AtEnd() || !BelongsTo(plan, table)) {
        return std::nullopt;
    }
    return plan;
}

}  // namespace dovudu
