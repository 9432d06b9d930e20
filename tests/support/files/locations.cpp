/*
 * Joins a path to KOVRA_SOURCE_DIR or KOVRA_BIN_DIR; an absolute argument would replace that
 * folder.
 */
#include "tests/support/files/locations.h"

namespace testing_support {

std::filesystem::path SourcePath(const std::filesystem::path& relative) {
    return KOVRA_SOURCE_DIR / relative;
}

std::filesystem::path ProgramPath(const std::filesystem::path& name) {
    return KOVRA_BIN_DIR / name;
}

}  // namespace testing_support
