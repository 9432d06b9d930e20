// The searches take the documents whose texts may hold a word from the index of the texts' pieces, so a piece missing
// from it would hide a document from them.

#include "engine/components/data/key_walks.h"
#include "engine/cursor/text/text_pieces.h"
#include "kovra/procs/company/datasets.h"
#include "platform/core/ansi.h"
#include "tests/support/books/audit.h"

namespace testing_support {

using namespace kovra;

void CheckDocumentTexts(Audit& audit) {
    CompanyTable tran(audit.database, Tran);
    tran.Open();
    const QString declared = Tran.Properties().pieceFields;
    const dovudu::TableOptions options = tran.Options();
    if (!options.textIndexPieces || options.textIndexFields.compare(declared, Qt::CaseInsensitive) != 0) {
        audit.Fault("Documents", "their texts have no index of their pieces, which an upgrade builds");
        return;
    }
    std::vector<const AnyColumn*> columns;
    for (const QString& name : declared.split(';')) {
        for (const ColumnLayout* layout : Tran.Columns()) {
            if (layout->column->Name() == name)
                columns.push_back(layout->column);
        }
    }
    std::vector<std::int64_t> pieces(columns.size());
    tran.ForEach([&] {
        for (std::size_t i = 0; i < columns.size(); ++i)
            pieces[i] += std::ssize(dovudu::PiecesOf(platform::ToAnsi(tran.FieldOf(*columns[i]).AsString())));
    });
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::optional<std::int64_t> kept = dovudu::CountOfPieces(tran, columns[i]->Name());
        if (kept && *kept != pieces[i]) {
            audit.Fault("Documents", QString("the index holds %1 pieces of their %2, which have %3")
                                         .arg(*kept)
                                         .arg(columns[i]->Name())
                                         .arg(pieces[i]));
        }
    }
}

}  // namespace testing_support
