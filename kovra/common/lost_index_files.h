#pragma once

// A company's tables whose index files were lost under open windows: told in Kovra's words, and made again.

#include <QString>
#include <optional>
#include <set>

#include "kovra/procs/company.h"
#include "platform/forms/window/guard.h"

namespace kovra {

// An index file cut short or removed while this workstation has its table open cannot be read, and the engine makes it
// again only at an open of the table that nobody shares. While this lives, every engine error of such a table that
// reaches the user is told in Kovra's words, and the table's declared indexes are made again as soon as they can be:
// once this workstation's windows and every other workstation have let the table go. The company's next open makes
// them at the latest.
class LostIndexFiles {
public:
    explicit LostIndexFiles(Company& company);
    LostIndexFiles(const LostIndexFiles&) = delete;
    LostIndexFiles& operator=(const LostIndexFiles&) = delete;

private:
    std::optional<QString> Explain(const std::exception& error);
    void MakeAgain();

    Company& company_;
    std::set<const TableSchema*> lost_;
    platform::Timer retry_{[this] { MakeAgain(); }};
    const platform::ErrorExplainer explainer_{[this](const std::exception& error) { return Explain(error); }};
};

}  // namespace kovra
