/*
 * Finds the declared tables that a company's database lacks, and words the advice given to the
 * user about them. The names come from comparing the engine's own list with the declared tables,
 * and the advice needs at least one of them.
 */
#include "kovra/procs/setup/missing_tables.h"

#include <QSet>

#include "engine/components/database.h"
#include "engine/components/session.h"
#include "kovra/procs/setup/restructure.h"
#include "kovra/schema/definitions.h"

namespace kovra {

QStringList MissingTables(const Database& company, std::span<const TableSchema* const> withoutData) {
    // Only where a data file is not found does the engine's list of its tables, which reads the folder whole, tell.
    if (withoutData.empty() && company.Component().RemoteDatabase().isEmpty())
        return {};
    QSet<QString> held;
    for (const QString& name : company.Session().GetTableNames(company.Component().DatabaseName()))
        held.insert(name.toLower());
    QStringList missing;
    for (const TableSchema* schema : RestructuredTables()) {
        if (!held.contains(schema->TableName().toLower()))
            missing << schema->TableName();
    }
    // RestructuredTables() is in order of file names, which need not be the order of table names.
    missing.sort(Qt::CaseInsensitive);
    return missing;
}

QString EarlierVersionAdvice(const QString& folder, QStringList missing, const QString& what, const QString& lacker) {
    // Precondition: `missing` is not empty. One name gives "the table A"; three give "the tables
    // A, B and C". The list is a copy, so the caller's keeps its last name.
    const QString last = missing.takeLast();
    const QString tables =
        missing.isEmpty() ? "the table " + last : "the tables " + missing.join(", ") + " and " + last;
    return "It comes from an earlier version, without " + tables +
           " that this version has. Before Kovra Zandor opens " + what + ", run KovraDB, choose the folder " + folder +
           " under More Options, By Folder, and click \"Update Database Structure\": it makes the tables that " +
           lacker + " lacks.";
}

}  // namespace kovra
