#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/text/strings.h"
#include "engine/remote/admin_types.h"

namespace dovudu {

// The errors of one kind of named entry, and the part of their message that takes the name.
struct EntryKind {
    int invalid;
    int missing;
    int duplicate;
    std::string ErrorContext::*nameSlot;
};

// Entries in the order they were added, by a name that is compared without regard to case.
template <typename Entry, const EntryKind& kKind>
class Catalog {
public:
    std::vector<Entry> entries;

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Entry& entry : entries)
            names.push_back(entry.name);
        return names;
    }

    const Entry* Find(std::string_view name) const {
        const auto found =
            std::ranges::find_if(entries, [&](const Entry& entry) { return SameText(entry.name, name); });
        return found == entries.end() ? nullptr : &*found;
    }

    const Entry& Get(const std::string& name) const {
        const Entry* entry = Find(name);
        return entry ? *entry : Refuse(kKind.missing, name);
    }
    Entry& Get(const std::string& name) { return const_cast<Entry&>(std::as_const(*this).Get(name)); }

    // The new entry, which has nothing but its name.
    Entry& Add(const std::string& name) {
        if (Trim(name).empty())
            Refuse(kKind.invalid, name);
        if (Find(name))
            Refuse(kKind.duplicate, name);
        Entry& entry = entries.emplace_back();
        entry.name = name;
        return entry;
    }

    void Delete(const std::string& name) { entries.erase(entries.begin() + (&Get(name) - entries.data())); }

private:
    [[noreturn]] static const Entry& Refuse(int code, const std::string& name) {
        ErrorContext context;
        context.*kKind.nameSlot = name;
        RaiseError(code, context);
    }
};

inline constexpr EntryKind kUsers{DOVUDU_REMOTEINVUSER, DOVUDU_REMOTENOUSER, DOVUDU_REMOTEDUPUSER,
                                  &ErrorContext::userName};
inline constexpr EntryKind kDatabases{DOVUDU_REMOTEINVDB, DOVUDU_REMOTENODB, DOVUDU_REMOTEDUPDB,
                                      &ErrorContext::databaseName};
inline constexpr EntryKind kDatabaseUsers{DOVUDU_REMOTEINVDBUSER, DOVUDU_REMOTENODBUSER, DOVUDU_REMOTEDUPDBUSER,
                                          &ErrorContext::userName};
inline constexpr EntryKind kProcedures{kErrorInvalidProcedure, kErrorNoProcedure, kErrorDuplicateProcedure,
                                       &ErrorContext::procedureName};
inline constexpr EntryKind kProcedureUsers{kErrorInvalidProcedureUser, kErrorNoProcedureUser,
                                           kErrorDuplicateProcedureUser, &ErrorContext::userName};
inline constexpr EntryKind kEvents{kErrorInvalidEvent, kErrorNoEvent, kErrorDuplicateEvent, &ErrorContext::eventName};

struct Grant {
    std::string name;  // of the user
    Rights rights = 0;
};

// A database or a procedure, with those who may use it.
template <typename Entry, const EntryKind& kUserKind>
struct Guarded : Entry {
    Catalog<Grant, kUserKind> users;

    Rights RightsOfUser(std::string_view user) const {
        const Grant* grant = users.Find(user);
        return grant ? grant->rights : 0;
    }
};

struct ServerData {
    ServerConfig config;
    Catalog<ServerUser, kUsers> users;  // with hashes for passwords
    Catalog<Guarded<ServerDatabase, kDatabaseUsers>, kDatabases> databases;
    Catalog<Guarded<ServerProcedure, kProcedureUsers>, kProcedures> procedures;
    Catalog<ScheduledEvent, kEvents> events;
};

// What a server remembers, kept in an encrypted file that only its owner can read. Any thread may use it.
class TDOVUDUServerConfiguration {
public:
    // Starts empty without a file. A file that cannot be read, or not with this password, raises.
    TDOVUDUServerConfiguration(std::string fileName, std::string password);

    template <typename Reader>
    auto Read(const Reader& read) const {
        const std::lock_guard lock(mutex_);
        return read(data_);
    }

    // Writes the file at once. When the change or the writing fails, nothing has changed.
    template <typename Changer>
    void Change(const Changer& change) {
        const std::lock_guard lock(mutex_);
        ServerData changed = data_;
        change(changed);
        WriteToFile(changed);
        data_ = std::move(changed);
    }

    ServerConfig Config() const {
        return Read([](const ServerData& data) { return data.config; });
    }

private:
    void ReadFromFile();
    void WriteToFile(const ServerData& data) const;

    std::string fileName_;
    std::string password_;
    mutable std::mutex mutex_;
    ServerData data_;
};

}  // namespace dovudu
