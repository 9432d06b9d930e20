/*
 * Turns five colours into the look of the whole program. ApplyScheme is the way in: it installs
 * the style, keeps the scheme in one shared variable, then sets the icon theme and the palette
 * worked out from it. Functions that depend on the scheme read that variable when called, so a
 * colour fetched earlier does not follow a later change. The skins and the stored integers are two
 * sources of the same kind of scheme.
 */
#include "platform/forms/look/theme.h"

#include <QApplication>
#include <QHash>
#include <QPalette>

#include "platform/forms/look/office_style.h"

namespace platform {
namespace {

struct Skin {
    const char* name;
    // Written without an alpha byte; QColor ignores the alpha of a QRgb and makes the colour
    // opaque.
    QRgb form, flat, font, head, body;
};

constexpr Skin kSkins[] = {
    {"Caramel", 0xFBF6EE, 0xCDB894, 0x2B2418, 0xE2C08D, 0xF6ECDA},
    {"Blue", 0xF0F5FC, 0x9DB4D6, 0x16233A, 0x9DBDE8, 0xE1EBF9},
    {"Silver", 0xF8F8FA, 0xB4B7BF, 0x202226, 0xBCC4D4, 0xECEDF1},
    {"Green", 0xF2F8F1, 0xA3BFA0, 0x1B281A, 0xA9D1A4, 0xE3F0E1},
    {"Darkroom", 0x26292D, 0x565C64, 0xE8EAED, 0x3D6A99, 0x2C3138},
    {"Black", 0x111111, 0x4A4A4A, 0xF2F2F2, 0x47617F, 0x202020},
};

// Filled on first use, so that a colour asked for before ApplyScheme comes from the native scheme.
// CurrentScheme hands out this same object: a reference kept to it changes with the next scheme.
ColourScheme& Current() {
    static ColourScheme scheme = NativeScheme();
    return scheme;
}

// A `part` of 0 gives `from` and 1 gives `to`; between channels of 100 and 200, 0.25 gives 125. It
// must stay within 0 to 1, and alpha is dropped.
QColor Blend(const QColor& from, const QColor& to, float part) {
    const auto mix = [part](float a, float b) { return a + (b - a) * part; };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()));
}

QPalette PaletteOf(const ColourScheme& scheme) {
    const bool light = ColorIsLight(scheme.form);
    // Fields stand out from the window either way: white on a light scheme, darker than the form
    // on a dark one. For Darkroom the HSV value of 45 is divided by 1.35, giving about 33.
    const QColor base = light ? QColor(Qt::white) : scheme.form.darker(135);
    const QColor faint = Blend(scheme.font, scheme.form, 0.55f);

    // This constructor derives the other roles from the button and window colours, so the calls
    // below must come after it to replace what it worked out.
    QPalette palette(light ? Blend(scheme.form, base, 0.5f) : scheme.form.lighter(125), scheme.form);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, scheme.font);
        // Setting a role without a group sets it for all groups, so the disabled colour has to
        // follow the general one. The same holds for Base below.
        palette.setColor(QPalette::Disabled, role, faint);
    }
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Disabled, QPalette::Base, scheme.form);
    palette.setColor(QPalette::AlternateBase, Blend(base, scheme.body, 0.4f));
    palette.setColor(QPalette::Mid, scheme.flat);
    palette.setColor(QPalette::PlaceholderText, faint);
    // The text on a selection is white in every scheme, so a pale header colour is darkened first.
    // Caramel's lightness of about 0.72 loses 75/240 and ends near 0.41.
    palette.setColor(QPalette::Highlight, light ? AdjustColorLuminance(scheme.head, -75) : scheme.head);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

void InstallStyle() {
    // Later calls stop here. Otherwise each change of scheme would replace the style and add the
    // search path once more.
    if (dynamic_cast<OfficeStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new OfficeStyle);
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << "/usr/share/icons");
    // Without a desktop that names a font, Qt falls back on one too wide for a screen full of fields.
    if (QApplication::font().family() == "Sans Serif")
        QApplication::setFont(QFont("Liberation Sans", 10));
}

}  // namespace

