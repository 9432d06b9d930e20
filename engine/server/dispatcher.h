#pragma once

#include <functional>
#include <map>

#include "engine/remote/protocol/request.h"
#include "engine/remote/socket.h"

namespace dovudu {

class ServerConnection;
class TDOVUDUServerManager;
class TDOVUDUServerSession;

// Who has made a request.
struct Caller {
    TDOVUDUServerManager& server;
    ServerConnection* connection = nullptr;  // null for the server's own program

    TDOVUDUServerSession& Session() const;
};

// The table of all that a server answers.
class Dispatcher {
public:
    struct Entry {
        const RequestInfo* request;
        // From the request's data to the reply's. Data that does not fit the request throws EDOVUDUSocketException.
        std::function<Bytes(const Caller&, ConstByteSpan data)> run;
    };

    static const Dispatcher& Instance();

    // Null for a code that no request has.
    const Entry* Find(int code) const;

    // `handler` takes the caller and the request's parameters, and returns its result.
    template <typename Result, typename... Params, typename Handler>
    void On(const Request<Result(Params...)>& request, Handler handler) {
        Add<Params...>(request, [handler](const Caller& caller, Params&... params) {
            return Pack(ResultOf<Result>(handler, caller, params...));
        });
    }

    // `run` takes the caller and the parameters, and returns the reply's data.
    template <typename... Params, typename Run>
    void Add(const RequestInfo& request, Run run) {
        entries_[request.Code()] = {&request, [run](const Caller& caller, ConstByteSpan data) {
                                        auto params = Parse<Params...>(data);
                                        return std::apply([&](Params&... each) { return run(caller, each...); },
                                                          params);
                                    }};
    }

    template <typename Result, typename Handler, typename... Args>
    static OrNothing<Result> ResultOf(const Handler& handler, Args&... args) {
        if constexpr (std::is_void_v<Result>)
            return handler(args...), Nothing();
        else
            return handler(args...);
    }

    template <typename... Params>
    static std::tuple<Params...> Parse(ConstByteSpan data) {
        try {
            return Unpacker(data).Read<std::tuple<Params...>>();
        } catch (const EDOVUDUEngineError&) {
            throw EDOVUDUSocketException("The request is malformed");
        }
    }

private:
    std::map<int, Entry> entries_;
};

// Each is in its own file of the folder "handlers".
void AddSessionHandlers(Dispatcher& table);
void AddCursorHandlers(Dispatcher& table);
void AddWritingHandlers(Dispatcher& table);
void AddMaintenanceHandlers(Dispatcher& table);
void AddStatementHandlers(Dispatcher& table);
void AddAdminHandlers(Dispatcher& table);

}  // namespace dovudu
