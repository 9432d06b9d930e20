#pragma once

#include <QColor>

#include "kovra/procs/company.h"
#include "kovra/procs/stock/shades.h"
#include "platform/forms/grid/grid_column.h"

namespace platform {
class WindowHost;
}

namespace kovra {

inline constexpr QRgb kMoneyGreen = 0xC0DCC0;
inline constexpr QRgb kInfoBackground = 0xFFFFE1;

// The colours that cells have the same meaning in, in every grid.
inline const CellStyle cxsDiscontinued{Qt::red, Qt::white};
inline const CellStyle cxsUnavailable{Qt::blue, Qt::white};
inline const CellStyle cxsNonStock{kMoneyGreen, Qt::black};
inline const CellStyle cxsCurrentShade{kMoneyGreen, Qt::black};
inline const CellStyle cxsIncPrice{QRgb{0xFFD8D9}, Qt::black};
inline const CellStyle cxsNonFocusing{kInfoBackground, Qt::black};
inline const CellStyle cxsMonthOpening{kInfoBackground, Qt::black};

CellStyle StockStatusStyle(StockStatus status);
// The keys to those colours, for a layout.
QWidget* StockStatusLegend();
QWidget* CurrentShadeLegend();

// The look that the user has chosen for a company.
struct StyleChoice {
    bool skinned = false;
    QString skin;
    int colourFactor = 0;  // how far the skin's form colour is moved towards grey
};
StyleChoice StoredStyle(const Company& company);
void SetApplicationStyle(const StyleChoice& style);

// Paints the main window's background in the company's colour, or in `colour` if that is not 0, with the company's
// logo.
void SetBackgroundStyle(Company& company, WindowHost& host, int colour = 0);
// The logo of a live, archive or demonstration company; empty when there is none.
QString CompanyLogoFile(Company& company);

}  // namespace kovra
