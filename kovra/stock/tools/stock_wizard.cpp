#include "kovra/stock/tools/tools.h"

namespace kovra {

StockWizard::StockWizard(Office& office, const QString& name, const QString& caption)
    : KovraWindow(office, name, caption) {
    wizard.bFinish.hide();
    wizard.bCancel.setText("&Close");
    SetPreferredSize(760, 520);
}

void StockWizard::Arrange(Action restart) {
    bRestart.Clicked += [this, restart] {
        restart();
        wizard.ShowPage(0);
    };
    wizard.bFinish.hide();
    Stack{wizard, Buttons{bRestart, Stretch, wizard.bBack, wizard.bNext, wizard.bCancel}}.AttachTo(this);
    SetEscapeButton(wizard.bCancel);
    wizard.Cancelled += [this] { Close(); };
    // Back and Restart have no use on the first page.
    const auto showButtons = [this] {
        wizard.bBack.setVisible(wizard.PageIndex() > 0);
        bRestart.setVisible(wizard.PageIndex() > 0);
    };
    if (auto* pages = wizard.findChild<Pages*>("pages"))
        pages->Changed += showButtons;
    BeforeShow += [this, showButtons] {
        wizard.ShowPage(0);
        showButtons();
    };
}

void StockWizard::AddOpeningPages(const QString& title) {
    wizard.AddPage({.title = "Welcome"}, Stack{Heading(title),
                                               Paragraph("This wizard will guide you through each step. Press Next to "
                                                         "continue, Back to change an earlier step."),
                                               Stretch});
    wizard.AddPage({.title = "Warning"},
                   Stack{Paragraph("Please make sure a backup is done prior to updating your stock file. If you "
                                   "haven't done a backup, you cannot undo any changes you make."),
                         Stretch});
}

}  // namespace kovra
