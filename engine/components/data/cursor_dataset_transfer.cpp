// Text files and streams.

#include "engine/components/data/callbacks.h"
#include "engine/components/data/cursor_dataset.h"
#include "engine/cursor/cursor.h"
#include "platform/core/ansi.h"

namespace dovudu {
namespace {

// Turns field names into the cursor's field numbers, in the order in which the format lists them.
TextFileOptions FileOptions(const TDOVUDUCursor& cursor, const QString& fileName, const TextFormat& format) {
    TextFileOptions options{.fileName = fileName.toStdString(),
                            .delimiter = format.delimiter,
                            .headers = format.headers,
                            .dateFormat = platform::ToAnsi(format.dateFormat),
                            .timeFormat = platform::ToAnsi(format.timeFormat),
                            .decimalSeparator = format.decimalSeparator};
    for (const QString& name : format.fields)
        options.fields.push_back(cursor.FindField(platform::ToAnsi(name)));
    // Runs only when the format names no fields, and then takes the visible ones: of four fields
    // with the third hidden, 1, 2 and 4.
    for (int field = 1; format.fields.isEmpty() && field <= cursor.FieldCount(); ++field) {
        if (!cursor.GetFieldDefinition(field).hidden)
            options.fields.push_back(field);
    }
    return options;
}

}  // namespace

// The transfers below reach the cursor through here, so that their work runs inside Reposition.
void TDOVUDUDataSet::WithOpenCursor(const CursorWork& work) {
    Reposition([&] { work(*handle_); });
}

void TDOVUDUDataSet::ImportTable(const QString& fileName, const TextFormat& format) {
    WithOpenCursor([&](TDOVUDUCursor& cursor) {
        TextFileOptions options = FileOptions(cursor, fileName, format);
        // With a header line in the file, the list that FileOptions built is not passed on,
        // whether it came from the format or from the visible fields.
        if (format.headers)
            options.fields.clear();
        // The progress callback is bound to a local, so it is tied to this one import and not to
        // the cursor's later work.
        const Bound progress(cursor.Events().OnProgress, Callback(OnImportProgress));
        cursor.ImportTable(options);
    });
}

void TDOVUDUDataSet::ExportTable(const QString& fileName, const TextFormat& format) {
    WithOpenCursor([&](TDOVUDUCursor& cursor) {
        // The names are checked before ExportTable is called, so an unknown one raises an error
        // that carries the field's name.
        for (const QString& name : format.fields) {
            if (!cursor.FieldExists(platform::ToAnsi(name)))
                cursor.Raise(DOVUDU_OUTOFRANGE, {.fieldName = platform::ToAnsi(name)});
        }
        const Bound progress(cursor.Events().OnProgress, Callback(OnExportProgress));
        cursor.ExportTable(FileOptions(cursor, fileName, format));
    });
}

void TDOVUDUDataSet::LoadFromStream(const QByteArray& stream) {
    WithOpenCursor([&](TDOVUDUCursor& cursor) {
        const Bound progress(cursor.Events().OnProgress, Callback(OnLoadFromStreamProgress));
        cursor.LoadFromStream(BytesOf(stream));
    });
}

QByteArray TDOVUDUDataSet::SaveToStream() {
    // Declared outside the work, which returns nothing itself; an exception leaves the method
    // without a result.
    QByteArray stream;
    WithOpenCursor([&](TDOVUDUCursor& cursor) {
        const Bound progress(cursor.Events().OnProgress, Callback(OnSaveToStreamProgress));
        stream = ToByteArray(cursor.SaveToStream());
    });
    return stream;
}

}  // namespace dovudu
