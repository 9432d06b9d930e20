/*
 * Reads a mark back as plain text, where a rich text counts only on the sheet it starts on.
 */
#include "platform/report/document.h"

#include <QTextDocumentFragment>

namespace platform::report {

QString Mark::PlainText() const {
    if (kind == MarkKind::RichText)
        return skip > 0 ? QString() : QTextDocumentFragment::fromHtml(text).toPlainText();
    return QString(text).replace(kSoftBreak, ' ');
}

}  // namespace platform::report
