#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <QStringList>

namespace platform {

// The colours from which the palette of every window is made.
struct ColourScheme {
    QColor form;  // the background of windows
    QColor flat;  // borders
    QColor font;
    QColor head;  // headers, and the selection
    QColor body;  // the tint of side bars and alternate rows
};

// The plain light-grey look.
ColourScheme NativeScheme();

// The names of the skins; the first is the default, which an unknown name gives.
QStringList SkinNames();
ColourScheme SkinScheme(const QString& name);

// Gives the whole program its style, icons and palette. Open windows follow at once.
void ApplyScheme(const ColourScheme& scheme);
const ColourScheme& CurrentScheme();

bool ColorIsLight(const QColor& colour);
// Moves the luminance, on a scale of 0 to 240.
QColor AdjustColorLuminance(const QColor& colour, int change);

// Colours are stored as the integer 0x00BBGGRR.
QColor ColourFromStored(int stored);
int StoredColour(const QColor& colour);

// A red that can be read on the current scheme.
QColor AlertColour();
QFont HeadingFont();

// An icon of the theme by its standard name, such as "document-save".
QIcon ThemeIcon(const QString& name);
// The icon that goes with a common caption such as "&Print"; a null icon for any other.
QIcon IconForCaption(const QString& caption);

}  // namespace platform
