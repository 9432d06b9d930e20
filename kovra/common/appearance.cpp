/*
 * Turns stored settings and stock states into what the user sees: cell styles with their legends,
 * the application's colour scheme, and the main window's background and logo. StoredStyle reads a
 * company's choice and SetApplicationStyle applies such a choice, while SetBackgroundStyle takes
 * its picture from CompanyLogoFile.
 */
#include "kovra/common/appearance.h"

#include <QFileInfo>

#include "kovra/common/options.h"
#include "kovra/schema/tables.h"
#include "platform/core/paths.h"
#include "platform/forms/editors/label.h"
#include "platform/forms/look/theme.h"
#include "platform/forms/window/layout.h"
#include "platform/forms/window/window_host.h"

namespace kovra {

CellStyle StockStatusStyle(StockStatus status) {
    switch (status) {
        case StockStatus::Discontinued: return cxsDiscontinued;
        case StockStatus::Unavailable: return cxsUnavailable;
        case StockStatus::NonStock: return cxsNonStock;
        default: return {};
    }
}

QWidget* StockStatusLegend() {
    // The keys use the same constants that StockStatusStyle returns, so a changed colour shows in
    // both. A further coloured status needs a key here too.
    const Across keys{Legend(cxsDiscontinued.background, "= Discontinued"),
                      Legend(cxsUnavailable.background, "= Unavailable"),
                      Legend(cxsNonStock.background, "= Non-Stock Item")};
    QWidget* legend = keys.ToWidget();
    legend->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return legend;
}

QWidget* CurrentShadeLegend() {
    return Legend(cxsCurrentShade.background, "= Current Shade In Use");
}

StyleChoice StoredStyle(const Company& company) {
    return {Options::Styling.Get(company) != 0, Options::Skin.Get(company), Options::ColourFactor.Get(company)};
}

void SetApplicationStyle(const StyleChoice& style) {
    ColourScheme scheme = style.skinned ? SkinScheme(style.skin) : NativeScheme();
    // With a factor of 20 a light form colour is adjusted by -20 and a dark one by +20. The native
    // scheme ignores the factor.
    if (style.skinned)
        scheme.form = AdjustColorLuminance(scheme.form, (ColorIsLight(scheme.form) ? -1 : 1) * style.colourFactor);
    ApplyScheme(scheme);
}

void SetBackgroundStyle(Company& company, WindowHost& host, int colour) {
    // Zero means that no colour is chosen, and it is tested twice: the argument comes first, then
    // the company's setting, then money green.
    if (colour == 0)
        colour = company.Setting(System.CompanyBackground);
    host.SetBackground(colour == 0 ? QColor(kMoneyGreen) : ColourFromStored(colour), QPixmap(CompanyLogoFile(company)));
}

QString CompanyLogoFile(Company& company) {
    QString name = company.Setting(System.DatabaseType) == "LIVE" ? "Logo" : "LogoArchive";
    // The demo flag is tested last and so wins over DatabaseType. Below, a .png is preferred to a
    // .jpg of the same name.
    if (company.Setting(System.DemoCompany))
        name = "LogoDemo";
    for (const char* extension : {".png", ".jpg"}) {
        const QString file = JoinPath(company.Folder(), "VQLogos/" + name + extension);
        if (QFileInfo::exists(file))
            return file;
    }
    return {};
}

}  // namespace kovra
