#pragma once

// Backing a company up to a ZIP archive, and restoring one into a new folder.
//
// A backup holds the company's files as they are at one moment: the program opens every table of the company and
// starts a transaction, which keeps other workstations from writing until the archive is written, then lets go. With
// a password every file in the archive is encrypted with AES-256.

#include <QString>
#include <QStringList>

#include "kovra/procs/company.h"

namespace kovra {

// Writes the archive at `zipPath`, replacing one that is there only when all went well. Throws UserError.
void BackUpCompany(const Connection& company, const QString& zipPath, const QString& password = {});

// Unpacks the archive into the target's folder, which is made when missing and must otherwise be empty, and opens
// every table there with the target's table password. Every table that a company of the backup's version has must be
// there; the tables that a later version adds may be missing, and are returned, by name: the upgrade makes them.
// Throws UserError; a restore that fails, at any step, leaves the folder as it found it.
QStringList RestoreCompany(const QString& zipPath, const Connection& target, const QString& password = {});

}  // namespace kovra
