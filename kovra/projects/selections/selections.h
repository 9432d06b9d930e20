#pragma once

#include "kovra/common/window_keys.h"
#include "kovra/common/window_registry.h"

namespace kovra {

namespace Windows {
inline constexpr DocumentKey DeletedColourSelection{"fColourSelDel"};
// Takes the kind of colour selection to list ("LCS", "FCS" or "DCS") as the search type.
inline constexpr DocumentSearchKey ColourSelectionSearch{"fSearchColSel"};
inline constexpr DialogKey<TranKey> ColourSelectionRooms{"fColourSelLoc"};
}  // namespace Windows

// The editor and viewers of colour selections, their room chooser and search, their print form and their report.
void RegisterSelectionWindows(WindowRegistry& registry);

}  // namespace kovra
