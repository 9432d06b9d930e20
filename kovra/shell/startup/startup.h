#pragma once

#include <QStringList>
#include <memory>

#include "kovra/shell/main_window/main_window.h"

namespace kovra {

// Sets the workstation up if need be, opens its company, has the user log on, and shows the main window. Null when the
// user gives up on the way.
//
// Arguments: LOCAL, as the first, ends the use of a server; /ALIAS=NAME opens the company of another alias.
std::unique_ptr<MainWindow> StartKovra(const QStringList& arguments);

}  // namespace kovra
