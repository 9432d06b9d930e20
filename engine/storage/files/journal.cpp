#include "engine/storage/files/journal.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <ranges>

#include "engine/base/os.h"
#include "engine/base/text/strings.h"

namespace dovudu {
namespace {

// The body's length (0: retired) and its CRC-32.
constexpr std::size_t kHeaderSize = 8;
// A journal larger than this is taken as damaged.
constexpr std::int64_t kLargestJournal = std::int64_t{1} << 31;

std::uint32_t Checksum(ConstByteSpan bytes) {
    uLong crc = crc32(0, nullptr, 0);
    for (std::size_t done = 0; done < bytes.size();) {
        const auto part = static_cast<uInt>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        crc = crc32(crc, bytes.data() + done, part);
        done += part;
    }
    return static_cast<std::uint32_t>(crc);
}

class Writer {
public:
    explicit Writer(Bytes& out) : out_(out) {}

    template <typename T>
    void Value(std::type_identity_t<T> value) {
        const std::size_t at = out_.size();
        out_.resize(at + sizeof(T));
        WriteLE<T>(&out_[at], value);
    }
    void Raw(ConstByteSpan bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    void Text(std::string_view text) {
        Value<std::uint16_t>(static_cast<std::uint16_t>(text.size()));
        Raw({reinterpret_cast<const Byte*>(text.data()), text.size()});
    }

private:
    Bytes& out_;
};

// Every read is checked against what is left: nothing in the file is trusted.
class Reader {
public:
    explicit Reader(ConstByteSpan in) : in_(in) {}

    bool Failed() const { return failed_; }
    bool AtEnd() const { return in_.empty(); }

