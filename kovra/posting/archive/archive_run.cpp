// The archive run: copies every table into the archive company, then moves old rows over in seven steps, each row with
// what hangs on it in a transaction of its own that copies, checks the copy, and only then deletes. It reports to an
// ArchiveWatcher and stops when asked; the archive wizard in the shell drives it.

#include "kovra/posting/archive/archive_run.h"

#include <QFileInfo>

#include "kovra/posting/archive/archive_copier.h"
#include "kovra/posting/archive/archive_folder.h"
#include "kovra/procs/accounts/account_side.h"
#include "kovra/procs/accounts/balances.h"
#include "kovra/procs/documents/document_kinds.h"
#include "kovra/procs/in_use.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/procs/stock/units.h"
#include "kovra/schema/account_tables.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/settings_tables.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/paths.h"
#include "platform/core/xprocs.h"

namespace kovra {

// Step() picks the label with its step number less one, and each text carries its own "n of 7", so
// a step that is added or moved needs the array, the texts and the numbers passed in DeleteOld()
// changed together.
const std::array<const char*, 7> kArchiveSteps{
    "Archiving Transactions... (1 of 7)", "Archiving Shades... (2 of 7)",    "Archiving Stock Items... (3 of 7)",
    "Archiving Suppliers... (4 of 7)",    "Archiving Customers... (5 of 7)", "Archiving Clients... (6 of 7)",
    "Archiving Allocations... (7 of 7)",
};

namespace {

// Rows of another table that go with a row, found by the leading fields of `index`.
struct Dependent {
    const TableIndex& index;
    // Makes the key from the parent row, not from the dependent one. Move() calls it anew for
    // copying, checking and deleting, so the parent must still be there at each of them.
    std::function<Key(const Records&)> key;
    std::function<bool(const Records&)> only = {};  // all of the range when empty
};

using Eligible = std::function<bool(const Records&)>;

// Holds what the phases of one run share. They are called in the order CopyEverything(),
// MarkArchive(), DeleteOld(), and the company, archive and watcher are kept by reference, so they
// must outlive the run.
class ArchiveRun {
public:
    ArchiveRun(Company& company, Database& archive, ArchiveWatcher& watcher)
        : company_(company), archive_(archive), watcher_(watcher), copier_(company, archive) {}

    bool CopyEverything();
    void MarkArchive();
    bool DeleteOld(const ArchiveChoices& choices);

private:
    // Walks the keys, and moves each row that is still eligible, inside its transaction, into the archive.
    bool Step(int number, const TableSchema& table, const std::vector<Key>& keys, const Eligible& eligible,
              const std::vector<Dependent>& dependents = {});
    void Move(const TableSchema& table, const Key& key, const Eligible& eligible,
              const std::vector<Dependent>& dependents);

