#pragma once

#include <memory>

#include "platform/report/expression/script_engine.h"
#include "platform/report/expression/tally.h"
#include "platform/report/layout/numbering.h"
#include "platform/report/report.h"

namespace platform::report {

// Where in a design an expression stands.
struct Scope {
    Dataset* dataset = nullptr;  // whose fields need no dataset name
    const int* line = nullptr;   // the number of the current row
    // Sets up an aggregate of `argument` over the data band named `band`, or over the one that suits when that is
    // empty.
    std::function<Term(Aggregate, const QString& argument, const QString& band)> aggregate;
};

// Turns the texts, expressions and scripts of a design into functions, for one pass. A lone name or aggregate is read
// directly; only what is compound goes to the script engine, with each of its names replaced by a call that reads it.
// No value ever becomes source. Faults throw UserError.
class Compiler {
public:
    Compiler(const Report& report, const Design& design, Numbering& numbering);

    // An empty source gives an empty term.
    Term Expression(const QString& source, const Scope& scope);
    Term Script(const QString& source, const Scope& scope);
    Template Text(const QString& text, const QString& format, const Scope& scope);
    void RunStartScript();

    Dataset& DatasetNamed(const QString& name) const;
    Overrides OverridesOf(const QString& name) const { return engine_ ? engine_->OverridesOf(name) : Overrides(); }

private:
    enum class BareFields { Yes, No };

    Term Name(const QString& name, const Scope& scope) const;
    Term RequiredName(const QString& name, const Scope& scope) const;
    Term Call(const QString& function, const QString& arguments, const Scope& scope) const;
    QString Rewrite(const QString& source, const Scope& scope, BareFields bareFields);
    ScriptEngine& Engine();

    const Report& report_;
    const Design& design_;
    Numbering& numbering_;
    QString allScripts_;
    std::unique_ptr<ScriptEngine> engine_;  // made when first needed
};

// The names that every design may use.
const QStringList& SystemNames();

}  // namespace platform::report
