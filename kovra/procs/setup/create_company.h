#pragma once

// Each step adds only what is missing, so after a failure it can simply be run again.

#include <functional>

#include "kovra/procs/company/database.h"

namespace kovra {

// False when the table was there already.
bool CreateMissingTable(Database& database, const TableSchema& table);

// Told before each company table, whether it has to be created or not.
using TableProgress = std::function<void(int done, int total)>;
void CreateTables(Database& database, const TableProgress& progress = {});

// With the rights, the group "Full Access" and the user "Manager", who gets `administratorPassword` (in stored form).
void CreateSecurityTables(Database& database, const QString& administratorPassword);

// Adds what every company needs: the row of settings, price types, room locations, the counters, and the supplier
// ledger's month.
void CheckPriceTypes(Database& database);

struct NewCompany {
    QString name;
    QString administratorPassword;    // in stored form
    std::optional<Date> ledgerMonth;  // any day of it; without one it is left to be typed in the options
};
// All of the above, in the folder of `connection`, which is made if need be.
void CreateCompany(const Connection& connection, const NewCompany& company, const TableProgress& progress = {});

}  // namespace kovra
