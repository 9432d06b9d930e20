/*
 * Works out where bodies and templates are stored; it builds paths only and creates no folder.
 */
#include "kovra/common/mail/body_files.h"

#include "platform/core/paths.h"

namespace kovra {

QString BodyFolder(const Company& company, const QString& kind) {
    return kind == kPortalCredentialsKind ? JoinPath(company.Folder(), "WPEmails") : ConfigFolder();
}

QString BodyFilePath(const Company& company, const QString& kind, const char* form) {
    // An invoice's HTML body is "InvoiceBodyH_", then the company's name, then ".emb", which keeps
    // companies apart in one folder.
    return JoinPath(BodyFolder(company, kind), kind + form + company.IniCompanyName() + ".emb");
}

QString TemplateFolder(const Company& company) {
    return JoinPath(company.Folder(), "Templates");
}

}  // namespace kovra
