#include "engine/remote/protocol/request.h"

#include <map>

// The descriptions enter their names as the program starts.
#include "engine/remote/protocol/admin_requests.h"
#include "engine/remote/protocol/cursor_requests.h"
#include "engine/remote/protocol/session_requests.h"
#include "engine/remote/protocol/statement_requests.h"

namespace dovudu {
namespace {

std::map<int, std::string_view>& RequestNames() {
    // These codes are reserved: the client does their work itself.
    static std::map<int, std::string_view> names = {
        {240, "REQUEST_CLONECURRECORD"}, {410, "REQUEST_UNLOCKRECORD"}, {650, "REQUEST_FREEBLOB"},
        {660, "REQUEST_FREEALLBLOBS"},   {670, "REQUEST_GETBLOB"},      {680, "REQUEST_PUTBLOB"},
        {690, "REQUEST_TRUNCATEBLOB"},   {700, "REQUEST_GETBLOBSIZE"},
    };
    return names;
}

}  // namespace

RequestInfo::RequestInfo(std::uint16_t code, std::string_view name, unsigned traits) : code_(code), traits_(traits) {
    RequestNames().emplace(code, name);
}

std::string_view TranslateRequestConstant(int code) {
    const auto found = RequestNames().find(code);
    return found == RequestNames().end() ? std::string_view() : found->second;
}

}  // namespace dovudu
