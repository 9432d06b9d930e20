/*
 * Gives expression tests a fixed row in memory and the path from a text to its result. Compile
 * parses the text and verifies the tree against the names of the row's fields, and TextOf
 * evaluates the tree and writes the value as text. The row is also the evaluator's field reader,
 * so verification and evaluation both take values from the same map through ReadField.
 */
#pragma once

#include <map>
#include <string>

#include "engine/base/expr/eval/evaluator.h"
#include "engine/base/expr/parse/parser.h"
#include "engine/base/expr/parse/verifier.h"
#include "engine/base/values/conversions.h"

namespace dovudu {

// One row with a field of each common type, and the steps from a text to its value.
class SampleRow : public FieldReader {
public:
    SampleRow() {
        Add("Name", {DataType::String, SubType::None, 21}, "Smith");
        Add("NoName", {DataType::String, SubType::None, 21}, "");
        Add("Notes", {DataType::Blob, SubType::Memo, 8}, "a rather long note");
        Add("Photo", {DataType::Blob, SubType::Graphic, 8}, "");
        Add("Qty", TypeOf(DataType::Integer), "1");
        Add("NoQty", TypeOf(DataType::Integer), "");
        Add("Small", TypeOf(DataType::SmallInt), "32767");
        Add("Unsigned", TypeOf(DataType::Word), "5");
        // This is 2^53 + 1, the first whole number that a double cannot hold, so a calculation
        // that passes through floating point shows up as ...992.
        Add("Big", TypeOf(DataType::LargeInt), "9007199254740993");
        Add("Price", TypeOf(DataType::Float, SubType::Money), "2.5");
        Add("Rate", {DataType::Bcd, SubType::None, kBcdSize, 2}, "1.10");
        Add("Active", TypeOf(DataType::Boolean), "True");
        Add("Day", TypeOf(DataType::Date), "2024-02-28");
        Add("Clock", TypeOf(DataType::Time), "13:05:07.250");
        Add("Stamp", TypeOf(DataType::TimeStamp), "2024-02-28 06:00");
    }

    ExprTree Compile(std::string_view text, VerifyOptions options = {.transformBooleans = false}) {
        TDOVUDUExprParser parser;
        parser.errors.context = "test";
        parser.SetExpression(text);
        parser.NextToken();
        ExprTree tree = parser.ParseExpression1(pmAllowExtPredicates | pmAllowParameters);
        // Parsing ends where the expression does, so without this check a text with something left
        // over would pass on the strength of its first part.
        if (!parser.CheckToken(kEndToken)) {
            parser.InvalidExpressionError();
        }
        TDOVUDUExprVerifier verifier;
        verifier.errors = parser.errors;
        // The token gets its typed value before the answer is given, and an unknown name gets an
        // untyped null along with false.
        verifier.onVerifyField = [this](TDOVUDUExprToken& field) {
            ReadField(field);
            return fields_.contains(field.fieldName);
        };
        verifier.VerifyExpression(*tree, options);
        return tree;
    }

    std::string TextOf(TDOVUDUExprToken& tree) {
        const NativeValue& value = evaluator.Evaluate(tree);
        return value.isNull ? "NULL" : ValueToText(value);
    }

    void ReadField(TDOVUDUExprToken& field) override {
        const auto found = fields_.find(field.fieldName);
        field.value = found == fields_.end() ? NullValue() : found->second;
    }

    // Members are initialised in the order of their declaration, so fields_ does not exist yet
    // when the row passes itself here; fields can be read only once the row is built.
    const Evaluator evaluator{GetLocale(0), this};

private:
    void Add(const std::string& name, const ValueType& type, std::string_view text) {
        // The assignment stores a null of the wanted type first, and the conversion then fills
        // that same entry, whose type tells it how to read the text.
        ConvertExpression(StringValue(text), fields_[name] = NullValue(type));
    }

    std::map<std::string, NativeValue> fields_;
};

}  // namespace dovudu
