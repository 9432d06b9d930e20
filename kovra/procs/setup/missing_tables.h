#pragma once

// A company of an earlier version lacks the tables that later versions added. KovraDB's update of its folder makes
// them; until then nothing of Kovra Zandor's opens the company.

#include <QString>
#include <QStringList>
#include <span>

#include "kovra/procs/company/database.h"
#include "kovra/schema/table_schema.h"

namespace kovra {

// The company and security tables that the company's database does not hold, by name, in order of name.
// `withoutData` are those of which LookAtCompanyFiles found no data file: only they may be missing.
QStringList MissingTables(const Database& company, std::span<const TableSchema* const> withoutData);

// What is said of a company in `folder` that lacks the `missing` tables: that it comes from an earlier version, and how
// KovraDB makes them before Kovra Zandor opens `what`, which is named as `lacker` where it lacks them.
//     "It comes from an earlier version, without the table PmsProjects that this version has. Before ..."
QString EarlierVersionAdvice(const QString& folder, QStringList missing, const QString& what, const QString& lacker);

}  // namespace kovra
