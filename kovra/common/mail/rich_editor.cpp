/*
 * Puts editing and formatting tools around a QTextEdit. The buttons and keys act on the editor's
 * current cursor or selection, while the two font boxes both set the format there and follow it as
 * the cursor moves. The text edit itself holds the state, so only those two boxes have to be kept
 * in step with it.
 */
#include "kovra/common/mail/rich_editor.h"

#include <QColorDialog>
#include <QFontComboBox>
#include <QSpinBox>
#include <QTextList>

#include "platform/core/errors.h"

namespace kovra {

RichEditor::RichEditor(const QString& name) {
    setObjectName(name);
    // Tab moves to the next control instead of putting a tab into the text.
    setTabChangesFocus(true);
}

LayoutItem RichEditor::ToolBar() {
    return Across{EditingTools(), FormattingTools(), Stretch};
}

// Tools leave the focus, and so the selection, in the text.
Button* RichEditor::Tool(const QString& name, const QString& icon, const QString& hint, Action action) {
    Button* tool = NewIconButton(name, icon, hint, std::move(action));
    tool->setFocusPolicy(Qt::NoFocus);
    return tool;
}

LayoutItem RichEditor::EditingTools() {
    return Across{Tool("bCopy", "edit-copy", "Copy selected text", [this] { copy(); }),
                  Tool("bCut", "edit-cut", "Cut selected text", [this] { cut(); }),
                  Tool("bPaste", "edit-paste", "Paste clipboard into the email", [this] { paste(); }),
                  Tool("bUndo", "edit-undo", "Undo", [this] { undo(); }),
                  Tool("bRedo", "edit-redo", "Redo", [this] { redo(); }),
                  Tool("bFind", "edit-find", "Find text within the email", [this] { FindText(); })};
}

LayoutItem RichEditor::FormattingTools() {
    auto* family = new QFontComboBox;
    auto* size = new QSpinBox;
    // The two font boxes need the focus to be typed in, but take it only by a click; Tab passes
    // them by.
    family->setFocusPolicy(Qt::ClickFocus);
    family->setMaximumWidth(fontMetrics().averageCharWidth() * 24);
    size->setFocusPolicy(Qt::ClickFocus);
    size->setRange(6, 72);
    const auto showFont = [=, this] {
        // Showing a font must not set it. Without the blockers, moving the cursor would send the
        // shown values back to the text: 80 point text shows as 72, the top of the range, and
        // would shrink to that.
        const QSignalBlocker quietFamily(family), quietSize(size);
        family->setCurrentFont(currentFont());
        // QFontInfo gives a size in points even for a font that was set in pixels, where QFont
        // itself gives -1.
        size->setValue(QFontInfo(currentFont()).pointSize());
    };
    // The signal comes only on a change, so the first values are shown by hand.
    showFont();
    connect(this, &QTextEdit::currentCharFormatChanged, size, showFont);
    connect(family, &QFontComboBox::currentTextChanged, this, &QTextEdit::setFontFamily);
    connect(size, &QSpinBox::valueChanged, this, &QTextEdit::setFontPointSize);

    // Anything heavier than normal counts as bold: a weight of 600 goes to normal, one of 300 to
    // bold.
    const Action bold = [this] { setFontWeight(fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold); };
    const Action italic = [this] { setFontItalic(!fontItalic()); };
    const Action underline = [this] { setFontUnderline(!fontUnderline()); };
    OnKey(Qt::CTRL | Qt::Key_B, bold);
    OnKey(Qt::CTRL | Qt::Key_I, italic);
    OnKey(Qt::CTRL | Qt::Key_U, underline);
    OnKey(Qt::CTRL | Qt::Key_F, [this] { FindText(); });
    return Across{family,
                  size,
                  Tool("bBold", "format-text-bold", "Bold", bold),
                  Tool("bItalic", "format-text-italic", "Italic", italic),
                  Tool("bUnderline", "format-text-underline", "Underline", underline),
                  Tool("bColour", "format-text-color", "Text colour", [this] { ChooseColour(); }),
                  Tool("bLeft", "format-justify-left", "Align left", [this] { setAlignment(Qt::AlignLeft); }),
                  Tool("bCentre", "format-justify-center", "Centre", [this] { setAlignment(Qt::AlignHCenter); }),
                  Tool("bRight", "format-justify-right", "Align right", [this] { setAlignment(Qt::AlignRight); }),
                  Tool("bBullets", "format-list-unordered", "Bullets", [this] { ToggleBullets(); })};
}

void RichEditor::FindText() {
    Window dialog("fFindText", "Find");
    TextEdit eFind("eFind");
    eFind.SetValue(textCursor().selectedText());
    Stack{Form{{"Find What", eFind}}, Buttons{dialog.OkButton(), dialog.CancelButton()}}.AttachTo(&dialog);
    if (!dialog.ShowModal() || eFind.IsEmpty())
        return;
    // The search starts after the selection, so looking for the selected word goes on to the next
    // one. In "tax and tax" with the second selected nothing follows, and the search from the top
    // finds the first. Case is ignored.
    QTextCursor found = document()->find(eFind.Text(), textCursor());
    if (found.isNull())
        found = document()->find(eFind.Text());
    if (found.isNull())
        throw UserError(QString("\"%1\" was not found.").arg(eFind.Text()));
    setTextCursor(found);
    Focus();
}

void RichEditor::ChooseColour() {
    // A cancelled dialog gives an invalid colour, and the text keeps its own.
    if (const QColor colour = QColorDialog::getColor(textColor(), this); colour.isValid())
        setTextColor(colour);
}

void RichEditor::ToggleBullets() {
    QTextCursor cursor = textCursor();
    if (!cursor.currentList()) {
        cursor.createList(QTextListFormat::ListDisc);
        return;
    }
    // A block belongs to a list through the object index of its format, and -1 takes it out. This
    // holds for a list of any style, not just bullets.
    QTextBlockFormat format = cursor.blockFormat();
    format.setObjectIndex(-1);
    cursor.setBlockFormat(format);
}

}  // namespace kovra
