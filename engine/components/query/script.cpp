/*
 * Cuts a script into statements with one forward pass over its characters. ParseSQL asks a
 * ScriptReader for a statement at a time until the text runs out, and keeps those with something
 * to run. The reader's position, line number and line start move together, so line breaks have to
 * pass through Advance to be counted. Quotes, brackets and comments are taken whole, which is why
 * a semicolon or colon inside them has no effect.
 */
#include "engine/components/query/script.h"

#include <QHash>

namespace dovudu {
namespace {

using platform::FieldType;

FieldType TypeNamed(const QString& name) {
    static const QHash<QString, FieldType> kTypes = {
        {"SMALLINT", FieldType::SmallInt},  {"WORD", FieldType::Word},           {"INTEGER", FieldType::Integer},
        {"INT", FieldType::Integer},        {"LARGEINT", FieldType::LargeInt},   {"AUTOINC", FieldType::AutoInc},
        {"DECIMAL", FieldType::Bcd},        {"NUMERIC", FieldType::Bcd},         {"FLOAT", FieldType::Float},
        {"MONEY", FieldType::Currency},     {"CHARACTER", FieldType::FixedChar}, {"CHAR", FieldType::FixedChar},
        {"VARCHAR", FieldType::String},     {"WIDECHAR", FieldType::String},     {"GUID", FieldType::Guid},
        {"BYTES", FieldType::Bytes},        {"BINARY", FieldType::Bytes},        {"VARBYTES", FieldType::VarBytes},
        {"VARBINARY", FieldType::VarBytes}, {"DATE", FieldType::Date},           {"TIME", FieldType::Time},
        {"TIMESTAMP", FieldType::DateTime}, {"BOOLEAN", FieldType::Boolean},     {"BOOL", FieldType::Boolean},
        {"BIT", FieldType::Boolean},        {"LONGVARBINARY", FieldType::Blob},  {"BLOB", FieldType::Blob},
        {"LONGVARCHAR", FieldType::Memo},   {"MEMO", FieldType::Memo},           {"GRAPHIC", FieldType::Graphic},
    };
    // Upper-casing makes the lookup ignore case. A word outside the table gives Unknown, the same
    // value that a parameter without a type has.
    return kTypes.value(name.toUpper(), FieldType::Unknown);
}

bool IsNameCharacter(QChar c) {
    return c.isLetterOrNumber() || c.unicode() >= 128 || QStringView(u"_!$@").contains(c);
}

class ScriptReader {
public:
    explicit ScriptReader(const QString& script) : script_(script) {}

    bool AtEnd() const { return position_ >= script_.size(); }

    // Up to and with the next separator. Its text is empty when it holds nothing to run.
    ScriptStatement ReadStatement() {
        ScriptStatement statement{.line = line_, .column = static_cast<int>(position_ - lineStart_) + 1};
        bool hasContent = false;
        while (!AtEnd() && !Skip(u";")) {
            const qsizetype start = position_;
            if (SkipBlankOrComment()) {
                statement.text += Since(start);
                continue;
            }
            hasContent = true;
            // By now the marker is consumed and `start` still points at it, which tells ":" from
            // "?". ":Id::INTEGER" adds one parameter, Id of type Integer, and a single "?" to the
            // text, so marks and parameters stay in step.
            if (Skip(u":") || Skip(u"?")) {
                statement.parameters.push_back(script_[start] == ':' ? ReadParameter() : ScriptParameter());
                statement.text += '?';
            } else {
                SkipQuoted() || Advance();
                statement.text += Since(start);
            }
        }
        // Blanks and comments were added to the text as they came. They stay beside real content,
        // but alone they are dropped, and the empty text tells ParseSQL to pass the piece over.
        if (!hasContent)
            statement.text.clear();
        return statement;
    }

private:
    QStringView Since(qsizetype start) const { return QStringView(script_).mid(start, position_ - start); }
    bool At(QStringView text) const { return QStringView(script_).mid(position_).startsWith(text); }

    bool Advance() {
        const QChar c = script_[position_++];
        // The position is already past `c` here, so At looks at the character after it. A "\r\n"
        // pair counts once, at its "\n", while a lone "\r" counts by itself.
        if (c == '\n' || (c == '\r' && !At(u"\n"))) {
            ++line_;
            lineStart_ = position_;
        }
        return true;
    }

    bool Skip(QStringView text) {
        // The first character is compared before the costlier At. At the end of the script the
        // index is held to the last character, and At then refuses because nothing remains. This
        // needs a script that is not empty, and `text` must hold no line break, since the jump
        // counts no lines.
        if (script_[std::min(position_, script_.size() - 1)] != text[0] || !At(text))
            return false;
        position_ += text.size();
        return true;
    }

    void SkipThrough(QStringView end) {
        // Without a closing mark this runs to the end of the script.
        while (!AtEnd() && !Skip(end))
            Advance();
    }

    bool SkipBlankOrComment() {
        if (script_[position_].unicode() <= ' ')
            return Advance();
        if (Skip(u"/*")) {
            SkipThrough(u"*/");
            return true;
        }
        if (!Skip(u"--"))
            return false;
        // The line break is left unread, so that the next call takes it as a blank and Advance
        // counts it.
        while (!AtEnd() && !At(u"\n") && !At(u"\r"))
            Advance();
        return true;
    }

    // A doubled quote reads as two quoted pieces in a row.
    bool SkipQuoted() {
        const QStringView end = Skip(u"'") ? u"'" : Skip(u"\"") ? u"\"" : Skip(u"[") ? u"]" : u"";
        if (!end.isEmpty())
            SkipThrough(end);
        return !end.isEmpty();
    }

    QString ReadWord() {
        const qsizetype start = position_;
        while (!AtEnd() && IsNameCharacter(script_[position_]))
            Advance();
        return Since(start).toString();
    }

    QString ReadName() {
        if (!At(u"\"") && !At(u"["))
            return ReadWord();
        const qsizetype start = position_;
        const bool quoted = At(u"\"");
        // "a""b" in double quotes is read as two pieces and the outer marks are cut off, leaving
        // a""b, which becomes a"b. A bracketed name ends at its first "]", so the loop body is not
        // repeated for it.
        while (SkipQuoted() && quoted && At(u"\"")) {
        }
        const QString name = Since(start).toString().mid(1, position_ - start - 2);
        return quoted ? QString(name).replace("\"\"", "\"") : name;
    }

    ScriptParameter ReadParameter() {
        ScriptParameter parameter{ReadName()};
        if (Skip(u"::"))
            parameter.type = TypeNamed(ReadWord());
        return parameter;
    }

    // Only a reference is held, so the script must outlive the reader.
    const QString& script_;
    qsizetype position_ = 0;
    qsizetype lineStart_ = 0;
    int line_ = 1;
};

}  // namespace

std::vector<ScriptStatement> ParseSQL(const QString& script) {
    std::vector<ScriptStatement> statements;
    // An empty script ends the loop before ReadStatement is called, which Skip depends on.
    for (ScriptReader reader(script); !reader.AtEnd();) {
        if (ScriptStatement statement = reader.ReadStatement(); !statement.text.isEmpty())
            statements.push_back(std::move(statement));
    }
    return statements;
}

}  // namespace dovudu
