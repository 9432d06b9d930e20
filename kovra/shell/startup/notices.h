#pragma once

// The windows that only say something.

#include <QPixmap>
#include <QWidget>
#include <memory>

#include "kovra/procs/company.h"

namespace kovra {

inline constexpr char kProgramTitle[] = "Kovra Zandor";

// Four tiles in four shades.
QPixmap ProgramPicture(int size);

// On the screen for as long as it lives.
std::unique_ptr<QWidget> ShowSplash();
void ShowAbout();
// For ten days after a company has begun to enter its prices with tax.
void RemindOfInclusivePrices(Company& company);

}  // namespace kovra
