#pragma once

// The export definitions as the query builder keeps them: rows of AcctExport, named through fOrvAcctName.

#include <optional>

#include "kovra/common/query/query_builder.h"
#include "platform/core/date_time.h"

namespace kovra {

// What the naming dialog shows and gives back; the caption says which save it is for.
struct ExportNaming {
    QString caption;
    QString name;
    QString description;
    std::optional<Date> date1;
    std::optional<Date> date2;
    QString string1;
    QString string2;
    QString string3;
};

namespace Windows {
inline constexpr DialogKey<ExportNaming, ExportNaming> AccountExportName{"fOrvAcctName"};
}  // namespace Windows

class AccountExportStore : public QueryStore {
public:
    explicit AccountExportStore(Office& office);

    QString BuildType() const override { return "A"; }
    QString SaveQuestion() const override { return "Save changes to your accounts export query ?"; }
    std::optional<QString> Load(int id) override;
    std::optional<int> Save(int id, const QString& sql, bool asCopy) override;
    QString Name(int id) override;
    QString Description(int id) override;

private:
    Office& office_;
    Company& company_;
};

// The next free place in the run order.
int NextExportOrder(Company& company);

void RegisterExportNameDialog(WindowRegistry& registry);

}  // namespace kovra
