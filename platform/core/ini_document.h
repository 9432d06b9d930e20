#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {

// The text of a settings file, in memory. Comments and the order of lines survive changes. A name or value that the
// plain form cannot hold is written in double quotes, with percent escapes.
class IniDocument {
public:
    explicit IniDocument(const QByteArray& content = {});  // UTF-8, or else Windows-1252

    QByteArray Content() const;

    std::optional<QString> Value(const QString& section, const QString& key) const;
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;

    void SetValue(const QString& section, const QString& key, const QString& value);
    void DeleteKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);

private:
    struct Line {
        enum class Kind { Heading, Entry, Other };

        Kind kind;
        QString text;
        QString section;
        QString key;
        QString value;

        bool IsIn(const QString& name) const;
        bool Is(const QString& sectionName, const QString& keyName) const;
    };

    std::vector<Line> lines_;
};

}  // namespace platform
