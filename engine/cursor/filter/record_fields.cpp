#include "engine/cursor/filter/record_fields.h"

#include "engine/base/expr/tree.h"
#include "engine/cursor/cursor.h"
#include "engine/cursor/records/field_access.h"
#include "engine/cursor/text/word_rules.h"

namespace dovudu {

void RecordFields::Adopt(TDOVUDUExprToken& tree) {
    ForEachToken(tree, [this](TDOVUDUExprToken& token) {
        if (token.tokenType == etFIELD && !token.isSubSelect) {
            token.value.SetType(TypeOf(cursor_.GetFieldDefinition(token.fieldNumber, FieldScope::Physical)));
            token.dataSource = token.dataSource ? token.dataSource : this;
        }
    });
}

const NativeValue& RecordFields::Evaluate(TDOVUDUExprToken& tree, ConstByteSpan record) {
    Bind(record);
    return Evaluator(GetLocale(cursor_.LocaleID()), this).Evaluate(tree);
}

void RecordFields::ReadField(TDOVUDUExprToken& field) {
    const TDOVUDUFieldDefinition& definition = cursor_.GetFieldDefinition(field.fieldNumber, FieldScope::Physical);
    field.value.SetType(TypeOf(definition));
    LoadFieldValue(cursor_, definition, record_, field.value);
}

std::string RecordFields::SourceTableName() const {
    return cursor_.TableName();
}

bool RecordFields::TextSearch(const std::string& fieldName, std::string_view words, std::string_view value) {
    return WordRules(cursor_).TextSearch(fieldName, words, value);
}

int RecordFields::TextOccurs(const std::string& fieldName, std::string_view words, std::string_view value) {
    return WordRules(cursor_).TextOccurs(fieldName, words, value);
}

int RecordFields::LastAutoIncValue() {
    return cursor_.GetDataHeader().lastAutoIncId;
}

}  // namespace dovudu
