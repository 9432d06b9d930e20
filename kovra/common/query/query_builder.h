#pragma once

// The query builder: a query made by pointing or typed as SQL, run into a preview grid, printed as a cross table and
// kept in a row of the company. Where the row lives, and how it is named, is the store's business, so that each kind
// of stored query opens the same window:
//
//     ReportQueryStore reports(company, folderId);
//     RunQueryBuilder(company, reports, {.id = repId, .viewPage = "npPreview"});

#include <QString>
#include <memory>
#include <optional>

#include "kovra/common/window_registry.h"
#include "kovra/procs/company.h"

namespace kovra {

// A row that holds a query text.
class QueryStore {
public:
    virtual ~QueryStore() = default;

    // "R" for a report's query; the builder sets the date and text parameters of the others when it previews.
    virtual QString BuildType() const = 0;
    virtual QString SaveQuestion() const = 0;  // asked on closing with unsaved changes

    // The stored text of row `id`; none when there is no such row.
    virtual std::optional<QString> Load(int id) = 0;
    // Writes `sql` into row `id`, or into a new row (id -1, or `asCopy` of row `id`), asking for its name where it
    // must. Gives the row's key; none when the user cancelled, and then nothing is written.
    virtual std::optional<int> Save(int id, const QString& sql, bool asCopy) = 0;
    virtual QString Name(int id) = 0;
    virtual QString Description(int id) = 0;
};

// A custom report of the wizard: a row of FReports with ItemType 1 in folder `folderId`. Its naming dialog is
// fOrvRepName.
class ReportQueryStore : public QueryStore {
public:
    ReportQueryStore(Company& company, int folderId) : company_(company), folderId_(folderId) {}

    QString BuildType() const override { return "R"; }
    QString SaveQuestion() const override { return "Save changes to your report query ?"; }
    std::optional<QString> Load(int id) override;
    std::optional<int> Save(int id, const QString& sql, bool asCopy) override;
    QString Name(int id) override;
    QString Description(int id) override;

private:
    Company& company_;
    int folderId_;
};

struct QueryBuilderArgs {
    int id = -1;           // the row to edit; -1 for a new query
    int parentId = 0;      // report mode: the folder of new reports and copies
    QString viewPage;      // "npSQL", "npPreview", otherwise the query page
    bool doPrint = false;  // with "npPreview": print once the preview has run
    QString caption = "Query Builder";
};

// Shows the builder modally over `store`. Gives the row's key at the end: -1 when a new query was never saved.
int RunQueryBuilder(Company& company, QueryStore& store, const QueryBuilderArgs& args);

// The dialog that names a custom report: name and description, both required. False when cancelled.
bool AskReportName(const QString& caption, QString& name, QString& description);

namespace Windows {
// The builder in report mode; it gives the report's key.
inline constexpr DialogKey<QueryBuilderArgs, int> ReportQueryBuilder{"fOrvRepBuild"};
}  // namespace Windows

void RegisterQueryWindows(WindowRegistry& registry);

}  // namespace kovra
