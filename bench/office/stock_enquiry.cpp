#include <stdexcept>

#include "bench/office/counter.h"
#include "kovra/common/window_keys.h"
#include "kovra/schema/tables.h"
#include "kovra/shell/startup/startup.h"
#include "tests/support/robot/robot.h"

namespace office_bench {

using namespace kovra;
using namespace testing_support;

// The item of the latest order's first line: one that is held, and sold every day.
void LookUpStock(const Stopwatch& time) {
    Robot user;
    std::unique_ptr<MainWindow> window;
    user.Do([&] { window = StartKovra({}); });
    user.Type("eUserName", kAdministratorName).Click("Login");
    Office& office = *window->CurrentOffice();
    Company& books = office.Books();
    // The rows let go of their cursors before the window, and its company, go.
    const int orderNo = books.Last(Tran.iTranType, {TranKind::Order}).Get(Tran.TranNo);
    const int stockId = books.Range(TranDetail, {orderNo, TranKind::Order}).Get(TranDetail.StockId);

    time("stock-info", [&] { user.Do([&] { office.Open(Windows::StockInfo, stockId); }); });
    if (user.Title() != "Stock Information" || user.Text("lStockId") != QString::number(stockId))
        throw std::runtime_error("Expected the stock information of item " + std::to_string(stockId));
    time("stock-details", [&] { user.Click("bDetails"); });
    if (user.Title() != "Stock Details" || user.Cells("gDetails", "Details").value(0).isEmpty())
        throw std::runtime_error("Expected the availability of item " + std::to_string(stockId));
    user.CloseBox().CloseBox();
    user.Do([&] { window.reset(); });
}

}  // namespace office_bench
