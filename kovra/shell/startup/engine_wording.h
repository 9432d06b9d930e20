#pragma once

// Kovra's words for the engine's errors that a user can act on.

#include <QString>
#include <exception>

namespace kovra {

// Kovra's words for an engine error that the user can do something about without the engine's terms; empty for any
// other failure.
QString EngineWording(const std::exception& failure);

}  // namespace kovra
