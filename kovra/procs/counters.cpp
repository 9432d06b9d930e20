/*
 * Finds new numbers in two ways. Counters in the settings are stepped and stored in a transaction,
 * while numbers within an owner, such as the lines of a document, come from the last row of its
 * range. AddCode instead looks for an existing code before it inserts one.
 */
#include "kovra/procs/counters.h"

#include <algorithm>

#include "kovra/schema/tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

int AfterLast(Company& company, const TableColumn<int>& number, const Key& owner) {
    return company.Last(number.Table(), owner).Get(number) + 1;
}

}  // namespace

// Reading and storing share one transaction, so the step is kept whole. The counter holds the last
// number drawn: at 41 it is stored as 42, and 42 is returned.
int GetNextTranNo(Company& company, const TableColumn<int>& counter) {
    Transaction transaction(company);
    const int number = company.Setting(counter) + 1;
    company.ChangeSettings(SysNexts, {{counter, number}});
    transaction.Commit();
    return number;
}

// This counter holds the number to give out next, hence the 1 taken off: at 41 it is stored as 42,
// but 41 is returned.
int GetNextSLRef(Company& company) {
    return GetNextTranNo(company, SysNexts.NextSLRef) - 1;
}

int GetNextCogNo(Company& company) {
    return GetNextTranNo(company, SysNexts.NextCogNo);
}

int GetNextCogLink(Company& company) {
    return GetNextTranNo(company, SysNexts.NextCogLink);
}

int GetNextTranDetailLineNo(Company& company, const TranKey& document) {
    return AfterLast(company, TranDetail.LineNo, document);
}

int GetNextColSelDetailLineNo(Company& company, const TranKey& selection, int locationId) {
    return AfterLast(company, CSelLocDetail.LineNo, {selection.no, selection.type, locationId});
}

int GetNextStockMessagelineNo(Company& company, int stockId) {
    return AfterLast(company, StockMessage.LineNo, {stockId});
}

int GetNextProjectDetailLineNo(Company& company, const QString& projectId, int partNo, int sectionNo) {
    return AfterLast(company, pmsProjectDetails.LineNo, {projectId, partNo, sectionNo});
}

int NextImageNo(Company& company, const TranKey& document) {
    return AfterLast(company, TranImages.ImageNo, document);
}

// The number is kept in Amount, which is not what the range is ordered by, so all codes of the
// kind are read. Without any, the first number is 1.
int GetNextRoomLocNo(Company& company) {
    double last = 0;
    for (const Records& code : company.Range(Codes.iCodeType, {CodeKind::RoomLocation}))
        last = std::max(last, code.Get(Codes.Amount));
    return fltToInt(last) + 1;
}

int AddCode(Company& company, const QString& kind, const QString& description) {
    // Cut to the column's size before comparing, or a longer description would never match its
    // stored form and would be added again each time.
    const QString stored = description.left(Codes.Description.Size());
    // A match returns without a commit, since nothing has been written by then.
    Transaction transaction(company);
    for (const Records& code : company.Range(Codes.iTypeDesc, {kind, stored})) {
        if (code.Get(Codes.Description) == stored)  // the index ignores case
            return code.Get(Codes.CodeId);
    }
    const int id = company.Insert(Codes, {{Codes.CodeType, kind}, {Codes.Description, stored}}).Get(Codes.CodeId);
    transaction.Commit();
    return id;
}

}  // namespace kovra
