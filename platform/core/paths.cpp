/*
 * Builds and cleans paths, and reads and replaces whole files. Joining, splitting and file access
 * pass their paths through NormalizePath, so callers may mix both kinds of slash. File access
 * reports failure by throwing UserError.
 */
#include "platform/core/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <filesystem>

#include "platform/core/errors.h"

namespace platform {

QString ConfigFolder() {
    return JoinPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), "Kovra");
}

QString DataFolder() {
    return JoinPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), "Kovra");
}

QString ProgramFolder() {
    // The link names the real program file, even when the program was started through a symbolic
    // link or from another folder.
    return FolderOf(QFile::symLinkTarget("/proc/self/exe"));
}

QString NormalizePath(const QString& path) {
    // The backslashes must go first, because on Linux cleanPath takes them for ordinary characters
    // of a name.
    return QDir::cleanPath(QString(path).replace('\\', '/'));
}

QString JoinPath(const QString& folder, const QString& name) {
    return NormalizePath(folder.isEmpty() ? name : folder + '/' + name);
}

QString FolderOf(const QString& path) {
    const QString normal = NormalizePath(path);
    const qsizetype slash = normal.lastIndexOf('/');
    // At least one character is kept so that the root survives: "/etc" gives "/", "/a/b" gives
    // "/a", and "a.ini" gives an empty string.
    return slash < 0 ? QString() : normal.left(std::max<qsizetype>(slash, 1));
}

QString FileNameOf(const QString& path) {
    return NormalizePath(path).section('/', -1);
}

QString SafeFileName(const QString& text) {
    QString name = text;
    for (QChar& c : name) {
        if (c == '/' || c == '\\' || c.category() == QChar::Other_Control)
            c = '_';
    }
    // Different texts can end as the same name: "a/b" and "a_b" both give "a_b".
    return name.isEmpty() || name == "." || name == ".." ? "_" : name;
}

void EnsureFolder(const QString& folder) {
    std::error_code error;
    std::filesystem::create_directories(NormalizePath(folder).toStdString(), error);
    if (error)
        throw UserError(
            QString("Cannot create the folder %1: %2").arg(folder, QString::fromStdString(error.message())));
}

QByteArray ReadWholeFile(const QString& path) {
    QFile file(NormalizePath(path));
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // readAll cannot report a failure itself, so the error state tells an empty file from one that
    // could not be opened or read.
    if (file.error() != QFile::NoError)
        throw UserError(QString("Cannot read %1: %2").arg(path, file.errorString()));
    return content;
}

void ReplaceFile(const QString& path, const QByteArray& content) {
    QSaveFile file(NormalizePath(path));
    EnsureFolder(QFileInfo(file.fileName()).absolutePath());
    // QSaveFile writes a temporary file in the same folder, and commit renames it over the target.
    // If a step fails, the old file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw UserError(QString("Cannot write %1: %2").arg(path, file.errorString()));
}

}  // namespace platform
