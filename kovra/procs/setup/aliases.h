#pragma once

// Programs know a database folder by an alias, which each user's registry maps to the folder.

#include <QString>

namespace kovra {

inline constexpr char kCompanyAlias[] = "Kovra";      // the company in use
inline constexpr char kHomeAlias[] = "KovraCompany";  // the folder that holds the list of companies

QString DOVuduAlias(const QString& alias);  // empty when there is none
void SetAlias(const QString& alias, const QString& folder);

}  // namespace kovra
