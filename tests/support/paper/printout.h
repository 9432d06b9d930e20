#pragma once

#include <QRectF>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/output/printing.h"
#include "tests/support/files/temp_folder.h"

class QPdfDocument;

namespace testing_support {

// What a reader finds in a PDF file. Each run of white space within a line reads as one blank.
class Printout {
public:
    explicit Printout(const QString& path);
    // Through a PDF file. With KOVRA_KEEP_PRINTOUTS naming a folder, a copy is left there for a person to look at.
    explicit Printout(const platform::report::Document& document);
    Printout(Printout&&) noexcept;
    ~Printout();

    int PageCount() const;
    QSizeF PageSize(int page) const;  // in millimetres; pages count from 1
    std::vector<std::string> Lines(int page) const;
    std::string Text(int page) const;
    std::string Text() const;
    // Where the text first stands on the page, in millimetres; empty when it is not there.
    QRectF Find(int page, const QString& text) const;

private:
    void Load(const QString& path);

    std::unique_ptr<TempFolder> folder_;
    std::unique_ptr<QPdfDocument> pdf_;
};

// Stands in for the printers of the workstation while it lives, and keeps what is sent to them.
class FakePrinters final : public platform::report::Printers {
public:
    struct Job {
        platform::report::Document document;
        QString printer;
        int copies;
        bool dialogShown;

        std::string Text() const { return Printout(document).Text(); }
    };

    QStringList Names() const override { return installed; }
    std::optional<QString> Print(const platform::report::Document& document,
                                 const platform::report::PrintOptions& options, QWidget* parent) override;

    QStringList installed{"Office", "Warehouse"};  // the first is the default
    QString chosenInDialog;                        // empty: the user accepts the printer offered
    bool cancelDialog = false;
    std::vector<Job> jobs;
};

}  // namespace testing_support
