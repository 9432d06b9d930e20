/*
 * Uses an enumerator's number as the index into a table of texts, so each table must keep the
 * order of its enum; `at` throws std::out_of_range for a number beyond the table.
 */
#include "engine/base/enums.h"

#include <array>

namespace dovudu {

std::string_view GetOptimizeLevelText(TDOVUDUOptimizeLevel level) {
    static constexpr std::array kTexts{"UN-OPTIMIZED", "PARTIALLY-OPTIMIZED", "OPTIMIZED"};
    return kTexts.at(level);
}

std::string_view GetJoinTypeText(TDOVUDUJoinType type) {
    // Right and full outer joins answer an empty text.
    static constexpr std::array kTexts{"CARTESIAN JOIN", "INNER JOIN", "LEFT OUTER JOIN", "", ""};
    return kTexts.at(type);
}

std::string_view GetMergeTypeText(TDOVUDUMergeType type) {
    static constexpr std::array kTexts{"", "UNION", "UNION ALL", "INTERSECT", "INTERSECT ALL", "EXCEPT", "EXCEPT ALL"};
    return kTexts.at(type);
}

}  // namespace dovudu
