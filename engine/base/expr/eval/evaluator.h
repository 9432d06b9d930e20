#pragma once

#include "engine/base/expr/token.h"
#include "engine/base/text/locale.h"

namespace dovudu {

// Supplies the fields of the row at hand.
class FieldReader {
public:
    virtual ~FieldReader() = default;

    // Fills `field.value`, for example with Load or SetNull; its type is already the field's.
    virtual void ReadField(TDOVUDUExprToken& field) = 0;
};

// Computes verified trees. Every node's value is left in the node, so nothing is allocated once the strings have
// grown. Logic is two-valued, NULL equals NULL, and a division by zero is NULL.
//
// Operators go by the types that their operands' values have now. A parameter may therefore be given a number of
// another type than the verifier assumed, and a result may then differ in type from the verified one.
class Evaluator {
public:
    // Without a reader, a field raises DOVUDU_SQLPARSE.
    explicit Evaluator(const TDOVUDULocale& locale, FieldReader* fields = nullptr) : locale_(locale), fields_(fields) {}

    const NativeValue& Evaluate(TDOVUDUExprToken& token) const {
        if (token.tokenType != etCONST) {
            Compute(token);
        }
        return token.value;
    }
    bool Holds(TDOVUDUExprToken& condition) const { return Evaluate(condition).IsTrue(); }

    const TDOVUDULocale& Locale() const { return locale_; }

private:
    void Compute(TDOVUDUExprToken& token) const;
    void ComputeBinary(TDOVUDUExprToken& token) const;
    void ComputeCall(TDOVUDUExprToken& call) const;
    bool StringComparisonHolds(TDOVUDUExprToken& token) const;
    bool PredicateHolds(TDOVUDUExprToken& token) const;
    bool IsLike(TDOVUDUExprToken& token) const;
    bool IsInList(TDOVUDUExprToken& token) const;
    bool IsBetween(TDOVUDUExprToken& token) const;
    bool IsInSubSelect(TDOVUDUExprToken& token) const;

    const TDOVUDULocale& locale_;
    FieldReader* fields_;
};

// One of the six comparisons, with its NULL rules: NULL equals only NULL and is neither above nor below anything,
// except that a NULL text is ordered as the empty text.
bool ComparisonHolds(TDOVUDUExprOperator op, const NativeValue& left, const NativeValue& right,
                     const TDOVUDULocale& locale);

}  // namespace dovudu
