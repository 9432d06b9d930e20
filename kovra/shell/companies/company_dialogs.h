#pragma once

#include <optional>

#include "kovra/common/window_registry.h"
#include "kovra/procs/setup/installation.h"

namespace kovra {

inline constexpr char kNoCompanyThere[] = "The folder does not appear to contain Kovra Zandor data files.";

// The folder of a listed company or of its archive. A company that the user browses to is listed too.
std::optional<QString> ChooseCompany(const Installation& installation);

// The name of a company to be made, and the folder that it would have.
std::optional<ListedCompany> AskForNewCompany(const Installation& installation);

// The window "fCompany", for the company's name and address.
void RegisterCompanyDetails(WindowRegistry& registry);

}  // namespace kovra
