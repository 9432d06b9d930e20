#include "kovra/shell/all_windows.h"

#include "kovra/common/mail/emailer.h"
#include "kovra/common/pickers/pickers.h"
#include "kovra/common/printing/prints.h"
#include "kovra/customers/account_windows.h"
#include "kovra/customers/credits/credits.h"
#include "kovra/customers/money/money.h"
#include "kovra/customers/records/records.h"
#include "kovra/reports/reports.h"
#include "kovra/sales/sales.h"
#include "kovra/shell/companies/company_dialogs.h"
#include "kovra/shell/jobs/jobs.h"
#include "kovra/shell/lists/lists.h"
#include "kovra/shell/options/options_window.h"
#include "kovra/shell/upkeep/upkeep.h"
#include "kovra/stock/stock.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {

void RegisterAllWindows(WindowRegistry& registry) {
    RegisterLists(registry);
    RegisterCompanyDetails(registry);
    RegisterOptions(registry);
    RegisterPickers(registry);
    RegisterPrintWindows(registry);
    RegisterMailWindows(registry);
    RegisterMoneyWindows(registry);
    RegisterCreditWindows(registry);
    RegisterAccountWindows(registry);
    RegisterSalesWindows(registry);
    RegisterStockWindows(registry);
    RegisterCustomerLists(registry);
    RegisterCustomerRecord(registry);
    RegisterSupplierWindows(registry);
    RegisterReportWindows(registry);
    RegisterReCalcSales(registry);
    RegisterJobWindows(registry);
    RegisterArchiveWindows(registry);
}

}  // namespace kovra
