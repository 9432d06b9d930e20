/*
 * Adds the user and the prompts to the database, and holds messages back while a transaction runs.
 */
#include "kovra/procs/company.h"

#include <cassert>

#include "platform/core/paths.h"

namespace kovra {

Company::Company(const Connection& connection, UserPrompts& prompts) : Database(connection), prompts_(prompts) {}

QString Company::Name() const {
    return FileNameOf(NormalizePath(Folder()));
}

QString Company::IniCompanyName() const {
    return Name().replace(' ', '_');
}

void Company::Information(const QString& text) {
    // Copies the text, because the action may run long after this call has returned.
    OutsideTransaction([this, text] { prompts_.Information(text); });
}

void Company::Warning(const QString& text) {
    OutsideTransaction([this, text] { prompts_.Warning(text); });
}

void Company::ErrorInfo(const QString& text) {
    OutsideTransaction([this, text] { prompts_.ErrorInfo(text); });
}

bool Company::Question(const QString& text) {
    // The caller needs the answer at once, so a question cannot be put off as messages are.
    assert(!InTransaction());
    return prompts_.Question(text);
}

}  // namespace kovra
