/*
 * Disables a window's controls for the length of a run and gives them back in the destructor, so
 * an exception that leaves the scope ends the run too. The window property "documentRun" ties a
 * run to the handler that Prepare adds, which aborts a close while the property is true.
 */
#include "kovra/accounting/document_run.h"

#include <QCoreApplication>

namespace kovra {

DocumentRun::DocumentRun(platform::Window& window, platform::ProgressBar& bar, platform::Button& stop, int total)
    : window_(window), bar_(bar), stop_(stop) {
    window_.setProperty("documentRun", true);
    // Controls that are already disabled stay off the list, so the destructor does not enable
    // them.
    for (QWidget* control : window_.findChildren<QWidget*>())
        if (control != &stop_ && dynamic_cast<platform::Control*>(control) && control->isEnabled()) {
            control->setEnabled(false);
            disabled_.emplace_back(control);
        }
    bar_.Start(std::max(total, 1));
    bar_.show();
    stop_.show();
    stop_.setEnabled(true);
    pressed_ = QObject::connect(&stop_, &QPushButton::clicked, [this] { stopped_ = true; });
}

DocumentRun::~DocumentRun() {
    QObject::disconnect(pressed_);
    for (const QPointer<QWidget>& control : disabled_)
        if (control)
            control->setEnabled(true);
    bar_.hide();
    stop_.hide();
    window_.setProperty("documentRun", false);
}

bool DocumentRun::Stopped() {
    // Delivers waiting events, among them the click that sets stopped_.
    QCoreApplication::processEvents();
    return stopped_;
}

void DocumentRun::Refused(const QString& document, const QString& reason) {
    refused_ << document + ": " + reason;
}

void DocumentRun::Report(const QString& outcome) {
    QString text;
    if (!refused_.isEmpty())
        text = outcome + "\n" + refused_.join("\n");
    // The outcome line appears only with refusals; with neither refusals nor a stop there is no
    // message.
    if (stopped_)
        text += QString(text.isEmpty() ? "" : "\n\n") + "The run was stopped before the end.";
    if (!text.isEmpty())
        platform::Information(text);
}

void DocumentRun::Prepare(platform::Window& window, platform::ProgressBar& bar, platform::Button& stop) {
    bar.hide();
    stop.hide();
    window.BeforeClose += [&window] {
        if (window.property("documentRun").toBool())
            throw platform::Abort();
    };
}

}  // namespace kovra
