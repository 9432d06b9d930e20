#pragma once

// What is administered on a server. Texts are Windows-1252, paths UTF-8; dates and times count days from 30 December
// 1899.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/types.h"
#include "engine/sql/statement_type.h"

namespace dovudu {

// Bit n is right n: a DatabaseRight, or for a procedure kExecuteRight.
using Rights = std::uint32_t;
inline constexpr Rights kAllDatabaseRights = 2047;
inline constexpr Rights kExecuteRight = 1;

constexpr Rights RightsOf(std::initializer_list<DatabaseRight> granted) {
    Rights rights = 0;
    for (const DatabaseRight right : granted)
        rights |= 1u << static_cast<int>(right);
    return rights;
}

struct ServerUser {
    std::string name;
    // The server keeps only a hash, so this reads as empty; modifying a user with an empty one keeps the old.
    std::string password;
    std::string description;
    bool administrator = false;
    std::uint16_t maxConnections = 100;
};

struct ServerDatabase {
    std::string name;
    std::string description;
    std::string path;
};

struct ServerProcedure {
    std::string name;
    std::string description;
};

enum TEventRunType : std::uint8_t { rtOnce, rtHourly, rtDaily, rtWeekly, rtMonthly, rtMinute };
// After the days 1 to 31: that occurrence of the event's day of the week.
enum TEventDayOfMonth : std::uint8_t {
    md1st = 1,
    md31st = 31,
    mdFirstDayOfWeek,
    mdSecondDayOfWeek,
    mdThirdDayOfWeek,
    mdFourthDayOfWeek,
    mdLastDayOfWeek
};
enum TEventDayOfWeek : std::uint8_t {
    wdSunday = 1,
    wdMonday,
    wdTuesday,
    wdWednesday,
    wdThursday,
    wdFriday,
    wdSaturday
};

// It may run between its two dates and, on each day, between its two times.
struct ScheduledEvent {
    std::string name;
    std::string description;
    TEventRunType runType = rtOnce;
    double startDate = 0;
    double endDate = 0;
    double startTime = 0;
    double endTime = 0;
    std::uint16_t interval = 1;           // minutes, hours, days or weeks between runs
    TDOVUDUConfigDays days{};             // of a weekly event, from Sunday
    TEventDayOfMonth dayOfMonth = md1st;  // these three of a monthly one
    TEventDayOfWeek dayOfWeek = wdSunday;
    TDOVUDUConfigMonths months{};
    double lastRun = 0;  // kept by the server
};

struct ServerConfig {
    bool denyLogins = false;  // on the main port
    std::uint16_t maxConnections = 100;
    std::uint16_t connectTimeout = 300;  // seconds of silence that end a connection; at least 60
    // Seconds for which a workstation in a transaction may send nothing before the transaction is given back, as for a
    // line that closed; at least 1. Pings do not count, since a program that hangs may go on pinging.
    std::uint16_t transactionTimeout = 30;
    std::uint16_t deadSessionInterval = 30;  // seconds between sweeps
    std::uint16_t deadSessionExpires = 300;  // seconds for which a session without a connection is held
    std::uint16_t maxDeadSessions = 64;
    std::string tempDirectory;
    // With "*" for any characters. An address that is blocked is let in only when it is also authorized.
    std::vector<std::string> authorizedAddresses;
    std::vector<std::string> blockedAddresses;
};

enum TLogCategory : std::uint8_t { lcInformation, lcWarning, lcError };
enum TLogEventType : std::uint8_t {
    leNone,
    leServerStart,
    leServerStop,
    leConnect,
    leReconnect,
    leDisconnect,
    leLogin,
    leLogout,
    leDeadSession,
    leNoSession,
    leAddressBlock,
    leMaxConnect,
    leInvalidLogin,
    leLoginDenied,
    leConfiguration,
    leScheduledEvent,
    leEncryptionMismatch,
    leVersionMismatch
};

struct TLogRecord {
    double dateTime = 0;
    TLogCategory category = lcInformation;
    TLogEventType eventType = leNone;
    std::string text;
    std::int64_t serverVersion = 0;  // both times 10,000
    std::int64_t clientVersion = 0;
    std::string clientAddress;
    bool clientEncrypted = false;
    std::string clientUser;
    std::uint16_t clientRequest = 0;
    std::string clientRequestName;
    std::int32_t clientThread = 0;
    std::int32_t clientSession = 0;
};

struct ServerSessionInfo {
    std::int32_t sessionId = 0;
    double createdOn = 0;
    double lastConnectedOn = 0;
    std::string userName;
    std::string userAddress;  // empty while it has no connection
    bool encrypted = false;
    std::string lastUserAddress;
};

}  // namespace dovudu
