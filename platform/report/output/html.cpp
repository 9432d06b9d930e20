// One self-contained HTML file: every mark at its place on a page of fixed width, pictures embedded as PNG.

#include <QTextStream>

#include "platform/report/output/writers.h"

namespace platform::report {
namespace {

QString Mm(double length) {
    // QString::number ignores the locale, so the decimal sign is a point, as CSS requires.
    return QString::number(length, 'f', 2) + "mm";
}

QString Position(const QRectF& box) {
    return QString("left:%1;top:%2;width:%3;height:%4")
        .arg(Mm(box.left()), Mm(box.top()), Mm(box.width()), Mm(box.height()));
}

QString Css(const Ink& ink) {
    // The alignment enums serve as indices into these lists, so the order of both must match. The
    // text box is a flex column, hence the vertical alignment goes into justify-content.
    static const QStringList aligns{"left", "center", "right"};
    static const QStringList verticalAligns{"flex-start", "center", "flex-end"};
    const Style& style = ink.GetStyle();
    QString family = style.font;
    // The name stands between quotes inside a style rule, so characters that could end the quotes
    // or the rule are dropped.
    family.removeIf([](QChar character) { return !character.isLetterOrNumber() && character != ' '; });

    QString css = QString("font:%1%2%3pt/%4 '%5',Arial,sans-serif;color:%6;text-align:%7;justify-content:%8;")
                      .arg(style.italic ? "italic " : "", style.bold ? "bold " : "", QString::number(style.size),
                           Mm(ink.LineHeight()), family, style.colour.name(), aligns[static_cast<int>(style.align)],
                           verticalAligns[static_cast<int>(style.verticalAlign)]);
    if (style.underline || style.strikeOut)
        css += QString("text-decoration:%1%2;")
                   .arg(style.underline ? " underline" : "", style.strikeOut ? " line-through" : "");
    if (style.fill.isValid())
        css += "background:" + style.fill.name() + ';';
    const Frame& frame = style.frame;
    for (const auto& [drawn, side] :
         {std::pair{frame.left, "left"}, {frame.top, "top"}, {frame.right, "right"}, {frame.bottom, "bottom"}}) {
        if (drawn)
            css += QString("border-%1:%2 solid %3;").arg(side, Mm(style.lineWidth), style.lineColour.name());
    }
    return css;
}

void WriteMark(QTextStream& body, const Mark& mark, QStringList& classes) {
    if (mark.kind != MarkKind::Text) {
        // Anything but plain text is embedded as a picture. It goes at the box of the picture,
        // which is larger than the mark's by the bleed.
        const MarkPicture picture = PictureOf(mark);
        body << "<img alt=\"" << mark.PlainText().toHtmlEscaped() << "\" style=\"" << Position(picture.box)
             << "\" src=\"data:image/png;base64," << picture.png.toBase64() << "\">\n";
        return;
    }
    const QString css = Css(*mark.ink);
    // Marks with equal CSS share one class, named after its position in the list: the third
    // distinct style is s2. Entries are only appended, so numbers already written stay right.
    if (!classes.contains(css))
        classes << css;
    body << "<div class=\"s" << classes.indexOf(css) << "\" style=\"" << Position(mark.box) << "\">"
         << Lines(mark.text).join('\n').toHtmlEscaped() << "</div>\n";
}

}  // namespace

QByteArray WriteHtml(const Document& document) {
    QStringList classes;
    QString pages;
    QTextStream body(&pages);
    // The pages are built first, because the style rules in the head are known only once each mark
    // has been through WriteMark.
    for (const Sheet& sheet : document.sheets) {
        body << "<section style=\"width:" << Mm(sheet.size.width()) << ";height:" << Mm(sheet.size.height()) << "\">\n";
        for (const Mark& mark : sheet.marks) {
            if (!mark.previewOnly)
                WriteMark(body, mark, classes);
        }
        body << "</section>\n";
    }

    QByteArray html;
    QTextStream out(&html);
    // With border-box, borders and padding lie within the size of the mark. The padding is the one
    // that the painter leaves around text, and white-space:pre keeps the browser from breaking the
    // lines anew.
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << document.title.toHtmlEscaped()
        << "</title><style>\n"
        << "section{position:relative;margin:0 auto;background:#fff;break-after:page}\n"
        << "section>*{position:absolute;box-sizing:border-box}\n"
        << "section>div{display:flex;flex-direction:column;white-space:pre;padding:" << Mm(kTopPadding) << ' '
        << Mm(kSidePadding) << "}\n";
    for (qsizetype i = 0; i < classes.size(); ++i)
        out << ".s" << i << '{' << classes[i] << "}\n";
    // The stream buffers what goes to the byte array, so it must be flushed before the array is
    // returned.
    out << "</style></head><body>\n" << pages << "</body></html>\n" << Qt::flush;
    return html;
}

}  // namespace platform::report
