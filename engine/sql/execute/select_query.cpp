// The outermost SELECT, whose rows the caller reads through a cursor.

#include <algorithm>
#include <cstdint>

#include "engine/sql/execute/query_manager.h"
#include "engine/sql/execute/result_table.h"
#include "engine/sql/execute/select_rows.h"
#include "engine/sql/plan/planner.h"
#include "engine/sql/prepare/result_structure.h"

namespace dovudu {
namespace {

// The base of the live and the canned form. It owns the prepared SELECT, which has to last as long
// as the query, since each run and the result cursor of a live query refer back into it.
class SelectQuery : public TDOVUDUQueryManager {
public:
    void Describe(StatementInfo& info) const override {
        info.isLiveResult = select_->live;
        info.selectAllColumns = selectAllColumns_;
        // A canned query may have no cursor yet, because a named result table is opened only when
        // it is first filled. The sources' locale is told for it instead.
        info.localeId = select_->live ? ResultCursor()->LocaleID() : select_->sources.Locale().ID();
    }

protected:
    SelectQuery(std::unique_ptr<PreparedSelect> select, bool selectAllColumns)
        : select_(std::move(select)), selectAllColumns_(selectAllColumns) {}

    const PreparedSelect& Select() const { return *select_; }

private:
    std::unique_ptr<PreparedSelect> select_;
    bool selectAllColumns_;
};

class LiveQuery final : public SelectQuery {
public:
    // By now the base holds the SELECT, and a virtual call made in this constructor reaches this
    // class's own ResultCursor().
    LiveQuery(std::unique_ptr<PreparedSelect> select, bool selectAllColumns)
        : SelectQuery(std::move(select), selectAllColumns) {
        TDOVUDUCursor& cursor = *ResultCursor();
        cursor.Mode().resultSet = true;
        cursor.SetFieldMapping(DefineLiveMapping(Select()));
        // The order of a live result comes from this index alone, with no sort, so a live SELECT
        // must have orderByIndexPos set.
        cursor.SetIndexPos(*Select().orderByIndexPos);
    }

    int ExecuteQuery(Execution& execution) override {
        // The join steps that come back go unused: the caller reads the rows itself through the
        // cursor.
        PlanSelect(Select(), execution.plan);
        ResultCursor()->SetToBegin();
        return ResultCursor()->RecordCount();
    }

    TDOVUDUCursor* ResultCursor() const override { return &Select().sources.Master().Cursor(); }
};

class CannedQuery final : public SelectQuery {
public:
    // The base takes over `select` before result_ is built, so the initialiser has to ask Select()
    // and not the parameter, which is null by then.
    CannedQuery(Binder& binder, std::unique_ptr<PreparedSelect> select, bool selectAllColumns,
                const std::string& intoTable, const std::string& password)
        : SelectQuery(std::move(select), selectAllColumns),
          result_(binder.Database(), intoTable, DefineResultTable(Select(), password, !intoTable.empty()),
                  Select().KeepsRecordIds()) {}

    int ExecuteQuery(Execution& execution) override {
        // Begin only marks the old rows as outdated. They go at the first new row or in End, so an
        // error before either leaves the previous result in place.
        result_.Begin(ExpectedRows());
        ProduceRows(Select(), execution, result_);
        result_.End();
        return ResultCursor()->RecordCount();
    }

    TDOVUDUCursor* ResultCursor() const override { return result_.Cursor(); }

private:
    // A plain query gives a row for each of the master table's records, unless a join or a condition changes that.
    std::size_t ExpectedRows() const {
        // Zero stands for no estimate, and the batch then grows as rows come.
        if (Select().shape != ResultShape::Plain || !Select().mergeQueries.empty()) {
            return 0;
        }
        const int records = Select().sources.Master().Cursor().TotalRecordCount();
        // With 1000 records, TOP 10 expects 10 rows and no TOP expects 1000. The figure only
        // reserves memory, so a condition that drops rows does no harm.
        return static_cast<std::size_t>(std::min<std::int64_t>(records, Select().topRows.value_or(records)));
    }

    ResultTable result_;
};

class IdentityQuery final : public TDOVUDUQueryManager {
public:
    explicit IdentityQuery(TDOVUDUDatabaseManager& database) : result_(database, "", DefineIdentityTable(), false) {}

    int ExecuteQuery(Execution& execution) override {
        result_.Begin();
        // The value is read at each run, not at preparation, so a repeated run tells the session's
        // latest one.
        result_.Append({{IntegerValue(execution.database.Session().sessionLastAutoInc)}});
        result_.End();
        return 1;
    }

    TDOVUDUCursor* ResultCursor() const override { return result_.Cursor(); }

private:
    ResultTable result_;
};

}  // namespace

std::unique_ptr<TDOVUDUQueryManager> PrepareQuery(const Preparation& preparation, SelectStatement statement) {
    // These three are taken out first, because the statement is moved into PrepareSelect below.
    const std::string intoTable = statement.intoTable;
    const std::string password = statement.password.value_or("");
    const bool selectAllColumns = statement.columns.size() == 1 && statement.columns.front().tokens->IsAllFields();
    // A SELECT with an INTO table is never asked to be live, as its rows have to be stored in that
    // table.
    auto select =
        PrepareSelect(preparation.binder, std::move(statement), preparation.wantLiveResult && intoTable.empty());
    if (select->live) {
        return std::make_unique<LiveQuery>(std::move(select), selectAllColumns);
    }
    return std::make_unique<CannedQuery>(preparation.binder, std::move(select), selectAllColumns, intoTable, password);
}

std::unique_ptr<TDOVUDUQueryManager> PrepareQuery(const Preparation& preparation, IdentityStatement) {
    return std::make_unique<IdentityQuery>(preparation.binder.Database());
}

}  // namespace dovudu
