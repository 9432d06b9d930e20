#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// $XDG_CONFIG_HOME/Kovra and $XDG_DATA_HOME/Kovra, without a closing slash. They need not exist yet.
QString ConfigFolder();
QString DataFolder();
QString ProgramFolder();  // where the running program lies

// Paths may be given with "\" or "/"; all of these answer with "/".
QString NormalizePath(const QString& path);  // also drops a closing slash, but not the root
QString JoinPath(const QString& folder, const QString& name);
QString FolderOf(const QString& path);
QString FileNameOf(const QString& path);

// `text` made fit to be one file's name: separators and control characters become "_", and it is never "." or "..".
QString SafeFileName(const QString& text);

// These throw UserError with the path and the system's reason.
void EnsureFolder(const QString& folder);
QByteArray ReadWholeFile(const QString& path);
// Creates the folder too. A reader sees the old content or the new, never a part.
void ReplaceFile(const QString& path, const QByteArray& content);

}  // namespace platform
