#pragma once

#include "kovra/shell/options/option_sheet.h"

// The pages of the options window. Each makes its own controls, and adds its own checks to the row that it edits.

namespace kovra::option_pages {

// settings_pages.cpp
LayoutItem General(OptionSheet& sheet);
LayoutItem Settings1(OptionSheet& sheet);
LayoutItem Settings2(OptionSheet& sheet);
LayoutItem Settings3(OptionSheet& sheet);

// trading_pages.cpp
LayoutItem PriceLabels(OptionSheet& sheet);
LayoutItem SaleOptions(OptionSheet& sheet);
LayoutItem TaxRates(OptionSheet& sheet);
LayoutItem InformationLabels(OptionSheet& sheet);
LayoutItem Archiving(OptionSheet& sheet);
LayoutItem TransactionPrinting(OptionSheet& sheet);
LayoutItem AutoOpen(OptionSheet& sheet);
LayoutItem DebugSwitches(OptionSheet& sheet);

// exchange_pages.cpp
LayoutItem Accounting(OptionSheet& sheet);
LayoutItem AccountExport(OptionSheet& sheet);
LayoutItem WebPortal(OptionSheet& sheet);

// user_pages.cpp
LayoutItem UserGeneral(OptionSheet& sheet);
LayoutItem ProgramUpdate(OptionSheet& sheet);
LayoutItem StyleEffects(OptionSheet& sheet);
LayoutItem Searching(OptionSheet& sheet);
LayoutItem PortalPolling(OptionSheet& sheet);
LayoutItem ProductDisplay(OptionSheet& sheet);

// mail_pages.cpp
LayoutItem MailAccount(OptionSheet& sheet);
LayoutItem MailLayout(OptionSheet& sheet);
LayoutItem StatementLayout(OptionSheet& sheet);

}  // namespace kovra::option_pages
