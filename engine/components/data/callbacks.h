#pragma once

#include "engine/base/errors.h"
#include "engine/base/events.h"
#include "engine/components/data/native_values.h"
#include "engine/cursor/cursor_types.h"
#include "platform/core/errors.h"
#include "platform/core/event.h"

// The engine's callbacks, made from a component's events. Each is empty when nobody listens, which spares the engine
// the reporting.
namespace dovudu {

inline TDOVUDUProgressEvent Callback(const platform::Event<int>& event) {
    return event ? TDOVUDUProgressEvent(std::cref(event)) : nullptr;
}

inline TDOVUDUAbortProgressEvent Callback(const platform::Event<int, bool&>& event) {
    return event ? TDOVUDUAbortProgressEvent(std::cref(event)) : nullptr;
}

inline TDOVUDUSteppedProgressEvent Callback(const platform::Event<const QString&, int>& event) {
    if (!event)
        return {};
    return [&event](const std::string& step, int percent) { event(FromMessage(step), percent); };
}

inline TDOVUDULogEvent Callback(const platform::Event<const QString&>& event) {
    if (!event)
        return {};
    return [&event](const std::string& message) { event(FromMessage(message)); };
}

inline TDOVUDUDataLostEvent Callback(const platform::Event<DataLostCause, const QString&, bool&, bool&>& event) {
    if (!event)
        return {};
    return [&event](int cause, const std::string& context, bool& proceed, bool& stopAsking) {
        event(static_cast<DataLostCause>(cause), FromMessage(context), proceed, stopAsking);
    };
}

// Gives a variable a value for the length of a scope.
template <typename T>
class [[nodiscard]] Bound {
public:
    Bound(T& variable, T value) : variable_(variable), before_(std::exchange(variable, std::move(value))) {}
    ~Bound() { variable_ = std::move(before_); }
    Bound(const Bound&) = delete;
    Bound& operator=(const Bound&) = delete;

private:
    T& variable_;
    T before_;
};

// Runs a call that the engine may end silently, and passes that on as the silent end that programs know.
template <typename Call>
void TranslatingAbort(const Call& call) {
    try {
        call();
    } catch (const EAbort&) {
        throw platform::Abort();
    }
}

}  // namespace dovudu
