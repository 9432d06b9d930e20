// The file holds the digest of its items, then the items as one item, padded to whole blocks and enciphered.

#include "engine/server/configuration.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/md5.h"
#include "engine/base/os.h"
#include "engine/base/scope_exit.h"
#include "engine/base/values/numbers.h"
#include "engine/remote/protocol/admin_requests.h"
#include "engine/storage/cipher.h"

namespace dovudu {

// The name is left out here, because the catalog that holds the grant carries the names of its
// entries.
void Items(auto& wire, Grant& grant) {
    wire(grant.rights);
}

template <typename Entry, const EntryKind& kKind>
void Items(auto& wire, Guarded<Entry, kKind>& guarded) {
    wire(static_cast<Entry&>(guarded), guarded.users);
}

// One function serves both directions, so what it lists is also the order of the file. The entries
// go first: when reading, they must exist before the loop can put a name into each.
template <typename Entry, const EntryKind& kKind>
void Items(auto& wire, Catalog<Entry, kKind>& catalog) {
    wire(catalog.entries);
    for (Entry& entry : catalog.entries)
        wire(entry.name);
}

void Items(auto& wire, ServerData& data) {
    wire(data.config, data.users, data.databases, data.procedures, data.events);
    for (ScheduledEvent& event : data.events.entries)
        wire(event.lastRun);
    wire(Appended<std::uint16_t>{data.config.transactionTimeout});
}

// The path is made absolute at once, so a later change of the working directory does not move the
// file.
TDOVUDUServerConfiguration::TDOVUDUServerConfiguration(std::string fileName, std::string password)
    : fileName_(std::filesystem::absolute(fileName)), password_(std::move(password)) {
    if (std::filesystem::exists(fileName_))
        ReadFromFile();
}

void TDOVUDUServerConfiguration::ReadFromFile() {
    std::ifstream file(fileName_, std::ios::binary);
    Bytes content(std::istreambuf_iterator<char>(file), {});
    TDOVUDUPassword(password_).Decrypt(content);
    try {
        // The digest is compared before the items are unpacked into `data_`, so a wrong password
        // or a damaged file ends here and leaves `data_` empty. The padding after the items is not
        // looked at.
        const auto [digest, items] = Unpacker(content).Read<std::tuple<MD5Digest, Bytes>>();
        Unpacker::Require(digest == MD5Buffer(items));
        data_ = Unpacker(items).Read<ServerData>();
    } catch (const EDOVUDUEngineError&) {
        RaiseError(DOVUDU_OSEACCES, {.tableName = fileName_});
    }
}

void TDOVUDUServerConfiguration::WriteToFile(const ServerData& data) const {
    const Bytes items = Pack(data);
    Bytes content = Pack(MD5Buffer(items), items);
    // The cipher works on whole blocks of 8 bytes, so 41 bytes grow to 48, the rest being zeros.
    content.resize(BlockOffset<std::size_t>(content.size(), 8));
    TDOVUDUPassword(password_).Encrypt(content);

    const std::string draft = fileName_ + ".new";
    const int file = open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    const ScopeExit closeFile([file] { close(file); });
    // The steps run in this order so that the real file is replaced only by a draft that is
    // complete and on the disk. A failure at any step leaves the former file as it was.
    if (file < 0 || write(file, content.data(), content.size()) != std::ssize(content) || fsync(file) != 0 ||
        rename(draft.c_str(), fileName_.c_str()) != 0) {
        // Kept before the unlink, which may set errno itself.
        const int error = errno;
        unlink(draft.c_str());
        RaiseError(OSNativeError(error), {.tableName = fileName_, .osErrorNumber = error});
    }
}

}  // namespace dovudu
