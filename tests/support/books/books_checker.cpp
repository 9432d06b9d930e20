#include "tests/support/books/books_checker.h"

#include "tests/support/books/audit.h"

namespace testing_support {

QStringList CheckBooks(kovra::Database& database) {
    // Never committed: it keeps other workstations from posting while the tables are compared.
    const kovra::Transaction standstill(database);
    Audit audit(database);
    CheckStock(audit);
    CheckAccounts(audit);
    CheckAllocations(audit);
    CheckDocumentTotals(audit);
    CheckMonthlyTotals(audit);
    CheckSearchedTexts(audit);
    return audit.faults;
}

}  // namespace testing_support
