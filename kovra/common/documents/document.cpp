/*
 * Keeps a window's header, lines, stock item and shade in step through a chain of tables: tTran
 * leads tDetail, which leads tStock and tShades. The constructor adds the calculated fields,
 * limits tTran to the policy's kinds, opens the tables and turns the header's events into Changed.
 * Edits made through ChangeHeader or ChangeLine stay open until they are saved, the line before
 * the header. When an edit meets a row that is out of date, CatchUpAfter reads the document again
 * and compares Key to see whether it is still the same one.
 */
#include "kovra/common/documents/document.h"

#include "engine/base/errors.h"
#include "kovra/common/kovra_window.h"
#include "kovra/common/lookups/list_fields.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/stock/units.h"
#include "platform/forms/editors/lookup_list.h"

namespace kovra {
namespace {

// Runs before the policy becomes a const member, the last moment at which the noun can be filled
// in. A noun that the policy brings, such as "credit" from CreditBasics, is kept.
DocumentPolicy WithKindNoun(DocumentPolicy policy) {
    if (policy.noun.isEmpty())
        policy.noun = policy.Facts().noun;
    return policy;
}

}  // namespace

const DocumentKind& DocumentPolicy::Facts() const {
    const DocumentKind* facts = FindKind(kind);
    if (!facts)
        throw std::logic_error("A document window of no known kind");
    return *facts;
}

// A kind of no side is treated as a customer's here, so callers always get a side. To learn
// whether there is one at all, test Facts().side as HasAccount does.
const AccountSide& DocumentPolicy::Side() const {
    const AccountSide* side = Facts().side;
    return side ? *side : kCustomers;
}

// Fills in what credits have in common and leaves the other policy fields at their defaults.
// Discount has to be added between the two groups, as the order of the vector puts it after Size
// and before Price.
DocumentPolicy CreditBasics(const DocumentKey& window, const QString& caption, const QString& kind, bool discounts) {
    using enum LineColumn;
    std::vector<LineColumn> columns{Product, Shade, WhLocation, DefUnit, Description, Size};
    if (discounts)
        columns.push_back(Discount);
    columns.insert(columns.end(), {Price, PriceInc, Unit, Qty, Tax, Nett, NettInc});
    return {
        .window = window.name,
        .caption = caption,
        .kind = kind,
        .noun = "credit",
        .messageCaption = "Credit Message",
        .columns = columns,
        .totalCaption = "Credit Total",
    };
}

Document::Document(Office& office, DocumentPolicy policy)
    : office(office), company(office.Books()), policy(WithKindNoun(std::move(policy))) {
    AddHeaderFields();
    AddLineFields();
    AddStockListFields(company, tStock);

    tTran.Open();
    // The parameter hides the member and has been moved from, so `this->` is needed from here on.
    if (this->policy.alsoShown.isEmpty()) {
        tTran.SetRange({this->policy.kind});
    } else {
        // A range covers a single kind; several need a filter that takes in the policy's own kind
        // as well.
        std::vector<Value> kinds{this->policy.kind};
        for (const QString& other : this->policy.alsoShown)
            kinds.emplace_back(other);
        FilterRows(tTran, {Condition::In("TranType", kinds)});
    }
    tDetail.SetMaster(&tTran, {Tran.TranNo, Tran.TranType});
    tStock.SetMaster(&tDetail, TranDetail.StockId);
    tShades.SetMaster(&tDetail, {TranDetail.StockId, TranDetail.Shade});
    for (CompanyTable* table : {&tDetail, &tStock, &tShades})
        table->Open();

    // These handlers and the calculated fields hold `this`, so a Document must stay where it was
    // built.
    for (Event<>* event : {&tTran.AfterScroll, &tTran.AfterPost, &tTran.AfterCancel, &tTran.AfterRefresh})
        *event += [this] { Changed(); };

    // A receipt or a print changes the header behind the user's back, which is no reason to refuse an edit. A line that
    // has changed may be another one altogether, so that edit fails, and the next sees the lines as they are.
    tTran.OnEditError += [this](const std::exception& error, ErrorAction& action) {
        // Retries only when the same document is still current; otherwise the edit would fall on
        // another one.
        if (CatchUpAfter(error))
            action = ErrorAction::Retry;
    };
    for (auto* event : {&tDetail.OnEditError, &tDetail.OnDeleteError})
        *event += [this](const std::exception& error, ErrorAction&) { CatchUpAfter(error); };
}

bool Document::CatchUpAfter(const std::exception& error) {
    const auto* engineError = dynamic_cast<const dovudu::EDOVUDUEngineError*>(&error);
    if (!engineError || engineError->ErrorCode() != dovudu::DOVUDU_KEYORRECDELETED)
        return false;
    // The key is taken before Refresh, which may make another document current. The check comes
    // before it too, so a document that has gone throws instead of being quietly replaced.
    const TranKey key = Key();
    CheckDocumentExists(company, key);
    Refresh();
    return Key() == key;
}

void Document::AddHeaderFields() {
    // Compares addresses, so Side must go on returning a reference to kCustomers itself and not to
    // a copy.
    const bool customers = &policy.Side() == &kCustomers;
    AddTranFields(company, tTran, customers ? Debtors.Company : Creditors.Company);
    tTran.AddCalculated(Derived::AcctTypeDesc, [this, customers] {
        return customers ? LookupList(AccountTypes()).TextOf(company.Lookup(Debtors.AccountType, {AccountId()})) : "";
    });
    for (const auto* link : {&Tran.ParentTran, &Tran.ChildTran})
        tTran[*link]->SetDisplayFormat("#");
}

void Document::AddLineFields() {
    tDetail.AddCalculated(Derived::Product, [this] { return ProductText(); });
    tDetail.AddCalculated(Derived::Size, [this] { return ProductSizeFromStock(company, StockId()); });
    AddLookupField(company, tDetail, Derived::DefUnit, TranDetail.StockId, Stock.Unit);
    AddLookupField(company, tDetail, Derived::WHLocation, TranDetail.WHLocationId, Codes.Description);
    AddLookupField(company, tDetail, Derived::WHLocationTo, TranDetail.WHLocationIdTo, Codes.Description);
    AddLookupField(company, tDetail, Derived::Location, TranDetail.LocCodeId, Codes.Description);
}

// On a text line ManCodeId tells what sort of line it is, unless policy.textProduct supplies the
// wording. For item 1204 with manufacturer code ABC the other lines give "1204  (ABC)", or plain
// "1204" without a code; by supplier part number they give that number, or "1204  (Id)" where
// there is none.
QString Document::ProductText() const {
    const int manCodeId = tDetail.Get(TranDetail.ManCodeId);
    if (OnTextLine() && policy.textProduct)
        return policy.textProduct(manCodeId);
    if (OnTextLine())
        return manCodeId == kSubItemLine ? "Sub Item" : manCodeId == kTotalLine ? "Total Item" : "Text Item";
    if (StockId() == 0 && !policy.zeroStockShown)
        return {};

    const QString id = QString::number(StockId());
    if (policy.productDisplay == kShowStockIdAndManufacturer) {
        const QString code = company.Lookup(Codes.strCode, {manCodeId});
        return code.isEmpty() ? id : id + "  (" + code + ')';
    }
    if (policy.productDisplay != kShowSupplierPartNo)
        return id;
    const QString partNo = company.Lookup(Stock.SuppPartNo, {StockId()});
    return partNo.isEmpty() ? id + "  (Id)" : partNo;
}

// Needs a noun that is not empty and starts in lower case, as the vowels are matched by case.
QString Document::ANoun() const {
    return (QString("aeiou").contains(policy.noun.front()) ? "An " : "A ") + policy.noun;
}

// The row's own type counts only where several kinds are shown and there is a row to read.
TranKey Document::Key() const {
    if (policy.alsoShown.isEmpty() || tTran.IsEmpty())
        return {tTran.Get(Tran.TranNo), policy.kind};
    return {tTran.Get(Tran.TranNo), tTran.Get(Tran.TranType)};
}

bool Document::GoTo(const TranKey& key) {
    // Read afresh first, so that a document stored a moment ago by a rule or another window can be
    // found. A kind that is not shown is refused without a move.
    tTran.Refresh();
    return (key.type == policy.kind || policy.alsoShown.contains(key.type)) && tTran.FindKey(key.type, key.no);
}

void Document::GoToLine(int lineNo) {
    tDetail.Locate(TranDetail.LineNo, {lineNo});
}

void Document::Refresh() {
    for (CompanyTable* table : {&tTran, &tDetail, &tStock, &tShades})
        table->Refresh();
}

void Document::FollowStoredTotals() {
    if (!IsStored() || tTran.Editing() || tDetail.Editing())
        return;
    // Looks at the stored header apart from tTran, so the window is read again only when a total
    // differs.
    const Records stored = company.Find(Tran, Key());
    if (!stored || (stored.Get(Tran.TranTotal) == tTran.Get(Tran.TranTotal) &&
                    stored.Get(Tran.TaxTotal) == tTran.Get(Tran.TaxTotal)))
        return;
    // Refreshing the header can put its lines back on another row, so the line is noted first and
    // found again.
    const int lineNo = tDetail.Get(TranDetail.LineNo);
    tTran.Refresh();
    if (tDetail.Get(TranDetail.LineNo) != lineNo)
        GoToLine(lineNo);
}

void Document::ChangeHeader(const Changes& changes) {
    tTran.Edit();
    Apply(changes, tTran);
}

void Document::ChangeLine(const Changes& changes) {
    tDetail.Edit();
    Apply(changes, tDetail);
}

void Document::SaveHeader() {
    if (tTran.Inserting())
        tTran.Post();
    else if (tTran.Editing())
        tTran.CheckBrowseMode();
}

// The line goes first because saving it locks the header, which must not be in edit by then.
// Totals are corrected before Refresh, so that the window shows the corrected ones.
void Document::Save() {
    tDetail.CheckBrowseMode();
    SaveHeader();
    CheckDocumentExists(company, Key());
    // Not read afresh otherwise: a window that shows only some of a kind would put another in the place of one that has
    // left it meanwhile.
    if (live) {
        CorrectTotals(company, Key());
        Refresh();
    }
}

// The options are read at each call, so a changed warning setting counts from the next Entry.
DocumentEntry Document::Entry() {
    return {.company = company,
            .header = tTran,
            .line = tDetail,
            .kind = policy.kind,
            .options = {.creditLimitWarn = Options::CreditLimit.Get(),
                        .stockWarn = Options::StockWarn.Get(),
                        .priceWarn = Options::PriceWarn.Get()}};
}

// Rules run in the order given, and one that throws keeps the later ones from running.
void Document::Run(const Rules& rules) {
    for (const Rule& rule : rules)
        rule(*this);
}

}  // namespace kovra
