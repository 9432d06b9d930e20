#pragma once

#include "engine/remote/protocol/cursor_requests.h"
#include "engine/server/server_connection.h"

namespace dovudu {

// What a request needs of its cursor.
enum class Needs { Open, Closed, Either };

// A client's cursor for the length of one request: checked, moved to where the client stands, and reporting to it.
class ServedCursor {
public:
    ServedCursor(const Caller& caller, const CursorCall& call, Needs needs, std::optional<DatabaseRight> right);
    ~ServedCursor();
    ServedCursor(const ServedCursor&) = delete;

    TDOVUDUCursor* operator->() const { return entry_.cursor; }
    TDOVUDUCursor& operator*() const { return *entry_.cursor; }
    const Caller& Client() const { return caller_; }
    int Handle() const { return handle_; }
    // The one that the client has opened; the rows of a result may lie in another.
    TDOVUDUDatabaseManager& Database() const { return *entry_.database; }
    // When the client's record has gone: 1 if the cursor stands on the one after it, -1 on the one before. Else 0.
    int Displacement() const { return displacement_; }

    // Points a closed cursor at a table.
    void Select(const TableRef& table) const;
    // Each raises DOVUDU_REMOTEINVREQUEST for what has not the size that the engine counts on.
    void CheckRecord(ConstByteSpan record) const;
    void CheckBookmark(ConstByteSpan bookmark) const;
    SearchKey KeyOf(const WireKey& key) const;
    // As many of `wanted` records as a reply should carry.
    int BlockSize(int wanted) const;

private:
    void MoveTo(const CursorPlace& place);

    const Caller& caller_;
    TDOVUDUServerSession::Cursor& entry_;
    int handle_;
    int displacement_ = 0;
};

// Raises DOVUDU_REMOTEINVREQUEST unless it holds.
void RequireValid(bool valid);

CursorPlace PlaceOf(TDOVUDUCursor& cursor);
CursorState StateOf(TDOVUDUCursor& cursor);
IndexList IndexesOf(const TDOVUDUCursor& cursor);
TableInfo TableInfoOf(const TDOVUDUCursor& cursor);

// Enters the handlers of cursor requests, which take a ServedCursor and the request's parameters.
class CursorRoutes {
public:
    CursorRoutes(Dispatcher& table, Needs needs, std::optional<DatabaseRight> right = {})
        : table_(table), needs_(needs), right_(right) {}

    template <typename Result, typename... Params, typename Handler>
    void On(const CursorRequest<Result(Params...)>& request, Handler handler) const {
        table_.Add<CursorCall, Params...>(request, [handler, needs = needs_, right = right_](
                                                       const Caller& caller, CursorCall& call, Params&... params) {
            const ServedCursor cursor(caller, call, needs, right);
            const auto result = Dispatcher::ResultOf<Result>(handler, cursor, params...);
            return Pack(StateOf(*cursor), result);
        });
    }

private:
    Dispatcher& table_;
    Needs needs_;
    std::optional<DatabaseRight> right_;
};

using Served = const ServedCursor&;

}  // namespace dovudu
