/*
 * Puts a proxy over Qt's Fusion style, so that the questions Qt asks while laying out and painting
 * widgets reach these overrides before Fusion. The object holds no state of its own, and what it
 * draws or measures depends on the option and widget handed in.
 */
#pragma once

#include <QProxyStyle>

namespace platform {

// Fusion with the program's own spacing, flat frames and title bars, and a focus ring that can be seen.
class OfficeStyle : public QProxyStyle {
public:
    // QProxyStyle makes the Fusion style from this key and owns it, so nobody else has to keep it
    // alive.
    OfficeStyle() : QProxyStyle("Fusion") {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

private:
    void DrawTitleBar(const QStyleOptionComplex& option, QPainter& painter, const QWidget* widget) const;
};

}  // namespace platform
