#pragma once

// All that tells the print of one kind of document from that of another. The entries are in print_kinds.cpp.

#include <span>

#include "kovra/common/printing/prints.h"
#include "kovra/schema/tables.h"
#include "platform/report/design/design.h"

namespace kovra {

class DocumentReport;

struct PrintKind {
    // The key of its stored design and of its remembered printer.
    const char* reportName;
    report::Design (*design)();
    // Gives the report its datasets and variables.
    void (*fill)(DocumentReport&);

    // Without a setting, one copy. With the setting at 0 nothing is printed, unless `asksAtZeroCopies`.
    const TableColumn<int>* copies = nullptr;
    bool asksAtZeroCopies = false;
    // For a user who only previews.
    bool previewsInstead = false;
    // Shows the print dialog whatever the company says of it.
    bool alwaysAsks = false;

    // The setting that asks for the reprint mark, and the stamp that a printed document gets.
    const TableColumn<bool>* markReprints = nullptr;
    const TableColumn<bool>* stamp = nullptr;

    const char* pdfPrefix = nullptr;

    struct Mail {
        const char* kindText = nullptr;  // for %TRANTYPE%
        const char* title = nullptr;     // followed by the number
        const char* templates = "Default";
    } mail;

    // How the commands of a customer's document window that mail it or save it as a PDF are named:
    // pmEMail<name>ToDebtor, "&EMail <name> To Customer", pmEMail<name>ToClient, "E&Mail <name> To Client",
    // pmSave<name>AsPDF, "Save <name> As PDF". The customer's address is the one for `usedFor`.
    struct Commands {
        const char* name = nullptr;
        const char* usedFor = nullptr;
        const char* pdfCaption = nullptr;  // where it is not the one above
    } commands;

    // The window in which the design is previewed and changed.
    struct Form {
        const char* name = nullptr;
        const char* numberLabel = nullptr;  // without it the form previews the document with the lowest number
        std::vector<const char*> tranTypes;
        const char* caption = nullptr;  // where it is not the report's name
    } form;
};

// Those that have a form.
std::span<const PrintKind* const> PrintKindsWithForms();

}  // namespace kovra