    template <typename T>
    T Value() {
        const ConstByteSpan bytes = Take(sizeof(T));
        return failed_ ? T{} : ReadLE<T>(bytes.data());
    }
    Bytes Raw(std::size_t size) {
        const ConstByteSpan bytes = Take(size);
        return Bytes(bytes.begin(), bytes.end());
    }
    std::string Text() {
        const ConstByteSpan bytes = Take(Value<std::uint16_t>());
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

// A table's name and its files' names are bare: none leads out of the folder.
bool IsBareName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
}

}  // namespace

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

Bytes EncodeJournal(const JournalContent& content) {
    Bytes bytes(kHeaderSize);
    Writer out(bytes);
    out.Value<std::uint16_t>(static_cast<std::uint16_t>(content.files.size()));
    for (const JournalFile& file : content.files) {
        out.Text(file.name);
        out.Text(file.table);
        out.Value<std::int64_t>(file.oldSize);
    }
    out.Value<std::uint32_t>(static_cast<std::uint32_t>(content.images.size()));
    for (const JournalImage& image : content.images) {
        out.Value<std::uint16_t>(image.file);
        out.Value<std::int64_t>(image.offset);
        out.Value<std::uint32_t>(static_cast<std::uint32_t>(image.before.size()));
        out.Raw(image.before);
        out.Value<std::uint32_t>(static_cast<std::uint32_t>(image.after.size()));
        out.Raw(image.after);
    }
    const ConstByteSpan body = ConstByteSpan(bytes).subspan(kHeaderSize);
    WriteLE<std::int32_t>(&bytes[0], static_cast<std::int32_t>(body.size()));
    WriteLE<std::uint32_t>(&bytes[4], Checksum(body));
    return bytes;
}

std::optional<JournalContent> DecodeJournal(ConstByteSpan bytes) {
    if (bytes.size() < kHeaderSize) {
        return std::nullopt;
    }
    const auto length = ReadLE<std::int32_t>(&bytes[0]);
    if (length <= 0 || static_cast<std::size_t>(length) > bytes.size() - kHeaderSize) {
        return std::nullopt;
    }
    const ConstByteSpan body = bytes.subspan(kHeaderSize, length);
    if (Checksum(body) != ReadLE<std::uint32_t>(&bytes[4])) {
        return std::nullopt;
    }
    Reader in(body);
    JournalContent content;
    content.files.resize(in.Value<std::uint16_t>());
    for (JournalFile& file : content.files) {
        file.name = in.Text();
        file.table = in.Text();
        file.oldSize = in.Value<std::int64_t>();
        if (!IsBareName(file.name) || !IsBareName(file.table) || file.oldSize < -1) {
            return std::nullopt;
        }
    }
    const auto images = in.Value<std::uint32_t>();
    for (std::uint32_t i = 0; i < images && !in.Failed(); ++i) {
        JournalImage& image = content.images.emplace_back();
        image.file = in.Value<std::uint16_t>();
        image.offset = in.Value<std::int64_t>();
        image.before = in.Raw(in.Value<std::uint32_t>());
        image.after = in.Raw(in.Value<std::uint32_t>());
        if (image.file >= content.files.size() || image.offset < 0) {
            return std::nullopt;
        }
    }
    if (in.Failed() || !in.AtEnd()) {
        return std::nullopt;
    }
    return content;
}

CommitJournal::~CommitJournal() {
    if (!root_.empty()) {
        file_.CloseFile();
        DiscardFile(NameOf(root_));
    }
}

FileName CommitJournal::NameOf(const std::string& root) const {
    return {folder_ + root + std::string(kJournalExtension), inMemory_};
}

// The file is made here and kept open alone, so that nobody takes a live journal of this session for a dead one.
void CommitJournal::Begin(const JournalContent& content, bool toDisk) {
    if (root_.empty()) {
        const std::string prefix = std::to_string(OSGetThreadID()) + "-";
        for (int counter = 0;; ++counter) {
            const std::string root = prefix + std::to_string(counter);
            const std::error_code error = file_.TryOpenFile(NameOf(root), FileAccess::CreateNew);
            // Someone who cleans up journals of dead writers may have taken it for one before it was ours alone.
            if (!error && FileExists(NameOf(root))) {
                root_ = root;
                break;
            }
            file_.CloseFile();
            if (error && error != std::errc::file_exists && error != std::errc::device_or_resource_busy) {
                RaiseFileError(NameOf(root), error);
            }
        }
    }
    file_.WriteAt(0, EncodeJournal(content));
    if (toDisk) {
        file_.Flush();
    }
}

void CommitJournal::Retire(bool toDisk) {
    const std::array<Byte, kHeaderSize> retired{};
    file_.WriteAt(0, retired);
    if (toDisk) {
        file_.Flush();
    }
}

void CommitJournal::Abandon() noexcept {
    file_.CloseFile();
    root_.clear();
}

LeftJournal ReadLeftJournal(const FileName& name) {
    TDOVUDUEngineFile file;
    if (file.TryOpenFile(name, FileAccess::Shared)) {
        return {};
    }
    const std::int64_t size = file.GetSize();
    if (size < static_cast<std::int64_t>(kHeaderSize) || size > kLargestJournal) {
        return {.opened = true};
    }
    std::array<Byte, kHeaderSize> header;
    file.ReadAt(0, header);
    if (ReadLE<std::int32_t>(header.data()) <= 0) {
        return {.opened = true};
    }
    Bytes bytes(size);
    bytes.resize(file.ReadSomeAt(0, bytes));
    return {.opened = true, .content = DecodeJournal(bytes)};
}

bool PutJournalBack(const JournalContent& content, const JournalFileOpener& open) {
    std::vector<JournalTarget> targets;
    for (const JournalFile& file : content.files) {
        targets.push_back(open(file));
    }
    // A table is put back whole or not at all: when one of its files cannot be had, or its data file's header shows
    // that it has moved on since.
    std::map<std::string, bool,
             decltype([](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); })>
        restore;
    for (const JournalFile& file : content.files) {
        restore.emplace(file.table, true);
    }
    bool done = true;
    for (std::size_t i = 0; i < content.files.size(); ++i) {
        if (!targets[i].file && !targets[i].gone) {
            restore[content.files[i].table] = false;
            done = false;
        }
    }
    for (const JournalImage& image : content.images) {
        TDOVUDUEngineFile* const file = targets[image.file].file;
        if (image.after.empty() || !file || !restore[content.files[image.file].table]) {
            continue;
        }
        Bytes now(image.after.size());
        now.resize(file->ReadSomeAt(image.offset, now));
        const bool asBefore = std::ranges::equal(now, image.before);
        if (!asBefore && now != image.after) {
            restore[content.files[image.file].table] = false;
        }
    }
    std::vector<TDOVUDUEngineFile*> written;
    const auto touch = [&](TDOVUDUEngineFile* file) {
        if (std::ranges::find(written, file) == written.end()) {
            written.push_back(file);
        }
    };
    for (std::size_t i = 0; i < content.files.size(); ++i) {
        TDOVUDUEngineFile* const file = targets[i].file;
        if (file && restore[content.files[i].table] && content.files[i].oldSize >= 0 &&
            file->GetSize() > content.files[i].oldSize) {
            file->SetSize(content.files[i].oldSize);
            touch(file);
        }
    }
    for (const JournalImage& image : content.images | std::views::reverse) {
        TDOVUDUEngineFile* const file = targets[image.file].file;
        if (file && restore[content.files[image.file].table] && !image.before.empty()) {
            file->WriteAt(image.offset, image.before);
            touch(file);
        }
    }
    FlushTogether(written);
    return done;
}

void RetireLeftJournal(const FileName& name) {
    {
        TDOVUDUEngineFile file(name, FileAccess::Shared);
        const std::array<Byte, kHeaderSize> retired{};
        file.WriteAt(0, retired);
        file.Flush();
    }
    DiscardFile(name);
}

}  // namespace dovudu
