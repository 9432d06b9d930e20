#pragma once

#include <QJSEngine>
#include <QObject>
#include <chrono>
#include <exception>
#include <memory>
#include <vector>

#include "platform/report/expression/term.h"

namespace platform::report {

// What scripts have set on Item("name"). Null where they have set nothing.
struct Overrides {
    Value visible;
    Value text;
    Value bold;
    Value colour;
    Value fill;
};

// Runs the scripts and compound expressions of one pass. Designs come from outside, so the engine is given nothing but
// the report's values: it reaches no files or programs, and a run that takes too long is stopped.
class ScriptEngine : public QObject {
    Q_OBJECT

public:
    explicit ScriptEngine(std::chrono::milliseconds timeLimit);
    ~ScriptEngine() override;

    // The source that reads `term` in a script.
    QString Expose(Term term);

    // `origin` is what the design's author wrote, for messages. A fault throws UserError, when compiled or when run.
    Term CompileExpression(const QString& source, const QString& origin);
    Term CompileStatements(const QString& source, const QString& origin);
    // What it declares is seen by every other script and expression.
    void RunGlobal(const QString& source, const QString& origin);

    Overrides OverridesOf(const QString& name);

    // For the scripts' own functions.
    Q_INVOKABLE QJSValue read(int slot);
    Q_INVOKABLE QString format(const QJSValue& value, const QString& picture) const;

private:
    class Watchdog;

    QJSValue Run(const std::function<QJSValue()>& run, const QString& origin);
    QJSValue ToScript(const Value& value, FieldType type);

    QJSEngine engine_;
    QJSValue overrides_;
    QJSValue guard_;
    std::vector<Term> exposed_;
    std::exception_ptr hostError_;  // thrown by a field while a script was reading it
    std::unique_ptr<Watchdog> watchdog_;
};

}  // namespace platform::report
