/*
 * Runs a design's scripts in a JavaScript engine and carries values both ways. Exposed terms are
 * stored by slot, and scripts read them through a call back into this object. Compiling, calling
 * and reading overrides all pass through one runner, which marks the start and end for a watchdog
 * thread and turns failures into exceptions. Scripts change the look of items by filling a shared
 * overrides object, which is read back by item name.
 */
#include "platform/report/expression/script_engine.h"

#include <QDateTime>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/errors.h"

namespace platform::report {
namespace {

// A time of day travels as a date on this day.
const QDate kDayOfTimes(1970, 1, 1);

// Defines the scripts' functions. The host object stays out of their reach in the closure.
const QString kPrelude = R"js((function (global, host, overrides) {
    global.$ = slot => host.read(slot);
    global.Format = (value, picture) => host.format(value, picture || "");
    global.Join = (separator, ...parts) => parts.filter(part => part).join(separator);
    global.Item = name => overrides[name] || (overrides[name] = {});
}))js";

// A script may throw anything, but only an Error can be told from a result.
const QString kGuard =
    "(function (run) { try { return run(); } catch (e) { throw e instanceof Error ? e : new Error(e); } })";

Value FromScript(const QJSValue& value) {
    if (value.isBool())
        return value.toBool();
    // A division by zero or another result that is not finite becomes an empty value.
    if (value.isNumber())
        return std::isfinite(value.toNumber()) ? Value(value.toNumber()) : Value();
    if (value.isString())
        return value.toString();
    if (value.isDate()) {
        // The reverse of what is done on the way in: the agreed day means a time, midnight means a
        // date alone, and anything else is a date with time.
        const QDateTime moment = value.toDateTime();
        if (moment.date() == kDayOfTimes)
            return Time(moment.time());
        return moment.time().msecsSinceStartOfDay() == 0 ? Value(Date(moment.date())) : Value(DateTime(moment));
    }
    // No object is asked for its text: that would run script outside the time limit.
    const QVariant other = value.toVariant(QJSValue::RetainJSObjects);
    return other.typeId() == QMetaType::QByteArray ? Value(other.toByteArray()) : Value();
}

}  // namespace

// Interrupts the engine when it is still in the same run after the time limit.
class ScriptEngine::Watchdog {
public:
    Watchdog(QJSEngine& engine, std::chrono::milliseconds limit)
        : thread_([this, &engine, limit](std::stop_token stop) { Watch(engine, limit, stop); }) {}

    // Called as each run starts and ends, so the count is odd during one.
    void Tick() { ++ticks_; }

private:
    // Compares the count before and after each wait. Only a run that lasted the whole wait is
    // interrupted, so a run may take up to nearly twice the limit: with 5 seconds, one that starts
    // at second 1 is stopped at second 10.
    void Watch(QJSEngine& engine, std::chrono::milliseconds limit, std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any stopped;
        std::unique_lock lock(mutex);
        while (!stop.stop_requested()) {
            const auto before = ticks_.load();
            // The condition is never true, so the wait ends only at the limit or at once when a
            // stop is requested.
            stopped.wait_for(lock, stop, limit, [] { return false; });
            if (before % 2 == 1 && before == ticks_)
                engine.setInterrupted(true);
        }
    }

    std::atomic<std::uint64_t> ticks_ = 0;
    // Declared after the counter that its thread reads. On destruction it asks the thread to stop
    // and joins it while the counter still exists.
    std::jthread thread_;
};

ScriptEngine::ScriptEngine(std::chrono::milliseconds timeLimit)
    : overrides_(engine_.newObject()),
      guard_(engine_.evaluate(kGuard)),
      watchdog_(std::make_unique<Watchdog>(engine_, timeLimit)) {
    // Must come before the object is wrapped. Without it the script engine would own an object
    // that has no parent, and its garbage collector could delete it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    engine_.evaluate(kPrelude).call({engine_.globalObject(), engine_.newQObject(this), overrides_});
}

// Defined here because the watchdog is a complete type only in this file.
ScriptEngine::~ScriptEngine() = default;

// The slot is the term's index. Later terms are added behind it, so calls already written into
// sources stay valid.
QString ScriptEngine::Expose(Term term) {
    exposed_.push_back(std::move(term));
    return QString("$(%1)").arg(exposed_.size() - 1);
}

