#pragma once

namespace kovra {

inline constexpr char kProgramVersion[] = "5.0";
// Major, minor, release and build; the build is what a published update is compared with.
inline constexpr char kProgramFileVersion[] = "5.0.0.1";

}  // namespace kovra
