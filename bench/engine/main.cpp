// Times the engine against SQLite on the same rows or, with --growth, against itself on a hundred times as many; with
// --remote, what working through a server costs; with --turns, only sessions that commit by turns.
// Each figure is in microseconds a row, and the best of several rounds, since a busy machine only ever adds time.

#include <fmt/format.h>
#include <malloc.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "bench/engine/contender.h"

namespace engine_bench {
namespace {

constexpr int kLines = 200'000;
constexpr int kItems = 20'000;
constexpr int kPosts = 3'000;
constexpr int kFinds = 20'000;
constexpr int kCommits = 50;
constexpr int kCommitLines = 20;
constexpr int kRounds = 5;
constexpr int kFewLines = 20'000;
constexpr int kManyLines = 2'000'000;

// ORDER BY is there so that both must give the rows in one order; for the groups and the join it is the natural one.
constexpr std::pair<const char*, const char*> kStatements[] = {
    {"group", "SELECT Shade, COUNT(*), SUM(Qty) FROM Lines GROUP BY Shade ORDER BY 1"},
    {"join", "SELECT l.Id, l.Qty, i.Name FROM Lines l JOIN Items i ON i.Id = l.ItemId ORDER BY 1"},
    {"sort", "SELECT Id, ItemId, Shade, Qty, Note FROM Lines ORDER BY Note"},
};

// Makes the same rows in every run. The keys of the lines count up from 1; all else is in no order.
class RowMaker {
public:
    std::vector<Item> Items() {
        std::vector<Item> items;
        for (int id = 1; id <= kItems; ++id)
            items.push_back({id, Text()});
        return items;
    }

    std::vector<Line> Lines(int count) {
        std::vector<Line> lines;
        while (std::ssize(lines) < count)
            lines.push_back({++lastId_, UpTo(kItems), UpTo(100), UpTo(4000) / 4.0, Text()});
        return lines;
    }

    // Keys of lines that are made.
    std::vector<int> Ids(int count) {
        std::vector<int> ids(count);
        std::ranges::generate(ids, [this] { return UpTo(lastId_); });
        return ids;
    }

private:
    int UpTo(int last) { return 1 + static_cast<int>(random_() % last); }

    std::string Text() {
        std::string text(30, ' ');
        std::ranges::generate(text, [this] { return static_cast<char>('a' - 1 + UpTo(26)); });
        return text;
    }

    std::mt19937 random_{1};
    int lastId_ = 0;
};

// Contenders in temporary folders, and the best time of each for every workload.
class Race {
public:
    using Maker = std::unique_ptr<Contender> (*)(const std::string&);

    // Gives each empty tables.
    void Enter(std::initializer_list<Maker> makers) {
        sides_.clear();
        folders_.clear();
        for (const Maker maker : makers) {
            folders_.push_back(std::make_unique<QTemporaryDir>());
            sides_.push_back(maker(folders_.back()->path().toStdString()));
        }
    }

    Contender& Side(int side) { return *sides_[side]; }
    int Sides() const { return static_cast<int>(sides_.size()); }

    void Time(const std::string& name, int side, int rows, const std::function<void(Contender&)>& work) {
        const auto start = std::chrono::steady_clock::now();
        work(Side(side));
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
        double& best = best_.try_emplace({name, side}, std::numeric_limits<double>::max()).first->second;
        best = std::min(best, spent.count() / rows);
    }

    // The first two sides.
    void TimeBoth(const std::string& name, int rows, const std::function<void(Contender&)>& work) {
        Time(name, 0, rows, work);
        Time(name, 1, rows, work);
    }

    void TimeReading(const std::string& name, int rows, const std::function<Checksum(Contender&)>& read) {
        std::vector<Checksum> sums;
        TimeBoth(name, rows, [&](Contender& side) { sums.push_back(read(side)); });
        if (sums.front() != sums.back())
            throw std::runtime_error("The checksums of " + name + " differ");
    }

