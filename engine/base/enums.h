#pragma once

#include <cstdint>
#include <string_view>

namespace dovudu {

// Whether a record is locked when an edit starts, or only checked for changes when it is written.
enum TDOVUDULockProtocol : std::uint8_t { lpPessimistic, lpOptimistic };

// The causes that a TDOVUDUDataLostEvent reports.
enum DataLostCause : std::uint8_t {
    dlUnknown,
    dlKeyViolation,
    dlValidityCheckFail,
    dlFieldDeletion,
    dlFieldConversion
};

// How far a filter or a WHERE condition can use indexes. The numbers travel in packed expressions.
enum TDOVUDUOptimizeLevel : std::uint8_t { olNone, olPartial, olFull };

enum TDOVUDUJoinType : std::uint8_t { jtNone, jtInner, jtLeftOuter, jtRightOuter, jtFullOuter };

// How the rows of two SELECT statements are merged.
enum TDOVUDUMergeType : std::uint8_t {
    mtNone,
    mtUnion,
    mtUnionAll,
    mtIntersect,
    mtIntersectAll,
    mtExcept,
    mtExceptAll
};

// What a nested SELECT feeds.
enum TDOVUDUSubSelectType : std::uint8_t { stNone, stInsertSelect, stSubSelect };

// The aggregate that is computed for a result column.
enum TDOVUDUResultCalculation : std::uint8_t {
    rcNone,
    rcSum,
    rcRunSum,
    rcMin,
    rcMax,
    rcAvg,
    rcStdDev,
    rcStdDevSum,
    rcCount,
    rcList
};

// The words that query plans use.
std::string_view GetOptimizeLevelText(TDOVUDUOptimizeLevel level);
std::string_view GetJoinTypeText(TDOVUDUJoinType type);
std::string_view GetMergeTypeText(TDOVUDUMergeType type);

}  // namespace dovudu