    Company& company_;
    Database& archive_;
    ArchiveWatcher& watcher_;
    ArchiveCopier copier_;
};

// Gives false when the user stops it, between two tables or within one. Nothing has been deleted
// from the company by then.
bool ArchiveRun::CopyEverything() {
    const QStringList tables = copier_.LiveTables();
    watcher_.Overall("Overall  (Archive Operation)", static_cast<int>(tables.size()));
    for (const QString& table : tables) {
        if (watcher_.Cancelled())
            return false;
        watcher_.StepOverall();
        watcher_.Current("Current Table : " + table, 0);
        bool whole = false;
        try {
            // The first row of a table, done == 0, sets the length of the bar. A result of false
            // asks the copier to stop; the watcher is asked only when done + 1 is a multiple of
            // 100, so at done == 98 the copy goes on unasked and at done == 99 Cancelled()
            // decides.
            whole = copier_.CopyTable(table, [this](int done, int total) {
                if (done == 0)
                    watcher_.Current({}, total);
                watcher_.StepCurrent();
                return (done + 1) % 100 != 0 || !watcher_.Cancelled();
            });
        } catch (const std::exception& error) {
            // Adds the name of the table, which the error itself may lack. The text of the first
            // error is kept, but its type is not: callers see a UserError.
            throw UserError("An error occurred processing " + table + ".\n" + QString::fromUtf8(error.what()));
        }
        if (!whole)
            return false;
    }
    return true;
}

// The archive's System rows also name the company's folder, where its own settings leave that empty, so that the
// archive still says whose it is when its record is lost.
void ArchiveRun::MarkArchive() {
    // Comes after the copy, which overwrites rows the archive already has and would undo these
    // marks. Both changes are committed together.
    Transaction transaction(archive_);
    // Only the first System row gets the type; the loop below goes through all of them for the
    // path.
    if (Records first = archive_.All(System))
        first.Update({{System.DatabaseType, "ARCH"}});
    // canonicalFilePath() gives an empty string for a path that does not exist, in which case the
    // normalised folder name is written instead.
    const QString folder = QFileInfo(company_.Folder()).canonicalFilePath();
    for (Records& row : archive_.All(System)) {
        if (row.Get(System.LiveDataPath).isEmpty())
            row.Update({{System.LiveDataPath, folder.isEmpty() ? NormalizePath(company_.Folder()) : folder}});
    }
    transaction.Commit();
}

// Moves one row with its dependents, or does nothing. The keys were gathered before the step
// began, so the row may have gone or changed since; it is found and tested again here, and an
// early return leaves the transaction with nothing written.
void ArchiveRun::Move(const TableSchema& table, const Key& key, const Eligible& eligible,
                      const std::vector<Dependent>& dependents) {
    Transaction transaction(company_);
    Records parent = company_.Find(table, key);
    if (!parent || !eligible(parent))
        return;

    // Every row is read again here, inside the transaction, so that what is deleted is what was copied.
    const auto forEach = [&](const std::function<void(const QString&, Records&)>& visit) {
        // Dependents come before the parent, for the copy as for the check.
        for (const Dependent& dependent : dependents) {
            const QString name = dependent.index.Table().TableName();
            for (Records& row : company_.Range(dependent.index, dependent.key(parent))) {
                if (!dependent.only || dependent.only(row))
                    visit(name, row);
            }
        }
        visit(table.TableName(), parent);
    };
    {
        // The archive's transaction is committed before anything is deleted from the company. When
        // a later step fails, the row is then in both places rather than in neither, and a later
        // run stores it over the copy that is there.
        Transaction copy(archive_);
        forEach([&](const QString& name, Records& row) { copier_.Store(name, row); });
        copy.Commit();
    }
    // No result is looked at, so only an exception from Verify() keeps the rows from being
    // deleted.
    forEach([&](const QString& name, Records& row) { copier_.Verify(name, row); });

    for (const Dependent& dependent : dependents) {
        Records rows = company_.Range(dependent.index, dependent.key(parent));
        // Steps on by hand, because a deletion already moves to another row. With contacts D, C, D
        // and a filter on D: the first goes and the cursor stands on C, which is kept; Next()
        // reaches the second D, which goes; the cursor falls back on C, Next() fails and the loop
        // ends. When every row goes, the range is empty and the while ends it.
        while (rows) {
            if (!dependent.only || dependent.only(rows))
                rows.Delete();  // stands on the next row, else on the last, which was kept
            else if (!rows.Next())
                break;
        }
    }
    // The parent goes last, since the keys of the ranges above are read from it.
    parent.Delete();
    transaction.Commit();
}

// Gives false once the user has stopped the run. Rows moved before that stay moved, as each was
// committed by Move(). `number` counts from 1.
bool ArchiveRun::Step(int number, const TableSchema& table, const std::vector<Key>& keys, const Eligible& eligible,
                      const std::vector<Dependent>& dependents) {
    watcher_.Overall(kArchiveSteps[number - 1], static_cast<int>(keys.size()));
    for (const Key& key : keys) {
        if (watcher_.Cancelled())
            return false;
        watcher_.StepOverall();
        Move(table, key, eligible, dependents);
    }
    // Asked once more after the last row, or when there were no keys, so that a stop is noticed
    // before the next step starts gathering its keys.
    return !watcher_.Cancelled();
}

// Collects the keys before anything is moved, so that the deletions do not disturb the walk
// through the same table. `wanted` only shortens the list and the progress bar; Move() makes the
// test that counts.
std::vector<Key> KeysOf(Records rows, const std::function<Key(const Records&)>& key, const Eligible& wanted = {}) {
    std::vector<Key> keys;
    for (const Records& row : rows) {
        if (!wanted || wanted(row))
            keys.push_back(key(row));
    }
    return keys;
}

Key DocumentKey(const Records& row) {
    return TranKeyOf(row);
}

// The kinds that go by their date alone. Deleted kinds flagged archivedDeleted are in the list
// whichever choices are made. Invoices are not, because they must also be paid;
// IsArchivedDocument() adds that test.
QStringList ArchivedKinds(const ArchiveChoices& choices) {
    using namespace TranKind;
    QStringList kinds;
    for (const DocumentKind* kind : DocumentKinds()) {
        if (kind->archivedDeleted)
            kinds << kind->deleted.letters;
    }
    if (choices.purchaseOrders)
        kinds << FinalPurchaseOrder;
    if (choices.credits)
        kinds << FinalCustomerCredit << FinalSupplierCredit;
    if (choices.payments)
        kinds << FinalReceipt << FinalSupplierPayment;
    if (choices.adjustments)
        kinds << FinalCustomerAdjustment << FinalSupplierAdjustment;
    return kinds;
}

// Open estimates keep a customer or client too, as the wizard's pages say.
bool HasEstimates(Company& company, const TableIndex& byAccount, int id) {
    // The range holds documents of every kind under this id, so the kind is tested row by row.
    for (const Records& document : company.Range(byAccount, {id})) {
        if (document.Get(Tran.TranType) == TranKind::Estimate)
            return true;
    }
    return false;
}

bool IsArchivedDocument(const ArchiveChoices& choices, const QStringList& kinds, const Records& document) {
    const QString kind = document.Get(Tran.TranType);
    return kinds.contains(kind) || (choices.invoices && kind == TranKind::Invoice && document.Get(Tran.FullyPaid));
}

// The order of the steps matters. Step 2 can take the last shades of a marked item, which step 3
// requires, and step 1 takes the documents whose absence makes an allocation an orphan in step 7.
// A step that is not chosen is skipped, except the seventh, which runs each time it is reached.
bool ArchiveRun::DeleteOld(const ArchiveChoices& choices) {
    const bool anyDocuments =
        choices.invoices || choices.purchaseOrders || choices.payments || choices.credits || choices.adjustments;
    // Needs both a date and at least one kind of document. With all five choices off, deleted
    // documents stay too.
    if (anyDocuments && choices.finalisedBefore) {
        const QStringList kinds = ArchivedKinds(choices);
        const Date before = *choices.finalisedBefore;
        const auto archived = [&](const Records& document) {
            const Date finalised = document.Get(Tran.FinalisedDate);
            // The limit itself is included: with 30 June as the limit, a document finalised that
            // day goes and one of 1 July stays. A document without a date stays, whatever Get()
            // gives for the null.
            return !document.IsNull(Tran.FinalisedDate) && finalised <= before &&
                   IsArchivedDocument(choices, kinds, document);
        };
        // The index on the finalised date spares reading the newer documents. The full test is
        // used as the filter here, and once more in Move().
        const auto keys = KeysOf(company_.Range(Tran.iFinDate, {Date(1, 1, 1)}, {before}), DocumentKey, archived);
        const auto documentKey = [](const Records& header) { return Key(TranKeyOf(header)); };
        // Lines and images go with their document. Allocations do not, since each joins two
        // documents; step 7 looks after them.
        if (!Step(1, Tran, keys, archived, {{TranDetail, documentKey}, {TranImages, documentKey}}))
            return false;
    }

    // Used for the list of shades and also, on the parent row, to find the shade's StockLedger
    // rows.
    const auto shadeKey = [](const Records& row) { return Key{row.Get(Shades.StockId), row.Get(Shades.Shade)}; };
    if (choices.shades) {
        const QStringList protectedShades{company_.Setting(System.NoArchShade1), company_.Setting(System.NoArchShade2),
                                          company_.Setting(System.NoArchShade3)};
        // Runs inside each shade's own transaction, so it sees the shades that went before it.
        const auto archived = [&](const Records& shade) {
            const int stockId = shade.Get(Shades.StockId);
            const QString code = shade.Get(Shades.Shade);
            const bool marked = StockToBeArchived(company_, stockId);
            // A protected code keeps a shade only while its item is not marked for archiving. The
            // codes are compared exactly, case included.
            if (!marked && std::ranges::any_of(protectedShades, [&](const QString& kept) { return kept == code; }))
                return false;
            // The tests of unit, quantity and count apply only while the item exists. A shade
            // whose item has gone is judged by its use alone.
            if (StockExists(company_, stockId)) {
                const QString unit = GetDefaultUnit(company_, stockId);
                double limit = 0;
                if (unit == QtyUnit::Pieces)
                    limit = choices.piecesUnder;
                else if (unit == QtyUnit::Metres)
                    limit = choices.metresUnder;
                else
                    return false;
                // The limit is included: with metresUnder at 0.5, a shade holding 0.50 may go and
                // one holding 0.51 stays. Rounding keeps tiny remainders of arithmetic, such as
                // 0.001 on hold, from holding a shade back.
                if (Round2(shade.Get(Shades.InStock)) > limit || Round2(shade.Get(Shades.OnHold)) != 0 ||
                    Round2(shade.Get(Shades.OnOrder)) != 0)
                    return false;
                // Leaves an unmarked item its last shade. Of three empty shades the first two go,
                // at counts of 3 and 2, and the third stays at 1. When the item is marked, the
                // third goes as well.
                const int count = ShadeCount(company_, stockId);
                if (!(count > 1 || (count == 1 && marked)))
                    return false;
            }
            return ShadeNotInLiveUse(company_, {stockId, code});
        };
        // The keys are not filtered beforehand, because the count changes with each shade that
        // goes. The progress total is therefore that of all shades.
        if (!Step(2, Shades, KeysOf(company_.All(Shades), shadeKey), archived, {{StockLedger, shadeKey}}))
            return false;
    }

    // A cheap filter on the flag alone, for the key lists of steps 3 to 6. The returned function
    // refers to the column and does not copy it.
    const auto marked = [](const Column<bool>& archive) {
        return [&archive](const Records& row) { return row.Get(archive); };
    };
    if (choices.stock) {
        const auto id = [](const Records& row) { return Key{row.Get(Stock.StockId)}; };
        const auto archived = [&](const Records& item) {
            // A marked item stays while it has a shade left, for instance when the shades were not
            // chosen or one of them is still in use.
            return item.Get(Stock.Archive) && ShadeCount(company_, item.Get(Stock.StockId)) == 0;
        };
        if (!Step(3, Stock, KeysOf(company_.All(Stock), id, marked(Stock.Archive)), archived, {{StockSales, id}}))
            return false;
    }

    if (choices.suppliers) {
        const auto id = [](const Records& row) { return Key{row.Get(Creditors.CreditorId)}; };
        const auto archived = [&](const Records& supplier) {
            const int creditorId = supplier.Get(Creditors.CreditorId);
            // The tests run from left to right and stop at the first that fails, so the balance is
            // worked out only for marked suppliers that are not in use. Rounded, 0.004 outstanding
            // counts as nothing, while 0.01 keeps the supplier.
            return supplier.Get(Creditors.Archive) && AccountNotInLiveUse(company_, kSuppliers, creditorId) &&
                   Round2(Outstanding(company_, kSuppliers, creditorId)) == 0;
        };
        if (!Step(4, Creditors, KeysOf(company_.All(Creditors), id, marked(Creditors.Archive)), archived,
                  {{CreditorBal, id}, {CreditorFin, id}, {CreditorLedger.iCreditor, id}}))
            return false;
    }

    if (choices.customers) {
        const auto id = [](const Records& row) { return Key{row.Get(Debtors.DebtorId)}; };
        const auto archived = [&](const Records& customer) {
            const int debtorId = customer.Get(Debtors.DebtorId);
            // As for a supplier, with open estimates as one more reason to stay.
            return customer.Get(Debtors.Archive) && AccountNotInLiveUse(company_, kCustomers, debtorId) &&
                   !HasEstimates(company_, Tran.iDebCred, debtorId) &&
                   Round2(Outstanding(company_, kCustomers, debtorId)) == 0;
        };
        // A client's contacts share the table, under the client's id.
        const auto ofCustomer = [](const Records& contact) { return contact.Get(DebtorContact.ContactType) == "D"; };
        // The filter on contacts matters where ids coincide: when customer 12 goes, the contacts
        // of client 12 lie in the same range and must be kept.
        if (!Step(5, Debtors, KeysOf(company_.All(Debtors), id, marked(Debtors.Archive)), archived,
                  {{DebtorBal, id},
                   {DebtorFin, id},
                   {DebtorLedger.iDebtor, id},
                   {DebtorContact, id, ofCustomer},
                   {DebtorDisc, id},
                   {DebtorSales, id}}))
            return false;
    }

    if (choices.clients) {
        const auto id = [](const Records& row) { return Key{row.Get(Clients.ClientId)}; };
        const auto archived = [&](const Records& client) {
            const int clientId = client.Get(Clients.ClientId);
            return client.Get(Clients.Archive) && ClientNotInLiveUse(company_, clientId) &&
                   !HasEstimates(company_, Tran.iClientId, clientId);
        };
        if (!Step(6, Clients, KeysOf(company_.All(Clients), id, marked(Clients.Archive)), archived))
            return false;
    }

    // All four fields are needed, as one document can be allocated to several others.
    const auto allocationKey = [](const Records& row) {
        return Key{row.Get(Allocation.TranNo), row.Get(Allocation.TranType), row.Get(Allocation.ATranNo),
                   row.Get(Allocation.ATranType)};
    };
    const auto orphaned = [this](const Records& allocation) {
        // Both documents must have gone. When invoice 15 was archived but the receipt allocated to
        // it was kept, the allocation stays, and a later run takes it once the receipt has gone
        // too.
        return !company_.Exists(Tran, {allocation.Get(Allocation.TranNo), allocation.Get(Allocation.TranType)}) &&
               !company_.Exists(Tran, {allocation.Get(Allocation.ATranNo), allocation.Get(Allocation.ATranType)});
    };
    return Step(7, Allocation, KeysOf(company_.All(Allocation), allocationKey), orphaned);
}

}  // namespace

std::unique_ptr<Database> OpenArchive(Company& company) {
    // The checks run from the cheapest on, and each throws before the database is opened. The
    // company's own table password is used for the archive too.
    const QString folder = NormalizePath(company.Setting(System.ArchiveDataPath));
    if (folder.isEmpty())
        throw UserError("The archive data path has not been set in the system options.");
    if (!QFileInfo(folder).isDir())
        throw UserError("The archive folder " + folder + " could not be found.");
    CheckArchiveFolder(company, folder);
    return std::make_unique<Database>(Connection{folder, company.TablePassword()});
}

ArchiveEnd RunArchive(Company& company, Database& archive, const ArchiveChoices& choices, ArchiveWatcher& watcher) {
    // Must be a named variable: a temporary would let the folder go at the end of this line.
    // Declared before the run, it is also released after it.
    const ArchiveHold hold = ClaimArchiveFolder(company, archive.Folder());
    ArchiveRun run(company, archive, watcher);
    if (!run.CopyEverything())
        return ArchiveEnd::Cancelled;
    run.MarkArchive();
    // Reached only after a whole copy. A cancelled copy leaves the archive unmarked by this run
    // and the company's rows undeleted.
    return run.DeleteOld(choices) ? ArchiveEnd::Completed : ArchiveEnd::Cancelled;
}

}  // namespace kovra
