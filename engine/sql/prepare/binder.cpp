/*
 * Verifies the expression trees of a statement with one shared verifier, remembers which of them
 * hold parameters, and writes the given values into those at each execution. A tree is verified
 * first and tracked second, because TrackParameters copies the types that the check has settled.
 * BeginExecution then fills in the values and runs each tracked tree's check again.
 */
#include "engine/sql/prepare/binder.h"

#include <algorithm>

#include "engine/base/expr/tree.h"
#include "engine/base/text/strings.h"

namespace dovudu {

Binder::Binder(TDOVUDUDatabaseManager& database, ErrorScope errors, int parameterCount) : database_(database) {
    verifier_.errors = std::move(errors);
    // The callback holds the address of this object, so a Binder must stay where it was built.
    verifier_.onVerifyTable = [this](const std::string& name) { return OpenExtraTable(name); };
    for (int index = 0; index < parameterCount; ++index) {
        parameters_.push_back({.name = "Param_" + std::to_string(index)});
    }
}

void Binder::UnknownColumn(const TDOVUDUExprToken& name) const {
    verifier_.ExpectedTokenTypesError(name, {etFIELD});
}

void Binder::VerifyValue(TDOVUDUExprToken& value, TDOVUDUVerifyFieldEvent bindField) {
    Verify(value, std::move(bindField), false);
}

void Binder::VerifyCondition(TDOVUDUExprToken& condition, TDOVUDUVerifyFieldEvent bindField) {
    Verify(condition, std::move(bindField), true);
    verifier_.CheckTypes(condition, kBooleanType);
}

void Binder::Verify(TDOVUDUExprToken& tree, TDOVUDUVerifyFieldEvent bindField, bool isCondition) {
    // The verifier holds one field callback, so each tree must bring its own, or its names would
    // be looked up in another query's tables.
    verifier_.onVerifyField = std::move(bindField);
    verifier_.VerifyExpression(tree, {.transformBooleans = isCondition, .inferParameterTypes = infersParameterTypes_});
}

ExprDataSource* Binder::OpenExtraTable(const std::string& name) {
    // Each table is allocated on its own, so the address returned stays valid while the list
    // grows.
    return extraTables_.emplace_back(std::make_unique<TDOVUDUSourceTable>(database_, TableReference{name}, 0, false))
        .get();
}

void Binder::TrackParameters(TDOVUDUExprToken& tree, std::function<void()> verifyAgain) {
    bool found = false;
    ForEachToken(tree, [&](const TDOVUDUExprToken& token) {
        if (token.IsParameter()) {
            // Numbers count from 1: parameter 1 is element 0, named Param_0. If a number occurs in
            // several places, the last one visited sets its type.
            StatementParameter& parameter = parameters_[token.parameterNumber - 1];
            parameter.dataType = token.value.dataType;
            parameter.subType = token.value.subType;
            parameter.decimals = token.value.decimals;
            found = true;
        }
    });
    if (found) {
        parameterizedTrees_.push_back({&tree, std::move(verifyAgain)});
    }
}

void Binder::BeginExecution(std::span<const StatementParameter> parameters) {
    // This must precede the checks below: while types are inferred, assigning a parameter to a
    // column replaces its value with a null.
    infersParameterTypes_ = false;
    // Surplus values are ignored, and a parameter without a new one keeps the last it had. The
    // names stay those made by the constructor.
    for (std::size_t index = 0; index < std::min(parameters.size(), parameters_.size()); ++index) {
        std::string name = std::move(parameters_[index].name);
        parameters_[index] = parameters[index];
        parameters_[index].name = std::move(name);
    }
    for (const auto& [root, verifyAgain] : parameterizedTrees_) {
        ForEachToken(*root, [this](TDOVUDUExprToken& token) {
            if (token.IsParameter()) {
                token.value = ValueOf(parameters_[token.parameterNumber - 1], token);
            }
        });
        verifyAgain();
    }
    for (const auto& table : extraTables_) {
        table->Reset();
    }
}

NativeValue Binder::ValueOf(const StatementParameter& parameter, const TDOVUDUExprToken& token) const {
    NativeValue value = NullValue(TypeOf(parameter.dataType, parameter.subType));
    value.decimals = parameter.decimals;
    std::string_view bytes = AsText(parameter.value);
    if (value.dataType == DataType::String) {
        bytes = UpToTerminator(bytes);
        if (value.subType != SubType::FixedChar) {
            // In a text of blanks alone no last character is found; the position wraps round to 0
            // and leaves an empty text, which becomes a null below.
            bytes = bytes.substr(0, bytes.find_last_not_of(' ') + 1);
        }
    }
    if (parameter.isNull || value.dataType == DataType::Unknown || bytes.empty()) {
        // It suits any place, whatever type it was given.
        return NullValue();
    }
    if (value.IsText() || IsBytesType(value.dataType)) {
        value.SetBytes(bytes);
        // Strings and memos count one byte more than was given: ABC has a size of 4, while three
        // plain bytes have 3.
        value.dataSize = static_cast<int>(bytes.size()) + (value.dataType == DataType::String || value.IsMemo());
    } else if (std::cmp_equal(bytes.size(), value.dataSize)) {
        // Load gets no length, so the sizes must have been found equal first, or it could read
        // past the given bytes.
        value.Load(parameter.value.data());
    } else {
        verifier_.GeneralError(token, "Invalid parameter value");
    }
    return value;
}

}  // namespace dovudu
