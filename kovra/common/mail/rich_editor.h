#pragma once

#include <QTextEdit>

#include "platform/forms/forms.h"

namespace kovra {

using namespace platform;

// Formatted text, read and written as HTML.
class RichEditor : public QTextEdit, public Control {
public:
    explicit RichEditor(const QString& name);

    // Buttons for the clipboard, undoing, finding and formatting, to be placed once.
    LayoutItem ToolBar();

private:
    LayoutItem EditingTools();
    LayoutItem FormattingTools();
    Button* Tool(const QString& name, const QString& icon, const QString& hint, Action action);
    void FindText();
    void ChooseColour();
    void ToggleBullets();
};

}  // namespace kovra
