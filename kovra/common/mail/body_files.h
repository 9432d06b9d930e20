#pragma once

// Where the body of each kind of e-mail is kept: an HTML file and a plain-text file, read by the mail routines and
// written by the body designer.

#include <QString>

#include "kovra/procs/company.h"

namespace kovra {

// The web-portal log-in mail, whose body all users share in the company's folder; every other kind is the user's own.
inline constexpr char kPortalCredentialsKind[] = "WPCredentials";

QString BodyFolder(const Company& company, const QString& kind);
// `form` is "BodyH_" or "BodyT_".
QString BodyFilePath(const Company& company, const QString& kind, const char* form);
// The library of templates of the document kinds.
QString TemplateFolder(const Company& company);

}  // namespace kovra
