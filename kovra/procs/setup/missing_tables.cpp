#include "kovra/procs/setup/missing_tables.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/components/database.h"
#include "engine/components/session.h"
#include "kovra/procs/setup/restructure.h"
#include "kovra/schema/definitions.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

// Each open of the company asks: a table with a whole index file is there, and of the others the data files are looked
// at by their stored names; only where one is not found does the engine's list of its tables, which reads the folder
// whole, tell.
bool EveryDataFileThere(const Database& company, std::span<const TableSchema* const> withoutWholeIndexFile) {
    if (!company.Component().RemoteDatabase().isEmpty())
        return false;
    const std::string folder = QFile::encodeName(NormalizePath(company.Folder()) + '/').toStdString();
    std::error_code unread;
    return std::ranges::all_of(withoutWholeIndexFile, [&](const TableSchema* schema) {
        return std::filesystem::is_regular_file(
            folder + QFile::encodeName(StoredNameOf(*schema) + ".dat").toStdString(), unread);
    });
}

}  // namespace

QStringList MissingTables(const Database& company, std::span<const TableSchema* const> withoutWholeIndexFile) {
    if (EveryDataFileThere(company, withoutWholeIndexFile))
        return {};
    QSet<QString> held;
    for (const QString& name : company.Session().GetTableNames(company.Component().DatabaseName()))
        held.insert(name.toLower());
    QStringList missing;
    for (const TableSchema* schema : RestructuredTables()) {
        if (!held.contains(schema->TableName().toLower()))
            missing << schema->TableName();
    }
    missing.sort(Qt::CaseInsensitive);
    return missing;
}

QString EarlierVersionAdvice(const QString& folder, QStringList missing, const QString& what, const QString& lacker) {
    const QString last = missing.takeLast();
    const QString tables =
        missing.isEmpty() ? "the table " + last : "the tables " + missing.join(", ") + " and " + last;
    return "It comes from an earlier version, without " + tables +
           " that this version has. Before Kovra Zandor opens " + what + ", run KovraDB, choose the folder " + folder +
           " under More Options, By Folder, and click \"Update Database Structure\": it makes the tables that " +
           lacker + " lacks.";
}

}  // namespace kovra
