#pragma once

// The report exchange file: a table of the engine whose ".dat" file the user picks, with the layout of FReports and
// the description "Import/Export Custom Reports", by which a file is known for one. Its ParentID is a flag: 1 for a
// user-defined report, 0 for a report of the Standard folder.

#include <QString>
#include <optional>

namespace kovra {

inline constexpr char kExchangeDescription[] = "Import/Export Custom Reports";

// Creates the exchange table `tableName` in `folder` unless it is there.
void CreateExchangeTables(const QString& folder, const QString& tableName);

// The folder and table name of a picked ".dat" file.
struct ExchangeFile {
    QString folder;
    QString table;
};
ExchangeFile ExchangeFileOf(const QString& path);

// Asks where to write an exchange file, titled `caption`, and makes its table there; none when the user cancels.
std::optional<ExchangeFile> ChooseExchangeFileToWrite(const QString& caption);
// Asks for an exchange file to read; none when the user cancels, or when the file is none, which it then says.
std::optional<ExchangeFile> ChooseExchangeFileToRead(const QString& caption);

}  // namespace kovra
