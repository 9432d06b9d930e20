/*
 * Keeps an INI text as a list of lines, each with its written form beside the decoded section, key
 * and value. Look-ups compare the decoded names without regard to case, and Content joins the
 * written forms, so lines that were not set keep their spelling, comments and blank lines
 * included. SetValue encodes what it writes so that the constructor reads the same names and value
 * back.
 */
#include "platform/core/ini_document.h"

#include <QStringDecoder>
#include <algorithm>

#include "platform/core/ansi.h"

namespace platform {
namespace {

QString Quoted(const QString& text) {
    return '"' + QString::fromLatin1(text.toUtf8().toPercentEncoding(" ")) + '"';
}

// Quotes are needed where reading would change the value: outer blanks are trimmed, a leading
// quote may be taken for encoding, and a line break would split the line. A "%" needs none, as it
// is decoded only inside quotes.
QString EncodeValue(const QString& text) {
    const bool plain = text == text.trimmed() && !text.startsWith('"') && !text.contains('\n') && !text.contains('\r');
    return plain ? text : Quoted(text);
}

// A key has more to avoid: the first '=' ends it, and a leading '[' or ';' can make the line a
// heading or a comment. "a=b" is written as "a%3Db" in quotes.
QString EncodeKey(const QString& key) {
    const bool plain = !key.isEmpty() && !key.contains('=') && !key.startsWith('[') && !key.startsWith(';');
    return plain ? EncodeValue(key) : Quoted(key);
}

QString Decode(const QString& written) {
    const QString text = written.trimmed();
    // The size check keeps a lone quote character from passing as both the opening and the closing
    // one.
    if (text.size() < 2 || !text.startsWith('"') || !text.endsWith('"'))
        return text;
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.mid(1, text.size() - 2).toUtf8()));
}

QString TextOf(const QByteArray& content) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when its result is assigned to the QString, so hasError must be asked
    // after this line. Being stateless, the decoder also reports a sequence cut off at the end.
    QString text = decoder(content);
    return (decoder.hasError() ? FromAnsi(content.toStdString()) : text).remove('\r');
}

}  // namespace

bool IniDocument::Line::IsIn(const QString& name) const {
    return section.compare(name, Qt::CaseInsensitive) == 0;
}

bool IniDocument::Line::Is(const QString& sectionName, const QString& keyName) const {
    return kind == Kind::Entry && key.compare(keyName, Qt::CaseInsensitive) == 0 && IsIn(sectionName);
}

IniDocument::IniDocument(const QByteArray& content) {
    QStringList texts = TextOf(content).split('\n');
    // The newline that ends the last line leaves an empty piece behind it, which is not a line.
    // Empty content gives no lines at all.
    if (texts.last().isEmpty())
        texts.removeLast();
    QString section;
    for (const QString& text : texts) {
        const QString bare = text.trimmed();
        const qsizetype equals = bare.indexOf('=');
        // The heading test comes first, so "[a=b]" is a heading. Other lines are also tagged with
        // the section they stand in, which is empty before the first heading.
        if (bare.startsWith('[') && bare.endsWith(']')) {
            section = Decode(bare.mid(1, bare.size() - 2));
            lines_.push_back({Line::Kind::Heading, text, section});
        } else if (equals > 0 && !bare.startsWith(';')) {
            lines_.push_back(
                {Line::Kind::Entry, text, section, Decode(bare.left(equals)), Decode(bare.mid(equals + 1))});
        } else {
            lines_.push_back({Line::Kind::Other, text, section});
        }
    }
}

QByteArray IniDocument::Content() const {
    QByteArray content;
    for (const Line& line : lines_)
        content += line.text.toUtf8() + '\n';
    return content;
}

// When a key is repeated the first entry counts, and SetValue changes that same one.
std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const {
    const auto line = std::ranges::find_if(lines_, [&](const Line& l) { return l.Is(section, key); });
    return line == lines_.end() ? std::nullopt : std::optional(line->value);
}

QStringList IniDocument::Sections() const {
    QStringList names;
    for (const Line& line : lines_) {
        if (line.kind == Line::Kind::Heading && !names.contains(line.section, Qt::CaseInsensitive))
            names += line.section;
    }
    return names;
}

QStringList IniDocument::Keys(const QString& section) const {
    QStringList names;
    for (const Line& line : lines_) {
        if (line.kind == Line::Kind::Entry && line.IsIn(section))
            names += line.key;
    }
    return names;
}

void IniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
    const auto entry = [&](const QString& name) {
        return Line{Line::Kind::Entry, EncodeKey(name) + '=' + EncodeValue(value), section, name, value};
    };
    if (const auto old = std::ranges::find_if(lines_, [&](const Line& l) { return l.Is(section, key); });
        old != lines_.end()) {
        *old = entry(old->key);
        return;
    }
    // The search runs backwards past comments and blank lines, and base() is the position right
    // after the line found. A new key thus lands below the section's last entry, or its heading,
    // and above any blank lines that close the section.
    const auto last = std::find_if(lines_.rbegin(), lines_.rend(),
                                   [&](const Line& l) { return l.kind != Line::Kind::Other && l.IsIn(section); });
    if (last != lines_.rend()) {
        lines_.insert(last.base(), entry(key));
        return;
    }
    lines_.push_back({Line::Kind::Heading, '[' + EncodeValue(section) + ']', section});
    lines_.push_back(entry(key));
}

// Removes repeated entries too; otherwise a later duplicate would become the value.
void IniDocument::DeleteKey(const QString& section, const QString& key) {
    std::erase_if(lines_, [&](const Line& line) { return line.Is(section, key); });
}

// Takes the heading, the entries and the comments and blank lines below them, wherever the section
// occurs.
void IniDocument::EraseSection(const QString& section) {
    std::erase_if(lines_, [&](const Line& line) { return line.IsIn(section); });
}

}  // namespace platform
