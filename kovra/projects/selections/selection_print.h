#pragma once

// The printed colour selection: each room with the products chosen for it at one of three prices, and the page that the
// client signs. Each call reads the stored rows, so save the selection first; a missing one throws UserError.

#include "kovra/common/printing/print_kind.h"
#include "kovra/common/window_registry.h"
#include "kovra/procs/company.h"

namespace kovra {

// Which prices are printed. Designs see it as the variable PriceType and treat any other value as ClientInc.
enum class PriceType { ClientInc = 1, BuilderEx = 2, BuilderInc = 3 };

// The builder's prices as the company enters them.
PriceType BuilderPrices(Company& company);

extern const PrintKind kColourSelectionPrint;

// `copies` may be kCompanyCopies; with the company's copies at 0 nothing is printed.
void PrintColourSel(Company& company, const TranKey& selection, int copies, PriceType prices);
// With the client's prices.
void PreviewColourSel(Company& company, const TranKey& selection);
bool EMailColourSel(Company& company, const TranKey& selection, const QString& address, PriceType prices);
void SaveColourSelAsPDF(Company& company, const TranKey& selection, PriceType prices);
// The file that SaveColourSelAsPDF writes in the PDF folder: vqColSel_17_ClientInc.pdf.
QString ColourSelPdfName(const TranKey& selection, PriceType prices);

// Whether the room location whose code is `locCode` prints the grid under its notes; false for no such room location.
bool PrintLocationGrid(Company& company, const QString& locCode);

// The form in which the design is previewed and changed.
void RegisterColourSelPrintForm(WindowRegistry& registry);

}  // namespace kovra
