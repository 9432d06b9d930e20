#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

namespace Windows {
inline constexpr ChildKey<> ContainerOptions{"fcogOptions"};
}  // namespace Windows

void RegisterContainerWindows(WindowRegistry& registry);

}  // namespace kovra
