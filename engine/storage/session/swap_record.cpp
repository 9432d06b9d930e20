#include "engine/storage/session/swap_record.h"

#include <algorithm>
#include <array>

#include "engine/base/paths.h"
#include "engine/base/text/strings.h"
#include "engine/storage/engine_manager.h"
#include "engine/storage/files/byte_fields.h"
#include "engine/storage/files/framing.h"
#include "engine/storage/format/field_definition.h"

namespace dovudu {
namespace {

// Room that a swap's stem leaves in a table's name for the number after it.
constexpr std::size_t kSwapNumberRoom = 10;

bool HasOneOf(std::string_view name, const FileExtensions& extensions) {
    const std::string_view extension = ExtractFileExt(name);
    return SameText(extension, extensions.data) || SameText(extension, extensions.index) ||
           SameText(extension, extensions.blob);
}

bool IsPlainName(std::string_view name) {
    return IsBareName(name) &&
           std::ranges::none_of(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// A name that a table's file may have: its own, a backup's, an upgraded one's or a temporary table's.
bool IsTableFileName(std::string_view name) {
    const EngineSettings& settings = EngineManager().settings;
    return IsPlainName(name) && !SameText(name, settings.lockFileName) &&
           std::ranges::any_of(std::array{&settings.extensions, &settings.backupExtensions, &settings.upgradeExtensions,
                                          &settings.tempExtensions},
                               [&](const FileExtensions* extensions) { return HasOneOf(name, *extensions); });
}

bool IsDataFileOf(std::string_view name, std::string_view table) {
    return IsOwnFileName(name, table) && SameText(ExtractFileExt(name), EngineManager().settings.extensions.data);
}

bool BelongsTo(const SwapPlan& plan) {
    const std::string_view table = plan.table;
    const std::string_view renamedTo = plan.renamedTo;
    if (!IsPlainName(table) || (plan.renamings.empty() && !renamedTo.empty()) ||
        (!renamedTo.empty() && (!IsPlainName(renamedTo) || SameText(renamedTo, table) ||
                                !IsDataFileOf(plan.renamings.front().from, table)))) {
        return false;
    }
    const auto ours = [&](const std::string& name) {
        return IsOwnFileName(name, table) || IsSwapFileName(name, table);
    };
    const auto renamedFile = [&](const std::string& name) {
        return !renamedTo.empty() && IsOwnFileName(name, renamedTo) &&
               HasOneOf(name, EngineManager().settings.extensions);
    };
    return std::ranges::all_of(plan.renamings,
                               [&](const SwapRenaming& renaming) {
                                   return ours(renaming.from) && (ours(renaming.to) || renamedFile(renaming.to));
                               }) &&
           std::ranges::all_of(plan.discards, [&](const std::string& name) { return IsSwapFileName(name, table); });
}

}  // namespace

std::string SwapFileStem(std::string_view table) {
    return std::string(table.substr(0, kMaxNameLength - kSwapNumberRoom)) + '~';
}

bool IsSwapTableName(std::string_view name) {
    const std::size_t tilde = name.rfind('~');
    return tilde != std::string_view::npos && tilde + 1 < name.size() &&
           std::ranges::all_of(name.substr(tilde + 1), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsOwnFileName(std::string_view name, std::string_view table) {
    return IsTableFileName(name) && SameText(ExtractFileRoot(name), table);
}

bool IsSwapFileName(std::string_view name, std::string_view table) {
    if (!IsTableFileName(name)) {
        return false;
    }
    const std::string root = ExtractFileRoot(name);
    const std::string stem = SwapFileStem(table);
    return root.size() > stem.size() && SameText(std::string_view(root).substr(0, stem.size()), stem) &&
           std::ranges::all_of(std::string_view(root).substr(stem.size()), [](char c) { return c >= '0' && c <= '9'; });
}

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
    if (!plan.renamedTo.empty()) {
        out.Text(plan.renamedTo);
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
    // A record of a swap that renames nothing ends here.
    if (!reader.AtEnd()) {
        plan.renamedTo = reader.Text();
    }
    const bool ofTable = SameText(plan.table, table) || (!plan.renamedTo.empty() && SameText(plan.renamedTo, table));
    if (reader.Failed() || !reader.AtEnd() || !ofTable || !BelongsTo(plan)) {
        return std::nullopt;
    }
    return plan;
}

}  // namespace dovudu
