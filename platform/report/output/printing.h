#pragma once

#include <QStringList>
#include <optional>

#include "platform/report/document.h"

class QPrinter;
class QWidget;

namespace platform::report {

struct PrintOptions {
    QString printer;  // empty, or not installed: the default printer
    int copies = 1;
    bool showDialog = true;
};

// Sends the pages and copies that the printer is set to. Throws UserError when it fails.
void PrintOn(QPrinter& printer, const Document& document);

// The printers of this workstation. While another object of this class lives, it stands in for them.
class Printers {
public:
    static Printers& Current();

    virtual ~Printers();
    Printers(const Printers&) = delete;
    Printers& operator=(const Printers&) = delete;

    virtual QStringList Names() const = 0;

    // Gives the name of the printer used (empty for a file), or nothing when the user cancelled the dialog. Throws
    // UserError when there is no printer or it fails.
    virtual std::optional<QString> Print(const Document& document, const PrintOptions& options, QWidget* parent) = 0;

protected:
    Printers();

private:
    Printers* previous_;
};

}  // namespace platform::report
