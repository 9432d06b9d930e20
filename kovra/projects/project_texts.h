#pragma once

// Texts that more than one project window shows.

#include "kovra/procs/company.h"
#include "platform/forms/editors/lookup_list.h"

namespace kovra {

struct ProjectStatus {
    const char* code;
    const char* text;
};
inline constexpr ProjectStatus kProjectStatuses[] = {
    {"Q", "Quote"}, {"C", "Current"}, {"F", "Completed"}, {"U", "Unsuccessful"}};

// Empty for a code that is none of them.
QString ProjectStatusText(const QString& code);
// "All" and then each status, for the list's View box.
Choices ProjectViewChoices();
// Each status with its code, for a box bound to the status.
Choices ProjectStatusChoices();

// The site address on one line: Address1, Address2, Town PostCode, leaving out what is empty.
QString ProjectAddress(const Dataset& project);

}  // namespace kovra
