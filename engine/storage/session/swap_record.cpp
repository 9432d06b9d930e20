#include "engine/storage/session/swap_record.h"

#include <algorithm>
#include <array>

#include "engine/base/paths.h"
#include "engine/base/text/strings.h"
#include "engine/storage/engine_manager.h"
#include "engine/storage/files/byte_fields.h"
#include "engine/storage/files/framing.h"

namespace dovudu {
namespace {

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
    Bytes record(kFrameHeaderSize);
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
    WriteFrameHeader(record);
    return record;
}

std::optional<SwapPlan> DecodeSwapRecord(ConstByteSpan bytes, std::string_view table) {
    if (bytes.size() < kFrameHeaderSize || bytes.size() > kLargestSwapRecord ||
        FramedLength(bytes) != bytes.size() - kFrameHeaderSize) {
        return std::nullopt;
    }
    const ConstByteSpan body = bytes.subspan(kFrameHeaderSize);
    if (FramedChecksum(bytes) != FrameChecksum(body)) {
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