ColourScheme NativeScheme() {
    // The stored form 15987699 is 243 in each channel, so this scheme counts as light.
    return {ColourFromStored(15987699), ColourFromStored(13808803), QColor(0x1B, 0x1E, 0x23),
            ColourFromStored(15120797), ColourFromStored(16245976)};
}

QStringList SkinNames() {
    QStringList names;
    for (const Skin& skin : kSkins)
        names << skin.name;
    return names;
}

ColourScheme SkinScheme(const QString& name) {
    // An unknown name has the index -1, which is raised to 0. The index fits kSkins because
    // SkinNames lists it in the same order.
    const Skin& skin = kSkins[std::max<qsizetype>(SkinNames().indexOf(name), 0)];
    return {skin.form, skin.flat, skin.font, skin.head, skin.body};
}

void ApplyScheme(const ColourScheme& scheme) {
    InstallStyle();
    // Must precede setPalette, which notifies the widgets: a handler that asks for CurrentScheme
    // or AlertColour then gets the new colours.
    Current() = scheme;
    QIcon::setThemeName(ColorIsLight(scheme.form) ? "breeze" : "breeze-dark");
    QApplication::setPalette(PaletteOf(scheme));
}

const ColourScheme& CurrentScheme() {
    return Current();
}

bool ColorIsLight(const QColor& colour) {
    // Weighs the channels by how bright they look, on a scale of 0 to 255. Darkroom's form comes
    // to about 41 and is dark; exactly 128 is light.
    return 0.2126 * colour.red() + 0.7152 * colour.green() + 0.0722 * colour.blue() >= 128;
}

QColor AdjustColorLuminance(const QColor& colour, int change) {
    // A lightness outside 0 to 1 would make an invalid colour, hence the clamp. Hue and saturation
    // stay as they are.
    const float luminance = std::clamp(colour.lightnessF() + static_cast<float>(change) / 240, 0.0f, 1.0f);
    return QColor::fromHslF(colour.hslHueF(), colour.hslSaturationF(), luminance).rgb();
}

QColor ColourFromStored(int stored) {
    // Red is in the lowest byte: 15120797 gives red 157, green 185 and blue 230. Bits above the
    // third byte are ignored.
    return {stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF};
}

int StoredColour(const QColor& colour) {
    return colour.red() | colour.green() << 8 | colour.blue() << 16;
}

QColor AlertColour() {
    return ColorIsLight(Current().form) ? QColor(0xC0, 0x1C, 0x28) : QColor(0xFF, 0x7B, 0x72);
}

QFont HeadingFont() {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    font.setBold(true);
    return font;
}

QIcon ThemeIcon(const QString& name) {
    return QIcon::fromTheme(name);
}

QIcon IconForCaption(const QString& caption) {
    static const QHash<QString, QString> kIcons = {
        {"Add", "list-add"},
        {"Apply", "dialog-ok-apply"},
        {"Archive", "archive-insert"},
        {"Back", "go-previous"},
        {"Cancel", "dialog-cancel"},
        {"Clear", "edit-clear"},
        {"Close", "window-close"},
        {"Copy", "edit-copy"},
        {"Delete", "edit-delete"},
        {"Design", "document-edit"},
        {"Down", "go-down"},
        {"Edit", "document-edit"},
        {"Email", "mail-send"},
        {"Export", "document-export"},
        {"Finalise", "checkmark"},
        {"Find", "edit-find"},
        {"Finish", "dialog-ok"},
        {"Graph", "office-chart-bar"},
        {"Import", "document-import"},
        {"Load", "document-open"},
        {"New", "document-new"},
        {"Next", "go-next"},
        {"OK", "dialog-ok"},
        {"Open", "document-open"},
        {"Preview", "document-print-preview"},
        {"Previous", "go-previous"},
        {"Print", "document-print"},
        {"Refresh", "view-refresh"},
        {"Remove", "list-remove"},
        {"Save", "document-save"},
        {"Undo", "edit-undo"},
        {"Up", "go-up"},
        {"View", "view-visible"},
    };
    // The match is exact and minds case once the ampersand is gone, so "Print..." finds nothing
    // and gets a null icon.
    const QString name = kIcons.value(QString(caption).remove('&'));
    return name.isEmpty() ? QIcon() : ThemeIcon(name);
}

}  // namespace platform
