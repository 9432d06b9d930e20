#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine_bench {

// A row of the table Lines. Id is the key, and ItemId with Shade the secondary index.
struct Line {
    int id;
    int itemId;
    int shade;
    double qty;
    std::string note;  // 30 characters
};

// A row of the table Items, which the lines are joined to.
struct Item {
    int id;
    std::string name;
};

// Sums up the values that were read, in their order, so that two readers can be shown to have read the same.
class Checksum {
public:
    void Add(std::int64_t number) { sum_ = sum_ * 31 + static_cast<std::uint64_t>(number); }
    void AddFloat(double number) { Add(static_cast<std::int64_t>(number * 4)); }  // all are in quarters
    void AddText(std::int64_t length, int last) { Add(length * 256 + last); }

    bool operator==(const Checksum&) const = default;

private:
    std::uint64_t sum_ = 0;
};

enum class Order { Primary, Secondary };

// The tables that a commit writes to, each with the columns and indexes of Lines.
inline constexpr const char* kCommitTables[] = {"Heads", "Rows", "Moves"};

// A database with the two tables and the three of kCommitTables, empty at first, in a folder of its own. Whatever
// reads, reads every column.
class Contender {
public:
    virtual ~Contender() = default;

    virtual void LoadItems(std::span<const Item> items) = 0;
    // All in one transaction.
    virtual void Load(std::span<const Line> lines) = 0;
    // Each on its own, outside a transaction.
    virtual void Post(std::span<const Line> lines) = 0;
    // One transaction, synced to the disk: line n goes into table n % 3 of kCommitTables.
    virtual void Commit(std::span<const Line> lines) = 0;
    virtual Checksum Find(std::span<const int> ids) = 0;
    virtual Checksum Scan(Order order) = 0;
    virtual Checksum Select(const std::string& sql) = 0;
};

std::unique_ptr<Contender> OurEngine(const std::string& folder);
// SQLite in its default journal; it syncs in full only for Commit.
std::unique_ptr<Contender> SQLite(const std::string& folder);
// SQLite with its write-ahead log, synced as it is by default there.
std::unique_ptr<Contender> SQLiteWal(const std::string& folder);

// Prints, in microseconds a commit, two and three sessions of one process that commit a row each to one table by
// turns, without a flush and with one, against as many SQLite connections to one file, and the ratio.
void TimeSessionsByTurns();

// Prints, in microseconds, what connecting to a server on loopback costs, a request, and a find through a table: plain,
// in TLS, and the ratio.
void TimeRemote();

}  // namespace engine_bench
