#pragma once

#include <functional>
#include <string>

// The handlers that long operations of every layer report to. The others are declared beside their holders.
namespace dovudu {

using TDOVUDUProgressEvent = std::function<void(int percentDone)>;
using TDOVUDUSteppedProgressEvent = std::function<void(const std::string& step, int percentDone)>;
using TDOVUDUAbortProgressEvent = std::function<void(int percentDone, bool& abort)>;
using TDOVUDUProcedureProgressEvent = std::function<void(const std::string& status, int percentDone, bool& abort)>;
using TDOVUDUDataLostEvent =
    std::function<void(int cause, const std::string& contextInfo, bool& proceed, bool& stopAsking)>;
using TDOVUDULogEvent = std::function<void(const std::string& message)>;

}  // namespace dovudu
