/*
 * Compiles the texts, expressions and scripts of a design into terms, which are functions that
 * read a value when called. A lone name, or a call that is the whole expression, becomes a term
 * directly. Anything else is scanned word by word, and each name the design knows is handed to the
 * script engine and replaced by a numbered call. The rewritten source then goes to the engine,
 * which is made on first use. Terms refer to the report, the numbering and the engine, so these
 * must outlive them.
 */
#include "platform/report/expression/compiler.h"

#include <QRegularExpression>

#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/report/expression/scanning.h"

namespace platform::report {
namespace {

const QString kPage = "Page#";
const QString kTotalPages = "TotalPages#";
const QString kLine = "Line#";
const QString kToday = "Today";
const QString kNow = "Now";

// The field is read at each call, not now. A missing field gives an empty term, which callers take
// as an unknown name.
Term FieldTerm(const Field* field) {
    return field ? Term{[field] { return field->AsValue(); }, field->Type()} : Term();
}

Term Constant(Value value) {
    return {[value = std::move(value)] { return value; }};
}

QString Unquoted(const QString& text) {
    return text.startsWith('"') || text.startsWith('\'') ? text.mid(1, text.size() - 2) : text;
}

// A name with an optional member behind it, and an optional opening bracket.
QRegularExpressionMatch WordAt(const QString& source, qsizetype at) {
    // Captures the name, the member with its point, and the bracket. The look-behind refuses to
    // start inside a word or after a point, so the second half of "x.Total" is not taken for a
    // name of its own.
    static const QRegularExpression word(R"((?<![\w.$])([A-Za-z_]\w*#?)(\.[A-Za-z_]\w*)?(\s*\()?)");
    return word.match(source, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
}

}  // namespace

const QStringList& SystemNames() {
    static const QStringList names{kPage, kTotalPages, kLine, kToday, kNow};
    return names;
}

// Gathers all scripts of the design into one text, which serves only to tell whether a script
// mentions a name.
Compiler::Compiler(const Report& report, const Design& design, Numbering& numbering)
    : report_(report), design_(design), numbering_(numbering), allScripts_(design.startScript) {
    for (const Page& page : design.pages) {
        for (const Band& band : page.bands)
            allScripts_ += '\n' + band.beforePrint + '\n' + band.afterPrint;
    }
}

Term Compiler::Expression(const QString& text, const Scope& scope) {
    const QString source = text.trimmed();
    if (source.isEmpty())
        return {};
    // The whole text is tried as a name first, so a field whose name holds blanks needs no
    // quoting.
    if (Term term = Name(source, scope))
        return term;

    // Something that looks like a plain name but is unknown is reported as a missing field, unless
    // a script mentions it. Then it may be a variable of that script, and the engine must resolve
    // it.
    static const QRegularExpression loneName(R"(^(?!true$|false$|null$)[A-Za-z_][\w ]*(\.[\w ]+)?$)");
    if (loneName.match(source).hasMatch() && !allScripts_.contains(source.section('.', 0, 0)))
        return RequiredName(source, scope);

    // Only a call whose bracket closes at the very end is read directly. "Sum(A)" qualifies, but
    // in "Sum(A) + Sum(B)" the first bracket closes early and the whole goes to the engine.
    const QRegularExpressionMatch word = WordAt(source, 0);
    if (word.hasCaptured(3) && !word.hasCaptured(2) &&
        FindClosing(source, word.capturedEnd() - 1) == source.size() - 1) {
        if (Term term = Call(word.captured(1), source.mid(word.capturedEnd()).chopped(1), scope))
            return term;
    }
    return Engine().CompileExpression(Rewrite(source, scope, BareFields::Yes), '[' + source + ']');
}

Term Compiler::Script(const QString& source, const Scope& scope) {
    if (source.trimmed().isEmpty())
        return {};
    // A script has variables of its own, which a field must not hide.
    return Engine().CompileStatements(Rewrite(source, scope, BareFields::No), "the script of a band");
}

// Runs in the engine's global scope, so what it declares is visible to later expressions and
// scripts. The empty scope leaves it without fields of a current row and without aggregates.
void Compiler::RunStartScript() {
    if (!design_.startScript.trimmed().isEmpty())
        Engine().RunGlobal(Rewrite(design_.startScript, {}, BareFields::No), "the start script");
}

Template Compiler::Text(const QString& text, const QString& format, const Scope& scope) {
    std::vector<Template::Part> parts;
    for (const TextPiece& piece : SplitText(text)) {
        const Term term = piece.expression == kPage         ? Constant(QString(Numbering::kPageStandIn))
                          : piece.expression == kTotalPages ? Constant(QString(Numbering::kTotalStandIn))
                                                            : Expression(piece.expression, scope);
        parts.push_back({piece.literal, term, piece.format.isEmpty() ? format : piece.format});
    }
    return Template(std::move(parts));
}

Dataset& Compiler::DatasetNamed(const QString& name) const {
    Dataset* dataset = report_.FindDataset(name);
    if (!dataset)
        throw UserError(QString("The report design names the unknown data set \"%1\".").arg(name));
    return *dataset;
}

// The order decides which meaning wins: system names, answers, variables, fields with a dataset
// name, then fields of the scope's own dataset. An empty term means that the name is unknown.
Term Compiler::Name(const QString& name, const Scope& scope) const {
    if (name == kPage)
        return {[this] { return Value(numbering_.Page()); }};
    if (name == kTotalPages)
        return {[this] { return Value(numbering_.Total()); }};
    if (name == kLine)
        return {[line = scope.line] { return Value(line ? *line : 0); }};
    // Taken once, when the term is made, so repeated reads of this term agree.
    if (name == kToday)
        return Constant(Today());
    if (name == kNow)
        return Constant(Now());
    // The term refers to the stored answer, so it sees later changes and the entry must stay in
    // place. The same goes for variables below.
    if (const auto answer = report_.Answers().find(name); answer != report_.Answers().end())
        return {[&value = answer->second] { return value; }};
    if (const auto variable = report_.Variables().find(name); variable != report_.Variables().end())
        return {[&value = variable->second] { return value; }};
    // Splits at the first point only, so the field's own name may contain more of them.
    if (const Dataset* dataset = report_.FindDataset(name.section('.', 0, 0)); dataset && name.contains('.'))
        return FieldTerm(dataset->FindField(name.section('.', 1)));
    return FieldTerm(scope.dataset ? scope.dataset->FindField(name) : nullptr);
}

Term Compiler::RequiredName(const QString& name, const Scope& scope) const {
    Term term = Name(name, scope);
    if (!term)
        throw UserError(QString("The report design names the unknown field \"%1\".").arg(name));
    return term;
}

// Field() and the aggregates; an empty term for any other function.
Term Compiler::Call(const QString& function, const QString& arguments, const Scope& scope) const {
    if (function == "Field")
        return RequiredName(Unquoted(arguments.trimmed()), scope);
    const std::optional<Aggregate> aggregate = AggregateNamed(function);
    if (!aggregate)
        return {};
    // Page-level texts and scripts may come with a scope that cannot aggregate.
    if (!scope.aggregate)
        throw UserError(QString("The report design uses %1() where there are no rows to count.").arg(function));
    // The list is the argument, then the band. Count takes only a band, so Count("Rows") gets an
    // empty argument put in front to bring "Rows" to the second place.
    QStringList list = SplitOutside(arguments, ',');
    if (aggregate == Aggregate::Count)
        list.prepend({});
    return scope.aggregate(*aggregate, list[0], Unquoted(list.value(1)));
}

// Copies the source, putting a call in place of each known name. With the first free slot at 0,
// "Amount * 2" becomes "$(0) * 2".
QString Compiler::Rewrite(const QString& source, const Scope& scope, BareFields bareFields) {
    const Scope bareScope{.dataset = bareFields == BareFields::Yes ? scope.dataset : nullptr, .line = scope.line};
    QString rewritten;
    for (qsizetype at = 0; at < source.size();) {
        const QRegularExpressionMatch word = WordAt(source, at);
        const QString name = word.captured(1);
        // Literals and comments are copied whole, so names inside them stay untouched. Otherwise
        // the scan moves on by at least one character, which ensures that it ends.
        qsizetype end = word.hasMatch() ? word.capturedEnd(1) : std::max(SkipLiteral(source, at), at + 1);
        Term term;
        // With a bracket behind it, the member would be a method call, which is left to the
        // script.
        if (word.hasCaptured(2) && !word.hasCaptured(3) && report_.FindDataset(name)) {
            term = RequiredName(name + word.captured(2), scope);
            end = word.capturedEnd(2);
        } else if (word.hasCaptured(3) && !word.hasCaptured(2)) {
            // When the function is not one of the design's, only its name is copied. The scan then
            // enters the brackets, so names among the arguments of Format() are still replaced.
            const qsizetype close = FindClosing(source, word.capturedEnd() - 1);
            if (close >= 0 && (term = Call(name, source.mid(word.capturedEnd(), close - word.capturedEnd()), scope)))
                end = close + 1;
        } else if (word.hasMatch()) {
            // The language's own words are lower case, and stay its own.
            term = Name(name, name.isLower() ? Scope() : bareScope);
        }
        rewritten += term ? Engine().Expose(std::move(term)) : source.mid(at, end - at);
        at = end;
    }
    return rewritten;
}

// A design made only of lone names and direct calls never starts an engine.
ScriptEngine& Compiler::Engine() {
    if (!engine_)
        engine_ = std::make_unique<ScriptEngine>(report_.ScriptTimeLimit());
    return *engine_;
}

}  // namespace platform::report
