/*
 * Points both aliases at the folder, then times the building of a Company and its preparation for
 * logon as one figure; the connection is made before the timing and the company destroyed after
 * it, so neither counts.
 */
#include "bench/office/company_open.h"

#include "kovra/procs/setup/aliases.h"
#include "kovra/procs/setup/installation.h"
#include "kovra/shell/main_window/company_open.h"
#include "tests/support/company/scripted_prompts.h"

namespace office_bench {

using namespace kovra;

void OpenTheCompany(const QString& folder, const Stopwatch& time) {
    SetAlias(kHomeAlias, folder);
    SetAlias(kCompanyAlias, folder);
    testing_support::ScriptedPrompts prompts;
    const Connection connection = Installation::Current().ConnectionTo(folder);
    std::unique_ptr<Company> company;
    time("open-company", [&] {
        company = std::make_unique<Company>(connection, prompts);
        PrepareForLogon(*company);
    });
}

}  // namespace office_bench
