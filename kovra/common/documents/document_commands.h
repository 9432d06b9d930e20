#pragma once

#include "kovra/common/documents/document.h"
#include "kovra/common/printing/prints.h"
#include "kovra/posting/documents/document_lines.h"

// Commands that the windows of several kinds offer. Those that act on the stored document save it first.
namespace kovra {

// Stops without a customer or supplier; else saves the document and gives its key.
TranKey SavedKey(Document& document);
// Unless a document is shown, says "<An order> must first be chosen to <verb>." and ends the command; and likewise
// without an account.
void RequireDocumentTo(Document& document, const QString& verb);

void Print(Document& document, const PrintKind& print);
void SaveAsPDF(Document& document, const PrintKind& print);
// `usedFor` chooses among the customer's addresses: "Estimate", "Order", "Invoice" or "Credit".
void EmailToCustomer(Document& document, const PrintKind& print, const QString& usedFor);
void EmailToCustomerAt(Document& document, const PrintKind& print, const QString& address);
void EmailToClient(Document& document, const PrintKind& print);
void EmailToSupplier(Document& document, const PrintKind& print);
// After finalising, where the customer asks for it or else `setting` of System says so for all. The document is
// finalised either way, so a failure is shown and not thrown.
void EmailOnFinalise(Company& company, const PrintKind& print, const TranKey& finalised, const QString& usedFor,
                     const TableColumn<bool>* setting = nullptr);
// Opens the finalised document never, after the question, or always, as a setting such as System.AutoOpenInvoice says.
void OpenOnFinalise(Office& office, const DocumentKey& window, const TranKey& finalised,
                    const TableColumn<int>& setting, const QString& question);

// Asks whether to delete the `chosen` document as `deletion` says, takes the reason and the stamp, and runs `remove`
// with that stamp; a failure is told in the words of `deletion.outcome` and thrown on. Where none is chosen, says so
// and ends the command. False where the user has not gone on.
bool DeleteAfterAsking(Office& office, const DeletePolicy& deletion, const QString& noun,
                       const std::optional<TranKey>& chosen, const std::function<void(const Changes& stamp)>& remove);

// Runs a dialog that takes the document, and shows what that has changed.
void AskAbout(Document& document, const DialogKey<TranKey>& dialog);
void ShowImages(Document& document);
// Sets a customer's order, invoice or credit against the customer's other documents.
void Allocate(Document& document);

void RefuseHoldingItem(Document& document);
// Where the company uses warehouses, stops on the first of these lines that has no location.
void RequireLocations(Document& document, Located lines);
// Does so for the items, and asks `question` when some location holds too little.
void CheckLocations(Document& document, const QString& question);

}  // namespace kovra
