#include "tests/support/engine/busy_table.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <set>
#include <thread>

#include "tests/support/engine/child_process.h"

namespace testing_support {
namespace {

using namespace dovudu;

// What the process that changes the table tells this one, in memory that both share.
struct Shared {
    std::atomic<int> changes{0};
    std::atomic<int> refusals{0};
    std::atomic<int> error{0};
    std::atomic<bool> done{false};
    // The neighbour's commits so far: the changes start once it has one, lest they all pass before it begins.
    std::atomic<int> acknowledged{0};
};

Row NoteOf(int id) {
    assert(id < kFirstOwnId);
    return {std::to_string(id), "note " + std::to_string(id * 7919 % 1000), std::string(40 + id % 50 * 20, 'm')};
}

// A refusal that a neighbour meets beside a change, and takes its turn again after.
bool Refused(int error) {
    return error == DOVUDU_OSEACCES || error == DOVUDU_RECLOCKFAILED || error == DOVUDU_LOCKED;
}

// The neighbour's commits, each with the number of changes that had gone through before it started.
class Neighbours {
public:
    Neighbours(const std::string& folder, Shared& shared) : user_(folder), shared_(shared) {
        user_.Session().SetSettings({.lockRetries = 20, .lockWait = 5});
    }

    void Commit(Neighbour neighbour) {
        int round = 0;
        while (!shared_.done) {
            const int error = EngineErrorOf([&] {
                const CursorPtr notes = user_.Open("Notes"), heads = user_.Open("Heads");
                // One who keeps the table open commits many times before it lets go.
                for (int commit = 0; commit < (neighbour == Neighbour::KeepsOpen ? 20 : 1) && !shared_.done; ++commit) {
                    CommitOne(*notes, *heads);
                }
            });
            if (error != 0 && user_.Database().InTransaction()) {
                user_.Database().RollbackTransaction();
            }
            if (error != 0 && !Refused(error) && firstError == 0) {
                firstError = error;
            }
            // Now and then the change finds the table free.
            if (neighbour == Neighbour::KeepsOpen || ++round % 4 == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(neighbour == Neighbour::KeepsOpen ? 3000 : 300));
            }
        }
    }

    std::vector<std::pair<int, int>> acknowledged;  // id, changes before its commit began
    int firstError = 0;

private:
    void CommitOne(TDOVUDUCursor& notes, TDOVUDUCursor& heads) {
        const int id = ++lastId_;
        const int changesBefore = shared_.changes;
        user_.Database().StartTransaction();
        AppendRows(notes, {NoteOf(id)});
        AppendRows(heads, {{std::to_string(id)}});
        user_.Database().CommitTransaction(true);
        acknowledged.emplace_back(id, changesBefore);
        ++shared_.acknowledged;
    }

    TableUser user_;
    Shared& shared_;
    int lastId_ = 0;
};

std::set<int> IdsOf(TDOVUDUCursor& cursor) {
    std::set<int> ids;
    for (const std::string& id : ColumnOf(cursor, 1)) {
        ids.insert(std::stoi(id));
    }
    return ids;
}

}  // namespace

TableStructure BusyNotes() {
    return StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Text", DataType::String, 40),
                        FieldOf("Memo", DataType::Blob, 0, SubType::Memo)},
                       IndexOn("", {1}), {IndexOn("ByText", {2})});
}

BesideChanges ChangeBeside(const std::string& folder, Neighbour neighbour, int count,
                           const std::function<void(TableUser& user, int round)>& change, bool replaces) {
    {
        TableUser owner(folder);
        owner.Create("Notes", BusyNotes());
        owner.Create("Heads", StructureOf({FieldOf("Id", DataType::Integer)}, IndexOn("", {1})));
    }
    auto& shared =
        *new (mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) Shared;
    BesideChanges result;
    {
        ChildProcess changer([&](const ChildProcess::Line&) {
            TableUser user(folder);
            user.Session().SetSettings({.lockRetries = 20, .lockWait = 5});
            auto start = std::chrono::steady_clock::now();
            while (shared.acknowledged == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            start = std::chrono::steady_clock::now();
            for (int round = 0; shared.changes < count && shared.error == 0 &&
                                std::chrono::steady_clock::now() - start < std::chrono::seconds(150);
                 ++round) {
                const int error = EngineErrorOf([&] { change(user, round); });
                if (error == 0) {
                    ++shared.changes;
                } else if (error == DOVUDU_OSEACCES) {
                    ++shared.refusals;
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
                } else {
                    shared.error = error;
                }
            }
            shared.done = true;
            return 0;
        });
        Neighbours neighbours(folder, shared);
        neighbours.Commit(neighbour);
        changer.Finish();
        result.acknowledged = static_cast<int>(neighbours.acknowledged.size());
        result.neighbourError = neighbours.firstError;

        TableUser after(folder);
        result.sound = FaultsOf(*after.Closed("Notes")).empty() && FaultsOf(*after.Closed("Heads")).empty();
        const std::set<int> notes = IdsOf(*after.Open("Notes")), heads = IdsOf(*after.Open("Heads"));
        for (const auto& [id, changesBefore] : neighbours.acknowledged) {
            if ((!replaces || changesBefore == shared.changes) && !notes.contains(id)) {
                result.lost.push_back(id);
            }
        }
        // A change that replaces the rows takes those of Notes, never those of Heads; and it puts none in that a
        // neighbour commits.
        for (const int id : heads) {
            if (!notes.contains(id) && !replaces) {
                result.inPart.push_back(id);
            }
        }
        for (const int id : notes) {
            if (!heads.contains(id) && id < kFirstOwnId) {
                result.inPart.push_back(id);
            }
        }
    }
    result.changes = shared.changes;
    result.refusals = shared.refusals;
    result.changeError = shared.error;
    munmap(&shared, sizeof(Shared));
    return result;
}

}  // namespace testing_support
