#pragma once

// A run over many documents: the progress bar and a Stop button show while it lasts, the user may stop it between
// two documents, and each document that the service refused is listed with its reason at the end. The window's other
// controls are disabled meanwhile, so that nothing else starts while the run waits for the service.
//
//     DocumentRun run(*this, pb, bStop, rows);
//     for (...) { if (run.Stopped()) break; ...; run.Refused("Invoice 12", reason); run.Step(); }
//     run.Report("were not exported");

#include <QPointer>
#include <QStringList>
#include <vector>

#include "platform/forms/forms.h"

namespace kovra {

class DocumentRun {
public:
    DocumentRun(platform::Window& window, platform::ProgressBar& bar, platform::Button& stop, int total);
    ~DocumentRun();
    DocumentRun(const DocumentRun&) = delete;
    DocumentRun& operator=(const DocumentRun&) = delete;

    // Lets a press of Stop in; true once it was pressed.
    bool Stopped();
    void Step() { bar_.Step(); }
    void Refused(const QString& document, const QString& reason);
    const QStringList& Refusals() const { return refused_; }

    // Tells the user of the refusals, and that the run was stopped, when either happened. `outcome` follows the
    // documents: "These invoices were not exported:".
    void Report(const QString& outcome);

    // Readies a window for its runs: the bar and Stop show only while one lasts, and the window stays open meanwhile.
    static void Prepare(platform::Window& window, platform::ProgressBar& bar, platform::Button& stop);

private:
    platform::Window& window_;
    platform::ProgressBar& bar_;
    platform::Button& stop_;
    QStringList refused_;
    bool stopped_ = false;
    QMetaObject::Connection pressed_;
    std::vector<QPointer<QWidget>> disabled_;
};

}  // namespace kovra
