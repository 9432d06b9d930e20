#pragma once

namespace kovra {

inline constexpr char kProgramVersion[] = "5.0";

}  // namespace kovra
