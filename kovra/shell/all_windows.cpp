/*
 * Fills the window registry by calling one registration function for each group of windows. The
 * window classes can stay private to their own files, since the registry learns of them only
 * through these functions. CompanyDetails, for example, is in an unnamed namespace and enters
 * itself as "fCompany" through RegisterCompanyDetails.
 */
#include "kovra/shell/all_windows.h"

#include "kovra/accounting/accounting.h"
#include "kovra/common/images/images.h"
#include "kovra/common/mail/body_designer.h"
#include "kovra/common/mail/emailer.h"
#include "kovra/common/pickers/pickers.h"
#include "kovra/common/printing/prints.h"
#include "kovra/common/query/query_builder.h"
#include "kovra/customers/account_windows.h"
#include "kovra/customers/credits/credits.h"
#include "kovra/customers/money/money.h"
#include "kovra/customers/records/records.h"
#include "kovra/projects/projects.h"
#include "kovra/projects/selections/selections.h"
#include "kovra/reports/batch/invoice_batch.h"
#include "kovra/reports/custom/data_export.h"
#include "kovra/reports/custom/report_wizard.h"
#include "kovra/reports/reports.h"
#include "kovra/sales/deliveries/deliveries.h"
#include "kovra/sales/sales.h"
#include "kovra/shell/companies/company_dialogs.h"
#include "kovra/shell/jobs/jobs.h"
#include "kovra/shell/lists/lists.h"
#include "kovra/shell/options/options_window.h"
#include "kovra/shell/update/update.h"
#include "kovra/shell/upkeep/upkeep.h"
#include "kovra/stock/stock.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {

// The calls depend on no setting or user right, so each run enters the same groups. A new group of
// windows needs its header included above and its call added here. If the call is left out the
// program still builds, but those windows are not entered by this function, and a menu item that
// relies on one of them stays disabled.
void RegisterAllWindows(WindowRegistry& registry) {
    RegisterLists(registry);
    RegisterCompanyDetails(registry);
    RegisterOptions(registry);
    RegisterPickers(registry);
    RegisterPrintWindows(registry);
    RegisterImageWindows(registry);
    RegisterMailWindows(registry);
    RegisterBodyDesigner(registry);
    RegisterQueryWindows(registry);
    RegisterMoneyWindows(registry);
    RegisterCreditWindows(registry);
    RegisterAccountWindows(registry);
    RegisterSalesWindows(registry);
    RegisterDeliveryWindows(registry);
    RegisterStockWindows(registry);
    RegisterCustomerLists(registry);
    RegisterCustomerRecord(registry);
    RegisterClients(registry);
    RegisterPortalAccess(registry);
    RegisterSupplierWindows(registry);
    RegisterProjectWindows(registry);
    RegisterSelectionWindows(registry);
    RegisterReportWindows(registry);
    RegisterCustomReportWindows(registry);
    RegisterDataExportWindow(registry);
    RegisterBatchPrintWindow(registry);
    RegisterReCalcSales(registry);
    RegisterJobWindows(registry);
    RegisterArchiveWindows(registry);
    RegisterUpdateWindow(registry);
    RegisterAccountingWindows(registry);
}

}  // namespace kovra
