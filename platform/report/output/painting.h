#pragma once

#include "platform/report/document.h"

class QPainter;

namespace platform::report {

enum class Medium { Screen, Paper };

// Both draw from the painter's origin, on which one millimetre is `unitsPerMm` long. Paper gets no preview-only marks.
void PaintSheet(QPainter& painter, const Sheet& sheet, double unitsPerMm, Medium medium);
void PaintMark(QPainter& painter, const Mark& mark, double unitsPerMm);

// The sheet on white.
QImage SheetImage(const Sheet& sheet, double pixelsPerMm, Medium medium);

}  // namespace platform::report
