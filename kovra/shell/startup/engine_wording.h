#pragma once

#include <QString>
#include <exception>

namespace kovra {

// Kovra's words for an engine error that the user can do something about without the engine's terms; empty for any
// other failure.
QString EngineWording(const std::exception& failure);

}  // namespace kovra
