#include <stdexcept>

#include "bench/office/counter.h"
#include "kovra/common/window_keys.h"
#include "kovra/procs/setup/aliases.h"
#include "kovra/schema/tables.h"
#include "kovra/shell/startup/startup.h"
#include "platform/core/ini_file.h"
#include "tests/support/robot/robot.h"

namespace office_bench {

using namespace kovra;
using namespace testing_support;

// The first preview of a run waits for what no window before it has needed. Nothing else is opened first but the
// invoice viewer, on the newest invoice.
void PreviewTheFirstInvoice(const QString& folder, const Stopwatch& time) {
    SetAlias(kHomeAlias, folder);
    SetAlias(kCompanyAlias, folder);
    UserSettings().WriteBool("UsePreview", "Preview", true);
    Robot user;
    std::unique_ptr<MainWindow> window;
    user.Do([&] { window = StartKovra({}); });
    user.Type("eUserName", kAdministratorName).Click("Login");
    Office& office = *window->CurrentOffice();
    const Records invoice = office.Books().Last(Tran.iTranType, {TranKind::Invoice});
    user.Do([&] { office.Open(Windows::Invoice, TranKey{invoice.Get(Tran.TranNo), TranKind::Invoice}); });
    time("first-preview", [&] { user.Click("bPrint"); });
    if (!user.Visible("ePage"))
        throw std::runtime_error("Expected the preview of invoice " + std::to_string(invoice.Get(Tran.TranNo)));
    user.CloseBox().CloseBox();
    user.Do([&] { window.reset(); });
}

}  // namespace office_bench
