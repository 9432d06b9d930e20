#include "kovra/common/lost_index_files.h"

#include "engine/base/errors.h"
#include "kovra/procs/company/declared_indexes.h"

namespace kovra {
namespace {

// How often the tables are tried while one is in use.
constexpr int kRetryMilliseconds = 500;

}  // namespace

LostIndexFiles::LostIndexFiles(Company& company) : company_(company) {}

std::optional<QString> LostIndexFiles::Explain(const std::exception& error) {
    const auto* engineError = dynamic_cast<const dovudu::EDOVUDUEngineError*>(&error);
    const TableSchema* schema = engineError ? TableNamedIn(*engineError) : nullptr;
    if (!schema || !IndexFileLost(company_.Component(), *schema))
        return std::nullopt;
    lost_.insert(schema);
    if (!retry_.IsRunning())
        retry_.StartRepeating(kRetryMilliseconds);
    return IndexFileLostInUseMessage(*schema);
}

void LostIndexFiles::MakeAgain() {
    // A change of a table's structure would end the transaction.
    if (company_.InTransaction())
        return;
    company_.CloseIdleTables();
    std::erase_if(lost_, [this](const TableSchema* schema) {
        try {
            MakeDeclaredIndexes(company_.Component(), *schema);
        } catch (const std::exception&) {
            // Held by a window or another workstation: tried again later. Where the file has been made again all the
            // same, the table's next open makes the declared indexes, or says why it cannot.
        }
        return !IndexFileLost(company_.Component(), *schema);
    });
    if (lost_.empty())
        retry_.Stop();
}

}  // namespace kovra
