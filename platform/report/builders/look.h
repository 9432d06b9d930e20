#pragma once

#include "platform/report/design/design.h"

// The look that all built-in designs share.
namespace platform::report::look {

inline const QColor kAccent{0x1F, 0x3A, 0x5F};
inline const QColor kMuted{0x5A, 0x63, 0x70};
inline const QColor kTint{0xE8, 0xEC, 0xF1};
inline const QColor kRule{0xC4, 0xCB, 0xD4};

inline constexpr double kRowHeight = 5;

inline const Style kBody{.size = 8.5};
inline const Style kStrong{.size = 8.5, .bold = true};
inline const Style kQuiet{.size = 8, .colour = kMuted};
inline const Style kCaption{.size = 7.5, .bold = true, .colour = kMuted};
inline const Style kTitle{.size = 15, .bold = true, .colour = kAccent};
inline const Style kGroupHeading{.size = 9.5, .bold = true, .colour = kAccent};
inline const Style kColumnHeading{
    .size = 8, .bold = true, .colour = kAccent, .verticalAlign = VerticalAlign::Middle, .wrap = true};

Style Aligned(Style style, Align align);
Style Sized(Style style, double size);

Item Text(const QRectF& box, const QString& text, const Style& style = kBody);
// A text that wraps and grows.
Item Paragraph(const QRectF& box, const QString& text, const Style& style = kBody);
Item Rule(double left, double top, double width, const QColor& colour = kRule, double thickness = 0.2);
Item Panel(const QRectF& box, const QColor& fill = kTint);
Item Tick(const QRectF& box, const QString& expression);

inline const QString kPageOfPages = "Page [Page#]  of  [TotalPages#]";

// The date and time of printing at the left, the page number at the right.
Band PrintedAtFooter(double width);

}  // namespace platform::report::look
