/*
 * Builds the one table that leads from a request's code to its handler, and finds entries in it.
 * The first call of Instance fills the table, and C++ lets other threads wait until that is done;
 * afterwards it is only read, so lookups need no lock.
 */
#include "engine/server/dispatcher.h"

#include "engine/server/server_connection.h"

namespace dovudu {

// The caller must have a connection, which the server's own program has not.
TDOVUDUServerSession& Caller::Session() const {
    return connection->Session();
}

const Dispatcher& Dispatcher::Instance() {
    // Never destroyed: a server may still be answering while the program ends.
    static const Dispatcher& instance = *[] {
        auto* table = new Dispatcher;
        for (const auto add : {AddSessionHandlers, AddCursorHandlers, AddWritingHandlers, AddMaintenanceHandlers,
                               AddStatementHandlers, AddAdminHandlers}) {
            add(*table);
        }
        return table;
    }();
    return instance;
}

const Dispatcher::Entry* Dispatcher::Find(int code) const {
    const auto found = entries_.find(code);
    return found == entries_.end() ? nullptr : &found->second;
}

}  // namespace dovudu
