#pragma once

#include <filesystem>

namespace testing_support {

// A file or folder of the source tree, such as "tests/engine/sql/cases".
std::filesystem::path SourcePath(const std::filesystem::path& relative);

// A program of this build, such as "sql-driver".
std::filesystem::path ProgramPath(const std::filesystem::path& name);

}  // namespace testing_support
