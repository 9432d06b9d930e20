#include "kovra/common/reports/report_exchange.h"

#include "engine/components/table.h"
#include "kovra/schema/definitions.h"
#include "kovra/schema/list_tables.h"
#include "platform/core/paths.h"

namespace kovra {

void CreateExchangeTables(const QString& folder, const QString& tableName) {
    dovudu::TDOVUDUTable table(folder, tableName);
    table.SetExclusive(true);
    if (table.Exists())
        return;
    table.FieldDefs() = FieldDefsOf(FReports);
    table.IndexDefs() = IndexDefsOf(FReports);
    table.CreateTable({.userMajorVersion = 3,
                       .userMinorVersion = 0,
                       .description = kExchangeDescription,
                       .indexPageSize = 4096,
                       .blobBlockSize = 512});
}

ExchangeFile ExchangeFileOf(const QString& path) {
    QString name = FileNameOf(path);
    if (name.endsWith(".dat", Qt::CaseInsensitive))
        name.chop(4);
    return {FolderOf(path), name};
}

}  // namespace kovra
