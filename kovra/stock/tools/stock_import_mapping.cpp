// The stock import's mapping: each field of a stock item matched with a column of the file, read from its first line.

#include "kovra/stock/tools/stock_import_wizard.h"

namespace kovra {

void StockImport::BuildMapping() {
    if (mtMap.RecordCount() > 0) {
        ShowManufacturerRow();
        return;
    }
    const QStringList lines = ReadImportLines(eFile.AsString());
    fileColumns_ = lines.isEmpty() ? QStringList() : SplitImportLine(lines.front(), Format());
    int number = 1;
    for (const QString& name : ImportableFields()) {
        mtMap.Append();
        mtMap.Set(FieldNo, number++);
        mtMap.Set(FieldName, name);
        mtMap.Set(FieldCaption, name == "ManCodeId"    ? QString("Manufacturer Code")
                                : name == "SuppPartNo" ? QString("Supplier Part No")
                                                       : name);
        mtMap.Set(TextNo, -1);
        mtMap.Post();
    }
    ShowManufacturerRow();
    mtMap.First();
}

void StockImport::ShowManufacturerRow() {
    mtMap.First();
    if (Manufacturer()) {
        mtMap.Edit();
        mtMap.Set(TextColumn, "= " + QString::number(*Manufacturer()));
        mtMap.Set(TextNo, -1);
        mtMap.Post();
    } else if (mtMap.Get(TextColumn).startsWith("= ")) {
        mtMap.Edit();
        mtMap.Set(TextColumn, QString());
        mtMap.Post();
    }
}

void StockImport::SetColumnNumber() {
    const QString text = mtMap.Get(TextColumn);
    mtMap.Set(TextNo, text.isEmpty() || text.startsWith("= ") ? -1 : static_cast<int>(fileColumns_.indexOf(text)));
}

void StockImport::CheckMapping() {
    mtMap.CheckBrowseMode();
    ShowManufacturerRow();
    if (Mapping().contains("SuppPartNo"))
        return;
    mtMap.Locate({FieldName.Name()}, {QString("SuppPartNo")});
    gMap.MoveTo(*gMap.FindColumn(TextColumn.Name()));
    throw UserError("An import column must be mapped to the Supplier Part No field.");
}

// A column feeds the first field that names it.
ImportMapping StockImport::Mapping() {
    ImportMapping mapping;
    std::set<int> taken;
    mtMap.ForEach([&] {
        const int column = mtMap.Get(TextNo);
        if (column >= 0 && taken.insert(column).second)
            mapping[mtMap.Get(FieldName)] = column;
    });
    return mapping;
}

}  // namespace kovra
