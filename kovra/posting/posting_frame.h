#pragma once

// What every posting shares. A posting joins its caller's transaction or starts its own, and looks its document up
// inside it, so that no two workstations post it both. It gives true when it has posted, and false, having written
// nothing and told the user why, when it has not. After an error it is rolled back, says so, and throws the error on.

#include <functional>
#include <optional>

#include "kovra/procs/company.h"

namespace kovra {

// Runs `steps` as a posting; they write nothing before they give false. `reversed` is the message after an error; a
// posting that runs inside another posting leaves the message to that one.
bool RunPosting(Company& company, const QString& reversed, const std::function<bool()>& steps);

// The same for a stored document, which people call `name` when it is missing and `shortName` after an error.
struct DocumentNames {
    QString name;
    QString shortName;
};
bool PostDocument(Company& company, const TranKey& document, const DocumentNames& names,
                  const std::function<bool(Records& header)>& steps);

QString FinalisationReversed(const QString& shortName);
bool RefuseMissing(Company& company, const QString& name);  // tells the user, and gives false

// The optional check of the stock before finalising: false when it is out of balance and the user may not or will not
// go on. A posting asks this itself; but nothing can be asked inside a transaction, so whoever opens one around a
// posting asks first.
bool StockFitToFinalise(Company& company, const TranKey& document);
bool StockFitToFinalise(Company& company, const ShadeKey& shade);

// The optional check afterwards, which throws Abort.
void VerifyStockAfter(Company& company, const TranKey& document);
void VerifyStockAfter(Company& company, const ShadeKey& shade);

// What a finalisation has made of a live document.
struct Finalised {
    TranKey made;  // live still, where only one side of it has been posted
    // The live document that holds what is still to come, which the user goes on with: the back order.
    std::optional<TranKey> next;
};

// What a posting that keeps the document's number and tells only whether it has posted has made of `live`: the
// document itself where it is still live, else the final one of its kind, else the kind that it becomes. Nothing where
// it has not posted.
std::optional<Finalised> UnderItsNumber(Company& company, const TranKey& live, bool posted);

// Tran.FinalisedDate, and the logged-on user as Tran.FinalisedStaffId.
Changes FinalisedBy(Company& company, Date date);

}  // namespace kovra
