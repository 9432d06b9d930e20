#pragma once

#include <span>
#include <vector>

#include "engine/components/query/params.h"
#include "engine/sql/statement_manager.h"

// Between parameters and the form in which the engine takes and gives them.
namespace dovudu {

// `placeType` serves for a null without a type; when that is unknown too, this throws.
StatementParameter ToNative(const TDOVUDUParam& param, platform::FieldType placeType = platform::FieldType::Unknown);

std::vector<StatementParameter> ToNative(const TDOVUDUParams& params);
TDOVUDUParams FromNative(std::span<const StatementParameter> parameters);

}  // namespace dovudu
