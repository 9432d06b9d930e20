#pragma once

// Bringing stored tables to their declarations in kovra/schema. Every step may be run again on tables that are up to
// date. A table that cannot be done stays as it was and ends the step with an error; those before it stay done.

#include "kovra/procs/setup/restructure.h"

namespace kovra {

// Whether the folder's tables cannot be had exclusively.
bool InUseElsewhere(Database& company);

void RunPreDataJobs(Database& company);

// Creates the tables that are missing and alters all (RestructureTable). The old files are kept as backups. Missing
// security tables start as in a new company, with `administratorPassword` (in stored form).
void BuildCompanyTables(Database& company, const QString& administratorPassword,
                        const RestructureProgress& progress = {});
// The same for the home folder's list of companies, without backups.
void BuildCompanyPathTable(Database& home, const RestructureProgress& progress = {});

// Adds each of the later rights that the company lacks, granting it to nobody. Does nothing without a table of rights.
void AddAccessRights(Database& company);

}  // namespace kovra
