/*
 * Prints, previews, saves as PDF and e-mails one transaction document by building a DocumentReport
 * from its stored rows. The PrintKind supplies what differs between documents: copies, stamp, PDF
 * prefix and mail texts. Paper and preview go through ForPaper, which checks that the document
 * exists and adds the reprint mark; PDF and e-mail build the report directly, without that step.
 * The button and finalising routes print first and stamp afterwards, since a stamp already set is
 * what makes the next copy a reprint.
 */
#include "kovra/common/printing/prints.h"

#include <cassert>

#include "kovra/common/mail/emailer.h"
#include "kovra/common/mail/mail_settings.h"
#include "kovra/common/options.h"
#include "kovra/common/printing/document_report.h"
#include "kovra/common/printing/printer_choice.h"
#include "kovra/procs/documents/document_kinds.h"
#include "kovra/procs/documents/tran_kinds.h"
#include "platform/core/paths.h"
#include "platform/report/preview/preview_window.h"

namespace kovra {
namespace {

void RequireDocument(Company& company, const TranKey& document) {
    if (!company.Exists(Tran, document))
        throw UserError(QString("%1 %2 does not exist.").arg(ExpandedType(document.type)).arg(document.no));
}

// A live credit is stamped like an order, so that its first print after finalising is no reprint.
const TableColumn<bool>* StampOf(const PrintKind& kind, const TranKey& document) {
    return kind.stamp && document.type == TranKind::CustomerCredit ? &Tran.OrderPrinted : kind.stamp;
}

std::unique_ptr<DocumentReport> ForPaper(Company& company, const PrintKind& kind, const TranKey& document) {
    RequireDocument(company, document);
    auto print = std::make_unique<DocumentReport>(company, kind, document);
    // The mark needs both the company's setting and a stamp left by an earlier print. A kind with
    // markReprints must have a stamp too, because StampOf's result is dereferenced here.
    if (kind.markReprints && company.Setting(*kind.markReprints) && company.Lookup(*StampOf(kind, document), document))
        print->AddRePrintX();
    return print;
}

void ShowPreview(const report::Report& report, bool allowPrint) {
    report::PreviewWindow(report, PreviewOptionsFor(report.Name(), allowPrint)).ShowModal();
}

// The order matters: ForPaper reads the stamp while the report is built, so stamping first would
// mark the very first copy as a reprint. An exception from PrintDocument leaves the document
// unstamped.
void PrintAndStamp(Company& company, const PrintKind& kind, const TranKey& document, int copies) {
    PrintDocument(company, kind, document, copies);
    if (const auto* stamp = StampOf(kind, document))
        UpdateTranPrinted(company, document, *stamp);
}

// A template because customers and suppliers are tables of different types; either one needs the
// columns Company, First and Surname.
template <typename Accounts>
EmailVariables NamesOf(Company& company, const Accounts& accounts, int accountId) {
    const Records account = company.Find(accounts, {accountId});
    return {.accountId = accountId,
            .company = account.Get(accounts.Company),
            .first = account.Get(accounts.First),
            .surname = account.Get(accounts.Surname)};
}

EmailVariables VariablesOf(Company& company, const PrintKind& kind, const TranKey& document) {
    const int accountId = company.Lookup(Tran.DebCredId, document);
    const DocumentKind* documentKind = FindKind(document.type);
    // A type that FindKind does not know counts as a customer's, so its account is looked up in
    // Debtors.
    const bool toSupplier = documentKind && documentKind->side == &kSuppliers;
    EmailVariables variables =
        toSupplier ? NamesOf(company, Creditors, accountId) : NamesOf(company, Debtors, accountId);
    variables.tranNo = document.no;
    variables.tranType = kind.mail.kindText;
    if (!toSupplier)
        variables.branch = TransactionBranchDetails(company, document);
    return variables;
}

}  // namespace

void PrintDocument(Company& company, const PrintKind& kind, const TranKey& document, int copies) {
    const auto print = ForPaper(company, kind, document);
    // A kind without a copies setting prints one.
    if (copies == kCompanyCopies)
        copies = kind.copies ? company.Setting(*kind.copies) : 1;

    // With 2 copies and no dialog wanted, 2 are printed unasked. With the dialog wanted, or a kind
    // that always asks, it opens at 1 whatever the setting. With 0 copies nothing is printed
    // unless the kind asks even then.
    if (kind.previewsInstead && UsePreview())
        ShowPreview(print->Report(), false);
    else if (copies > 0 && !kind.alwaysAsks && !ShowPrintDialog(company))
        PrintReport(print->Report(), copies, false);
    else if (copies > 0 || kind.asksAtZeroCopies)
        PrintReport(print->Report(), 1, true);
}

void PrintFromButton(Company& company, const PrintKind& kind, const TranKey& document) {
    PrintAndStamp(company, kind, document, kind.copies ? GetCopies(company, *kind.copies) : 1);
}

void PrintOnFinalise(Company& company, const PrintKind& kind, const TranKey& document,
                     const TableColumn<bool>& wanted) {
    if (company.Setting(wanted))
        PrintOnFinalise(company, kind, document);
}

void PrintOnFinalise(Company& company, const PrintKind& kind, const TranKey& document) {
    // Guard shows a failure instead of passing it on, so the caller's finalising carries on.
    Guard([&] { PrintAndStamp(company, kind, document, kCompanyCopies); });
}

void PreviewDocument(Company& company, const PrintKind& kind, const TranKey& document) {
    // The temporary report lives until the end of this statement, and ShowPreview is modal, so the
    // preview never outlives it.
    ShowPreview(ForPaper(company, kind, document)->Report(), true);
}

void SaveDocumentAsPDF(Company& company, const PrintKind& kind, const TranKey& document) {
    assert(kind.pdfPrefix);
    const QString folder = Options::PdfFolder.Get();
    if (folder.isEmpty())
        return Information("Please set the PDF path in the Options screen.");
    RequireDocument(company, document);
    const WaitCursor wait;
    // The name is prefix plus number: a prefix "Doc" and document 1042 give Doc1042.pdf, so saving
    // a document again leads to the same file name.
    report::Export(DocumentReport(company, kind, document).Report().Prepare(), report::ExportFormat::Pdf,
                   JoinPath(folder, kind.pdfPrefix + QString::number(document.no) + ".pdf"));
}

bool EMailDocument(Company& company, const PrintKind& kind, const TranKey& document, const QString& address,
                   Recipient recipient) {
    assert(kind.mail.kindText);
    RequireDocument(company, document);
    const EmailVariables variables = VariablesOf(company, kind, document);
    EMailDetails message = NewMessage(company);
    message.document = document;
    message.ToName = variables.company;
    message.ToAddress = address;
    message.Subject = ReplaceEmailVariables(ReadEmailOptions(company).subject, variables);
    LoadBodyTemplates(company, message, kind.mail.templates, variables);
    // The report is built only after the user has accepted the dialog; a cancel ends the call with
    // false.
    return SendMailDialog(company, message, kind.mail.title + QString::number(document.no)) &&
           EmailReport(company, message, DocumentReport(company, kind, document, recipient).Report());
}

bool AutoSendEmail(Company& company, int debtorId, const QString& kindText) {
    const std::pair<const char*, const TableColumn<bool>&> wishes[] = {{"Order", Debtors.cbAutoSendOrder},
                                                                       {"Invoice", Debtors.cbAutoSendInvoice},
                                                                       {"Credit", Debtors.cbAutoSendCredit}};
    // The text must match exactly, capitals included. Any other text gives false without a lookup,
    // and the customer's row is read only for the wish that matches.
    return std::ranges::any_of(
        wishes, [&](const auto& wish) { return kindText == wish.first && company.Lookup(wish.second, {debtorId}); });
}

void UpdateTranPrinted(Company& company, const TranKey& document, const TableColumn<bool>& stamp) {
    Records header = company.Find(Tran, document);
    try {
        // A row that is gone or already stamped is left alone, which spares a needless write.
        if (header && !header.Get(stamp))
            header.Update({{stamp, true}});
    } catch (const dovudu::EDOVUDUEngineError&) {
        // The paper is out. All that is lost is the reprint mark of the next copy.
    }
}

}  // namespace kovra