    double Best(const std::string& name, int side) const { return best_.at({name, side}); }

private:
    // Folders go after the contenders in them.
    std::vector<std::unique_ptr<QTemporaryDir>> folders_;
    std::vector<std::unique_ptr<Contender>> sides_;
    std::map<std::pair<std::string, int>, double> best_;
};

// Each side in turn commits the same transactions; then all must hold the same rows.
void TimeCommits(Race& race, RowMaker& maker) {
    std::vector<std::vector<Line>> transactions;
    for (int n = 0; n < kCommits; ++n)
        transactions.push_back(maker.Lines(kCommitLines));
    for (int side = 0; side < race.Sides(); ++side) {
        race.Time("commit", side, kCommits, [&](Contender& contender) {
            for (const std::vector<Line>& lines : transactions)
                contender.Commit(lines);
        });
    }
    for (const char* table : kCommitTables) {
        const std::string sql = fmt::format("SELECT Id, ItemId, Shade, Qty, Note FROM {} ORDER BY Id", table);
        const Checksum first = race.Side(0).Select(sql);
        for (int side = 1; side < race.Sides(); ++side) {
            if (race.Side(side).Select(sql) != first)
                throw std::runtime_error("The checksums of commit differ");
        }
    }
}

void CompareWithSQLite() {
    Race race;
    for (int round = 0; round < kRounds; ++round) {
        race.Enter({OurEngine, SQLite, SQLiteWal});
        RowMaker maker;
        const std::vector<Item> items = maker.Items();
        const std::vector<Line> lines = maker.Lines(kLines);
        const std::vector<int> ids = maker.Ids(kFinds);
        const std::vector<Line> moreLines = maker.Lines(kPosts);
        race.Side(0).LoadItems(items);
        race.Side(1).LoadItems(items);

        race.TimeBoth("load", kLines, [&](Contender& side) { side.Load(lines); });
        race.TimeReading("find", kFinds, [&](Contender& side) { return side.Find(ids); });
        race.TimeReading("scan", kLines, [](Contender& side) { return side.Scan(Order::Primary); });
        race.TimeReading("scan-secondary", kLines, [](Contender& side) { return side.Scan(Order::Secondary); });
        for (const auto& [name, sql] : kStatements)
            race.TimeReading(name, kLines, [&](Contender& side) { return side.Select(sql); });
        race.TimeBoth("post", kPosts, [&](Contender& side) { side.Post(moreLines); });
        if (race.Side(0).Scan(Order::Primary) != race.Side(1).Scan(Order::Primary))
            throw std::runtime_error("The checksums of post differ");
        TimeCommits(race, maker);
    }
    for (const char* name : {"post", "find", "load", "scan", "scan-secondary", "group", "join", "sort"}) {
        const double ours = race.Best(name, 0);
        const double theirs = race.Best(name, 1);
        fmt::print("{} {:.3f} {:.3f} {:.2f}\n", name, ours, theirs, ours / theirs);
    }
    // In microseconds a transaction: against the default journal, then the write-ahead log.
    for (const int side : {1, 2}) {
        const double ours = race.Best("commit", 0);
        const double theirs = race.Best("commit", side);
        fmt::print("{} {:.1f} {:.1f} {:.2f}\n", side == 1 ? "commit" : "commit-wal", ours, theirs, ours / theirs);
    }
    TimeSessionsByTurns();
}

// A line of /proc/self/status, such as "VmRSS:".
double MegabytesOf(std::string_view name) {
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;) {
        if (double kilobytes = 0; word == name && status >> kilobytes)
            return kilobytes / 1024;
    }
    throw std::runtime_error("The memory in use cannot be read");
}

// How far the memory in use rises, at its highest, while both orders are walked.
double MegabytesToWalk(Contender& side) {
    malloc_trim(0);                                 // or the walk would hide in what the loading has given back
    std::ofstream("/proc/self/clear_refs") << '5';  // forgets the highest so far
    const double before = MegabytesOf("VmRSS:");
    side.Scan(Order::Primary);
    side.Scan(Order::Secondary);
    return MegabytesOf("VmHWM:") - before;
}

void CompareSizes() {
    Race race;
    race.Enter({OurEngine, OurEngine});
    std::array<RowMaker, 2> makers;
    race.Side(0).Load(makers[0].Lines(kFewLines));
    for (int loaded = 0; loaded < kManyLines; loaded += kLines)
        race.Side(1).Load(makers[1].Lines(kLines));

    for (int round = 0; round < kRounds; ++round) {
        for (const int side : {0, 1}) {
            const std::vector<int> ids = makers[side].Ids(kFinds);
            const std::vector<Line> lines = makers[side].Lines(kPosts / 3);
            race.Time("find", side, kFinds, [&](Contender& contender) { contender.Find(ids); });
            race.Time("post", side, kPosts / 3, [&](Contender& contender) { contender.Post(lines); });
        }
    }
    for (const char* name : {"post", "find"}) {
        const double few = race.Best(name, 0);
        const double many = race.Best(name, 1);
        fmt::print("{} {:.3f} {:.3f} {:.2f}\n", name, few, many, many / few);
    }
    fmt::print("walk-memory {:.1f} MB\n", MegabytesToWalk(race.Side(1)));
}

}  // namespace
}  // namespace engine_bench

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    const std::string_view mode = argc == 2 ? argv[1] : "";
    if (argc > 2 || (argc == 2 && mode != "--growth" && mode != "--remote" && mode != "--turns")) {
        fmt::print(stderr, "Usage: engine-bench [--growth | --remote | --turns]\n");
        return 2;
    }
    try {
        if (mode == "--remote")
            engine_bench::TimeRemote();
        else if (mode == "--turns")
            engine_bench::TimeSessionsByTurns();
        else
            mode == "--growth" ? engine_bench::CompareSizes() : engine_bench::CompareWithSQLite();
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
