#pragma once

#include <cstdint>
#include <string>

namespace dovudu {

enum TTraceEventType : std::uint8_t { teConnect, teReconnect, teDisconnect, teRequest, teReply };

// One step of a remote session's traffic. It never holds a message's data.
struct TTraceRecord {
    double dateTime = 0;
    TTraceEventType eventType = teConnect;
    std::uint32_t elapsedTime = 0;  // milliseconds
    bool remoteEncryption = false;
    int remoteCompression = 0;
    std::string remoteHost;
    std::string remoteAddress;
    int remotePort = 0;
    std::string remoteService;
    std::string remoteUser;
    int remoteRequestId = 0;
    std::string remoteRequestName;
    int remoteRequestSize = 0;
    int remoteReplyResultId = 0;
    std::string remoteReplyResultName;
    int remoteReplySize = 0;
};

}  // namespace dovudu
