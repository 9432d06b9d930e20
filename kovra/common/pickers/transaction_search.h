#pragma once

// What the searches of documents share: the kinds that a search lists, and the dialog that lists them, read straight
// from the documents' table with the names of the rows that their ids name.

#include <QStringList>
#include <vector>

#include "kovra/common/frames/search_dialog.h"
#include "kovra/common/pickers/search_columns.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/search/document_words.h"
#include "kovra/procs/search/name_cache.h"

namespace kovra {

// A search of one state of a kind, or of several kinds at once.
struct SearchKind {
    QString searchType;
    QString caption;
    QString numberCaption;
    QStringList kinds;

    // The search of that type: a group of kinds, or the state of a kind with its own letters. Throws for another.
    static SearchKind Of(const QString& searchType);
    Condition Listed() const { return Condition::In("TranType", {kinds.begin(), kinds.end()}); }
};

// Customers' and suppliers' documents are searched in windows of their own, each with its own settings.
struct SearchSide {
    const char* window;
    const Option<bool>& positionOption;
    const char* positionSection;  // followed by the kind of search
};
inline constexpr SearchSide kCustomerSide{Windows::DocumentSearch.name, Options::RememberCustomerTransactions,
                                          "DebtorTranSearch_"};
inline constexpr SearchSide kSupplierSide{Windows::SupplierDocumentSearch.name, Options::RememberSupplierTransactions,
                                          "CreditorTranSearch_"};

// The search text that the user has asked to keep for the rest of the run.
struct KeptCriteria {
    bool wanted = false;
    QString text;
};

// The documents are read straight from their table, and names only for the rows that are shown or searched, so the
// first rows come as quickly from a long list as from a short one.
class TransactionSearch : public SearchDialog {
public:
    TranKey Result() { return TranKeyOf(tSearch); }

protected:
    TransactionSearch(Office& office, const SearchKind& kind, const SearchSide& side = kCustomerSide);

    // The index of the documents by an id that names another table's row; null without one.
    static const TableIndex* IndexBy(const Column<int>& id);

    // The customer's and the client's names, the dates, staff, branch and the document's own texts.
    void AddDocumentColumns();
    void KeepCriteriaIn(KeptCriteria& kept);
    // Opens the list afresh on the documents that meet these conditions.
    void List(const Conditions& conditions);
    // A search passes the same few names thousands of times, so each row that they come from is read once, with all
    // of its names.
    void AddName(const Derived::Text& field, const Column<int>& id, const TableColumn<QString>& name);
    // Whether the id names a row of the table, whatever its names hold.
    bool HasRow(const TableSchema& table, int id) { return names_.HasRow(table, id); }

    CompanyTable tSearch{company_, Tran};
    CheckBox cbSaveCriteria{"cbSaveCriteria", "Save Search Criteria"};

    // Which documents may hold a search's words, found without reading them, and how the list's columns show them.
    DocumentWords& Words() { return words_; }
    std::vector<SearchColumn> SearchColumnsOf(const std::vector<GridColumn*>& columns) const {
        return columns_.Of(columns);
    }

private:
    NameCache names_{company_};
    SearchColumns columns_{Tran};
    DocumentWords words_{company_, tSearch, [this](const TableColumn<QString>& name, const auto& visit) {
                             names_.ForEachKnown(name, visit);
                         }};
};

}  // namespace kovra
