// The searches take the documents and items whose texts may hold a word from the index of the texts' pieces, so a
// piece missing from it would hide a row from them.

#include "engine/components/data/key_walks.h"
#include "engine/cursor/text/text_pieces.h"
#include "kovra/procs/company/datasets.h"
#include "platform/core/ansi.h"
#include "tests/support/books/audit.h"

namespace testing_support {

using namespace kovra;

namespace {

// Adds up the pieces of each indexed field over the rows and compares the sums with the counts
// that the index keeps; the area only names the table in a fault.
void CheckTextPieces(Audit& audit, const TableSchema& table, const QString& area) {
    CompanyTable rows(audit.database, table);
    rows.Open();
    const QString declared = table.Properties().pieceFields;
    const dovudu::TableOptions options = rows.Options();
    // An index over other fields, or one without pieces, would make the counts below meaningless,
    // so the check ends here with a single fault. Names that differ only in case are taken as the
    // same.
    if (!options.textIndexPieces || options.textIndexFields.compare(declared, Qt::CaseInsensitive) != 0) {
        audit.Fault(area, "their texts have no index of their pieces, which an upgrade builds");
        return;
    }
    std::vector<const AnyColumn*> columns;
    for (const QString& name : declared.split(';')) {
        for (const ColumnLayout* layout : table.Columns()) {
            if (layout->column->Name() == name)
                columns.push_back(layout->column);
        }
    }
    // Runs parallel to the columns: pieces[i] is the total for columns[i], starting from zero.
    std::vector<std::int64_t> pieces(columns.size());
    rows.ForEach([&] {
        for (std::size_t i = 0; i < columns.size(); ++i)
            pieces[i] += std::ssize(dovudu::PiecesOf(platform::ToAnsi(rows.FieldOf(*columns[i]).AsString())));
    });
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::optional<std::int64_t> kept = dovudu::CountOfPieces(rows, columns[i]->Name());
        // A field for which no count comes back is passed over, but a count of zero is still
        // compared: with 12 pieces in the rows it is a fault.
        if (kept && *kept != pieces[i]) {
            audit.Fault(area, QString("the index holds %1 pieces of their %2, which have %3")
                                  .arg(*kept)
                                  .arg(columns[i]->Name())
                                  .arg(pieces[i]));
        }
    }
}

}  // namespace

void CheckSearchedTexts(Audit& audit) {
    CheckTextPieces(audit, Tran, "Documents");
    CheckTextPieces(audit, Stock, "Items");
}

}  // namespace testing_support
