#pragma once

// The scanned pages, pictures and PDF files that a document carries, and the scanning of them.

#include "kovra/common/window_keys.h"

namespace kovra {

namespace Windows {
inline constexpr DialogKey<TranKey> ImageScan{"fImgScan"};
}  // namespace Windows

// The images window under Windows::DocumentImages, and the scanning dialog.
void RegisterImageWindows(WindowRegistry& registry);

// Its parts.
void RegisterDocumentImages(WindowRegistry& registry);
void RegisterImageScan(WindowRegistry& registry);

}  // namespace kovra
