// A cursor's records as delimited text: one line for each record, strings in double quotes. Lines are written with
// CR LF and read with or without the CR.

#include "engine/base/expr/parse/import_parser.h"
#include "engine/base/paths.h"
#include "engine/base/scope_exit.h"
#include "engine/base/text/strings.h"
#include "engine/base/values/text_formats.h"
#include "engine/cursor/local_cursor.h"
#include "engine/cursor/maintenance/progress_meter.h"
#include "engine/cursor/records/field_access.h"
#include "engine/storage/files/engine_file.h"

namespace dovudu {
namespace {

// Text moves in pieces of this size, so no line can be longer.
constexpr std::size_t kPieceSize = 65536;
constexpr std::size_t kMaxValueLength = 512;

TextFormats FormatsOf(const TextFileOptions& options) {
    return {options.dateFormat, options.timeFormat, options.decimalSeparator};
}

class Importer {
public:
    Importer(TDOVUDUCursor& cursor, const TextFileOptions& options)
        : cursor_(cursor),
          formats_(FormatsOf(options)),
          fields_(options.fields),
          atHeader_(options.headers),
          record_(cursor.RecordSize()) {
        parser_.fieldDelimiter = options.delimiter;
        parser_.errors.databaseName = cursor.Names().databaseName;
        parser_.errors.tableName = cursor.ProperTableName();
        if (fields_.empty() && !atHeader_) {
            parser_.InvalidError("No fields specified");
        }
        cursor_.InitRecord(record_);
    }

    int Run(TDOVUDUEngineFile& file) {
        ProgressMeter progress(cursor_);
        const std::int64_t size = file.GetSize();
        Bytes buffer(kPieceSize);
        for (std::int64_t done = 0; done < size; progress.Advance(done, size)) {
            const ByteSpan piece = ByteSpan(buffer).first(std::min<std::int64_t>(size - done, kPieceSize));
            file.ReadAt(done, piece);
            const bool last = done + std::ssize(piece) == size;
            const std::string_view lines = AsText(piece).substr(0, last ? piece.size() : AsText(piece).rfind('\n') + 1);
            if (lines.empty()) {
                parser_.SetExpression(AsText(piece), parser_.Position().line);
                parser_.NextToken();
                parser_.InvalidExpressionError();
            }
            ImportLines(lines);
            done += std::ssize(lines);
        }
        if (holdsData_) {
            EndLine();
        }
        progress.Finish();
        return count_;
    }

private:
    using Kind = TDOVUDUImportParser::Kind;

    void ImportLines(std::string_view lines) {
        parser_.SetExpression(lines, parser_.Position().line);
        for (Kind kind; (kind = parser_.NextToken()) != Kind::End;) {
            if (kind == Kind::Delimiter) {
                holdsData_ = true;
                ++column_;
            } else if (kind == Kind::Value || kind == Kind::QuotedValue) {
                atHeader_ ? TakeFieldName() : TakeValue();
            } else if (kind == Kind::LineFeed || parser_.NextToken() == Kind::LineFeed) {
                EndLine();
                parser_.IncLine();
            } else {
                parser_.ExpectedTokenError('\n');
            }
        }
    }

    void TakeFieldName() {
        const std::string name(Trim(parser_.TokenAsString()));
        const int field = cursor_.FindField(name);
        if (field == 0) {
            cursor_.Raise(DOVUDU_OUTOFRANGE, {.fieldName = name});
        }
        fields_.resize(std::max(fields_.size(), column_ + 1));
        fields_[column_] = field;
        holdsData_ = true;
    }

    void TakeValue() {
        if (column_ >= fields_.size()) {
            parser_.InvalidError("Invalid number of fields");
        }
        const int field = fields_[column_];
        if (field == 0) {
            return;
        }
        const TDOVUDUFieldDefinition& definition = cursor_.GetFieldDefinition(field);
        NativeValue value = NullValue(TypeOf(definition));
        if (value.dataType != DataType::Blob &&
            !ConvertFormatToValue(parser_.TokenAsString().substr(0, kMaxValueLength), formats_, value)) {
            parser_.InvalidExpressionError();
        }
        StoreFieldValue(cursor_, definition, record_, value);
        holdsData_ = true;
    }

    void EndLine() {
        if (atHeader_ && !holdsData_) {
            parser_.InvalidError("No fields specified");
        }
        if (!atHeader_ && holdsData_) {
            cursor_.AppendRecord(record_, {.refreshFilter = false});
            cursor_.InitRecord(record_);
            ++count_;
        }
        atHeader_ = holdsData_ = false;
        column_ = 0;
    }

    TDOVUDUCursor& cursor_;
    TextFormats formats_;
    std::vector<int> fields_;
    bool atHeader_;
    Bytes record_;
    TDOVUDUImportParser parser_;
    std::size_t column_ = 0;
    bool holdsData_ = false;
    int count_ = 0;
};

std::string ExportedValue(TDOVUDUCursor& cursor, int field, ConstByteSpan record, const TextFormats& formats) {
    const TDOVUDUFieldDefinition& definition = cursor.GetFieldDefinition(field);
    if (definition.IsBlob()) {
        return {};
    }
    try {
        NativeValue value = NullValue(TypeOf(definition));
        LoadFieldValue(cursor, definition, record, value);
        return value.dataType == DataType::String && !value.isNull
                   ? '"' + ReplaceString("\"", "\"\"", value.bytes) + '"'
                   : ConvertValueToFormat(value, formats);
    } catch (const EConvertError&) {
        cursor.Raise(DOVUDU_EXPORTERROR, {.fieldName = definition.fieldName, .message = "Error exporting data value"});
    }
}

}  // namespace

int TDOVUDULocalCursor::ImportTable(const TextFileOptions& options) {
    TDOVUDUEngineFile file({ConvertSlashes(options.fileName)}, FileAccess::Exclusive);
    const ScopeFailure refresh([&] { ForceRefresh(); });
    const int count = Importer(*this, options).Run(file);
    ForceRefresh();
    return count;
}

int TDOVUDULocalCursor::ExportTable(const TextFileOptions& options) {
    if (options.fields.empty()) {
        Raise(DOVUDU_EXPORTERROR, {.message = "No fields specified for export data"});
    }
    TDOVUDUEngineFile file({ConvertSlashes(options.fileName)}, FileAccess::CreateAlways);
    std::string text;
    const auto writeLine = [&](auto valueOf) {
        for (const int field : options.fields) {
            text.append(valueOf(field)).push_back(options.delimiter);
        }
        text.replace(text.size() - 1, 1, "\r\n");
        if (text.size() >= kPieceSize) {
            file.Write(AsBytes(std::exchange(text, {})));
        }
    };
    if (options.headers) {
        writeLine([&](int field) { return GetFieldDefinition(field).fieldName; });
    }
    ProgressMeter progress(*this);
    const TextFormats formats = FormatsOf(options);
    const int total = RecordCount();
    int count = 0;
    Bytes record(RecordSize());
    for (SetToBegin(); GetNextRecord(record) == ReadResult::Ok; progress.Advance(++count, total)) {
        writeLine([&](int field) { return ExportedValue(*this, field, record, formats); });
    }
    file.Write(AsBytes(text));
    progress.Finish();
    return count;
}

}  // namespace dovudu
