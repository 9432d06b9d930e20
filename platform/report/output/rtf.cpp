// Rich text for a word processor: a section for each sheet and a positioned frame for each mark.

#include <cmath>

#include "platform/report/output/writers.h"

namespace platform::report {
namespace {

QByteArray Control(const char* word, long long value) {
    return '\\' + QByteArray(word) + QByteArray::number(value);
}

// RTF measures in twentieths of a point, 1440 to the inch: a width of 210 mm becomes 11906.
QByteArray Length(const char* word, double millimetres) {
    return Control(word, std::llround(millimetres * 1440 / 25.4));
}

QByteArray Escape(const QString& text) {
    QByteArray escaped;
    for (const QChar character : text) {
        if (character == '\n' || character == kSoftBreak)
            escaped += "\\line ";
        else if (character == '\\' || character == '{' || character == '}')
            escaped += QByteArray("\\") + character.toLatin1();
        else if (character.unicode() > 126)
            escaped += Control("u", static_cast<short>(character.unicode())) + '?';
        else
            escaped += character.toLatin1();
    }
    return escaped;
}

QByteArray FrameAt(const QRectF& box) {
    // Positions count from the edges of the page, not from the margins. The negative height fixes
    // the frame at exactly that height, where a positive one would let it grow with its text.
    return "\\pard\\plain\\pvpg\\phpg" + Length("posx", box.left()) + Length("posy", box.top()) +
           Length("absw", box.width()) + Length("absh", -box.height());
}

// A word processor's frames are opaque, so a text takes on the fill of the shape that it stands on.
QColor FillOf(const Mark& text, const Sheet& sheet) {
    QColor fill = text.ink->GetStyle().fill;
    // Walks back from the text to the first mark of the sheet, so the nearest filled shape beneath
    // wins and shapes without a fill are passed over. The text must be an element of sheet.marks
    // itself, not a copy, or the walk would never meet the start.
    for (const Mark* below = &text; !fill.isValid() && below != sheet.marks.data();) {
        if ((--below)->kind == MarkKind::Path && !below->previewOnly && below->box.contains(text.box.center()))
            fill = below->ink->GetStyle().fill;
    }
    return fill;
}

// Collects the body first, because fonts and colours get their table numbers only as the marks are
// written. Bytes then puts the finished tables in front of the body, where RTF wants them.
class RtfWriter {
public:
    void Add(const Sheet& sheet) {
        // \sect ends the section before it, so the first sheet goes without one.
        body_ += (body_.isEmpty() ? "\\sectd" : "\\sect\\sectd") + Length("pgwsxn", sheet.size.width()) +
                 Length("pghsxn", sheet.size.height());
        if (sheet.size.width() > sheet.size.height())
            body_ += "\\lndscpsxn";
        for (const Mark& mark : sheet.marks) {
            if (!mark.previewOnly)
                body_ += mark.kind == MarkKind::Text ? Text(mark, FillOf(mark, sheet)) : Picture(mark);
        }
        body_ += "\\pard\\par\n";
    }

    QByteArray Bytes() const {
        QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
        for (qsizetype i = 0; i < fonts_.size(); ++i)
            rtf += '{' + Control("f", i) + ' ' + Escape(fonts_[i]) + ";}";
        // The lone semicolon leaves entry 0 as the reader's automatic colour. The colours of the
        // list therefore count from 1, which is why Colour adds one to the index.
        rtf += "}{\\colortbl;";
        for (const QColor& colour : colours_)
            rtf +=
                Control("red", colour.red()) + Control("green", colour.green()) + Control("blue", colour.blue()) + ';';
        return rtf + "}\n" + body_ + "}\n";
    }

private:
    template <typename Entry>
    static qsizetype Index(QList<Entry>& table, const Entry& entry) {
        // An entry joins the table at its first use and keeps its place from then on, so numbers
        // already written into the body stay right.
        if (!table.contains(entry))
            table << entry;
        return table.indexOf(entry);
    }

    QByteArray Colour(const char* word, const QColor& colour) { return Control(word, Index(colours_, colour) + 1); }

    QByteArray Text(const Mark& mark, const QColor& fill) {
        static const char* const aligns[] = {"\\ql", "\\qc", "\\qr"};
        const Style& style = mark.ink->GetStyle();
        QByteArray rtf = FrameAt(mark.box) + aligns[static_cast<int>(style.align)];
        if (fill.isValid())
            rtf += Colour("cbpat", fill);
        const Frame& frame = style.frame;
        for (const auto& [drawn, side] : {std::pair{frame.left, "\\brdrl"},
                                          {frame.top, "\\brdrt"},
                                          {frame.right, "\\brdrr"},
                                          {frame.bottom, "\\brdrb"}}) {
            if (drawn)
                rtf += side + ("\\brdrs" + Length("brdrw", style.lineWidth)) + Colour("brdrcf", style.lineColour);
        }
        // Font sizes are in half points, so 10.5 points become 21. The flags are written as 0 or
        // 1, and a 0 switches the attribute off.
        return rtf + Control("f", Index(fonts_, style.font)) + Control("fs", std::llround(style.size * 2)) +
               Colour("cf", style.colour) + Control("b", style.bold) + Control("i", style.italic) +
               Control("ul", style.underline) + Control("strike", style.strikeOut) + ' ' + Escape(mark.text) +
               "\\par\n";
    }

    static QByteArray Picture(const Mark& mark) {
        // The frame and the goal size both use the box of the picture, which can be larger than
        // that of the mark. The reader scales the PNG to that size, whatever its pixel count.
        const MarkPicture picture = PictureOf(mark);
        return FrameAt(picture.box) + "{\\pict\\pngblip" + Length("picwgoal", picture.box.width()) +
               Length("pichgoal", picture.box.height()) + ' ' + picture.png.toHex() + "}\\par\n";
    }

    QStringList fonts_;
    QList<QColor> colours_;
    QByteArray body_;
};

}  // namespace

QByteArray WriteRtf(const Document& document) {
    // One writer takes all sheets, so that they share the font and colour tables.
    RtfWriter writer;
    for (const Sheet& sheet : document.sheets)
        writer.Add(sheet);
    return writer.Bytes();
}

}  // namespace platform::report