Term ScriptEngine::CompileExpression(const QString& source, const QString& origin) {
    // The line break keeps a trailing "//" comment in the source from swallowing the closing
    // bracket.
    return CompileStatements("return (" + source + "\n);", origin);
}

// Evaluating only defines the function, so syntax errors surface here, while the body runs at each
// read of the term. The term refers to this engine and must not outlive it.
Term ScriptEngine::CompileStatements(const QString& source, const QString& origin) {
    const QJSValue function = Run([&] { return engine_.evaluate("(function () {" + source + "\n})"); }, origin);
    return {[this, function, origin] { return FromScript(Run([&] { return guard_.call({function}); }, origin)); }};
}

void ScriptEngine::RunGlobal(const QString& source, const QString& origin) {
    Run(
        [&] {
            // The trace is filled only when something was thrown. Wrapping the result in an error
            // then makes a thrown text or number recognisable as a failure.
            QStringList trace;
            const QJSValue result = engine_.evaluate(source, {}, 1, &trace);
            return trace.isEmpty() ? result : engine_.newErrorObject(QJSValue::GenericError, result.toString());
        },
        origin);
}

// Looks only at the object's own properties, so an item named like a built-in member such as
// "toString" is not mistaken for one with overrides.
Overrides ScriptEngine::OverridesOf(const QString& name) {
    if (name.isEmpty() || !overrides_.hasOwnProperty(name))
        return {};
    Overrides overrides;
    // A script may have defined these properties as getters, so reading them can run script and
    // needs the time limit too.
    Run(
        [&] {
            const QJSValue item = overrides_.property(name);
            const auto get = [&](const char* property) { return FromScript(item.property(property)); };
            overrides = {get("visible"), get("text"), get("bold"), get("colour"), get("fill")};
            return QJSValue();
        },
        name);
    return overrides;
}

// A C++ exception must not pass through the script engine. It is kept aside while the script sees
// an error of its own, and the runner throws the original afterwards, even if the script caught
// its error.
QJSValue ScriptEngine::read(int slot) {
    try {
        const Term& term = exposed_.at(static_cast<size_t>(slot));
        return ToScript(term.read(), term.type);
    } catch (...) {
        hostError_ = std::current_exception();
        engine_.throwError(QString("A value could not be read"));
        return {};
    }
}

QString ScriptEngine::format(const QJSValue& value, const QString& picture) const {
    return Show(FromScript(value), FieldType::Unknown, picture);
}

QJSValue ScriptEngine::Run(const std::function<QJSValue()>& run, const QString& origin) {
    watchdog_->Tick();
    const QJSValue result = run();
    // The error's text is taken before the second tick because turning it into text may run
    // script, which must still be under the watchdog.
    const QString error = result.isError() ? result.toString() : QString();
    watchdog_->Tick();
    // Checked first, since the script error that follows from it says less than the original
    // exception.
    if (hostError_)
        std::rethrow_exception(std::exchange(hostError_, nullptr));
    if (engine_.isInterrupted())
        throw UserError(QString("The report was stopped because %1 ran for too long.").arg(origin));
    if (result.isError())
        throw UserError(QString("The report design has an error in %1: %2").arg(origin, error));
    return result;
}

// The field's type counts as well as the value, so an empty number, truth value or text field is
// converted to its type. The test for null must therefore stay below those three.
QJSValue ScriptEngine::ToScript(const Value& value, FieldType type) {
    if (value.IsNumber() || IsNumber(type))
        return value.AsFloat();
    if (value.Is<bool>() || type == FieldType::Boolean)
        return value.AsBoolean();
    if (value.Is<QString>() || IsText(type))
        return value.AsString();
    if (value.IsNull())
        return QJSValue::NullValue;
    if (value.Is<QByteArray>())
        return engine_.toScriptValue(value.AsBytes());
    if (value.Is<Time>())
        return engine_.toScriptValue(QDateTime(kDayOfTimes, value.AsTime().ToQTime()));
    return engine_.toScriptValue(value.AsDateTime().ToQDateTime());
}

}  // namespace platform::report
