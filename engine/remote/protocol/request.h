#pragma once

// Each request is described once, by its code and its signature. The client packs a call from that and the server
// unpacks it from the same, so the two cannot disagree.

#include <cstdint>
#include <string_view>

#include "engine/remote/protocol/items.h"

namespace dovudu {

enum RequestTrait : unsigned {
    kMainPort = 1,
    kAdminPort = 2,
    kBothPorts = kMainPort | kAdminPort,
    kRepeatable = 4,   // running it twice does no harm, so it is sent again when its reply is lost
    kBeforeLogin = 8,  // it is served only then, and all others only afterwards
    kReads = kMainPort | kRepeatable,
    kChanges = kMainPort,
};

class RequestInfo {
public:
    RequestInfo(std::uint16_t code, std::string_view name, unsigned traits);
    RequestInfo(const RequestInfo&) = delete;

    std::uint16_t Code() const { return code_; }
    bool Has(RequestTrait trait) const { return (traits_ & trait) != 0; }

private:
    std::uint16_t code_;
    unsigned traits_;
};

// What carries no value.
using Nothing = std::monostate;
template <typename T>
using OrNothing = std::conditional_t<std::is_void_v<T>, Nothing, T>;

template <typename Signature>
struct Request : RequestInfo {
    using RequestInfo::RequestInfo;
};

#define DOVUDU_REQUEST(name, code, traits, ...) \
    inline const Request<__VA_ARGS__> name {    \
        code, #name, traits                     \
    }

// The name of a request code, such as "REQUEST_LOGIN"; empty when it has none.
std::string_view TranslateRequestConstant(int code);

// The result code of a request that the server has ended without an error message.
inline constexpr std::uint16_t kResultAborted = 0xFFFF;

// What a reply with an error code holds.
void Items(auto& wire, ErrorContext& error) {
    wire(error.userName, error.databaseName, error.tableName, error.fieldName, error.indexName, error.message,
         error.procedureName, error.eventName, error.line, error.column);
}

// Something that can be asked: a server at the other end of a connection, or the one in this process.
class RequestChannel {
public:
    virtual ~RequestChannel() = default;

    // The data of the reply. An error in the reply is raised.
    virtual Bytes Exchange(const RequestInfo& request, Bytes data) = 0;

    template <typename Result, typename... Params>
    Result Call(const Request<Result(Params...)>& request, const std::type_identity_t<Params>&... params) {
        const Bytes reply = Exchange(request, Pack(params...));
        if constexpr (!std::is_void_v<Result>)
            return Unpacker(reply).Read<Result>();
    }
};

}  // namespace dovudu
