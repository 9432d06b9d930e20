#pragma once

// Bringing stored tables to their declarations in kovra/schema. Every step may be run again on tables that are up to
// date. A table that cannot be done stays as it was and ends the step with an error; those before it stay done.

#include <functional>

#include "kovra/procs/company/database.h"

namespace kovra {

struct RestructureProgress {
    std::function<void(const QString& dataFile)> nextTable = [](const QString&) {};
    std::function<void(int percent)> ofTable = [](int) {};
};

// The company and security tables, in the order of their file names.
std::vector<const TableSchema*> RestructuredTables();

// Whether the folder's tables cannot be had exclusively.
bool InUseElsewhere(const Database& company);

void RunPreDataJobs(Database& company);

// Creates the tables that are missing and alters all. Columns keep their values by name, and those that are no longer
// declared go; but a table that would lose a row, or a value of a declared column, is refused. The old files are kept
// as backups. Missing security tables start as in a new company, with `administratorPassword` (in stored form).
void BuildCompanyTables(Database& company, const QString& administratorPassword,
                        const RestructureProgress& progress = {});
// The same for the home folder's list of companies, without backups.
void BuildCompanyPathTable(Database& home, const RestructureProgress& progress = {});

// Adds each of the later rights that the company lacks, granting it to nobody. Does nothing without a table of rights.
void AddAccessRights(Database& company);

}  // namespace kovra
