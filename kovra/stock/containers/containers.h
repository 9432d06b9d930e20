#pragma once

#include "kovra/common/window_keys.h"

namespace kovra {

namespace Windows {
inline constexpr ChildKey<> ContainerList{"fcogContainers"};
inline constexpr ChildKey<> ContainerOptions{"fcogOptions"};
// Opens the container of that number, or a new one; gives the number it has after the dialog.
inline constexpr RecordKey ContainerRecord{"fCogContMnt"};
// Puts the lines that the user chooses of one purchase order on the container of that number.
inline constexpr DialogKey<int> ContainerPurchaseLines{"fcogPurchItems"};
}  // namespace Windows

void RegisterContainerWindows(WindowRegistry& registry);

// Each file's own part of it.
void RegisterContainerList(WindowRegistry& registry);
void RegisterContainerEditor(WindowRegistry& registry);
void RegisterContainerPurchaseLines(WindowRegistry& registry);

}  // namespace kovra
