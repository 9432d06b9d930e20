#pragma once

#include <QByteArray>
#include <QColor>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <vector>

// A design is plain data: pages hold bands, bands hold items. Lengths are millimetres, font sizes are points.
// The syntax of texts, expressions and scripts is in docs/reports.md.
namespace platform::report {

enum class Align { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct Frame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;

    bool operator==(const Frame&) const = default;
};
inline constexpr Frame kFullFrame{true, true, true, true};

struct Style {
    QString font = "Liberation Sans";
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor colour = Qt::black;
    QColor fill;  // invalid: transparent
    Align align = Align::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool wrap = false;  // without it a text that is too wide is condensed
    Frame frame;
    QColor lineColour = Qt::black;
    double lineWidth = 0.2;

    bool operator==(const Style&) const = default;
};

// How an item stands out while its condition holds.
struct Highlight {
    QString condition;
    bool bold = false;
    bool strikeOut = false;
    QColor colour;
    QColor fill;

    bool operator==(const Highlight&) const = default;
};

enum class ItemKind { Text, RichText, Line, Shape, Picture, CheckBox, BarCode, Chart, CrossTable, Gradient, Control };
enum class Shape { Rectangle, Rounded, Ellipse };
enum class Symbology { Code128, Code39, Ean13, Interleaved2Of5, QrCode };
enum class ChartKind { Bar, Line, Pie };
// Which way a gradient runs from its fill colour to its end colour; the centred ones meet in the middle.
// A control of a dialog page. Its value, under its name, is a variable of the report.
enum class ControlKind { Label, Edit, CheckBox, DropDown, Button };
enum class Blend { Horizontal, Vertical, HorizontalCentre, VerticalCentre, Elliptic };

struct Item {
    ItemKind kind = ItemKind::Text;
    QString name;  // by which a script or the host finds it
    QRectF box;    // within the band

    // Text with [expressions]: what a text or bar code shows, the HTML of a rich text, the value of a check box, the
    // bytes of a picture, the value of each point of a chart or each cell of a cross table.
    QString text;
    QString format;  // for its numbers and dates: "Money", or a picture such as "#,##0.00" or "d mmm yyyy"
    Style style;
    QString printIf;
    Highlight highlight;

    bool grow = false;      // to the height of its text, pushing down what lies beneath it
    bool stretch = false;   // to the foot of a band that has grown
    bool collapse = false;  // when it is not printed, what lies beneath it moves up
    bool hideZero = false;
    bool hideEmptyLines = false;
    bool previewOnly = false;

    QByteArray picture;  // the bytes of an image file; shown when `text` and `file` give none
    QString file;

    Shape shape = Shape::Rectangle;
    Symbology symbology = Symbology::Code128;
    ChartKind chart = ChartKind::Bar;
    Blend blend = Blend::Horizontal;  // of a gradient, from `style.fill` to `endColour`
    QColor endColour = Qt::white;

    // Of a dialog control: `text` is the caption of a label, check box or button and what an edit or drop-down
    // starts with.
    ControlKind control = ControlKind::Edit;
    QString choices;  // of a drop-down, one to a line
    bool checked = false;
    bool cancels = false;  // a button that cancels the report; any other closes the dialog and goes on

    // A chart or cross table walks a dataset of its own.
    QString dataset;
    QString rowKey;
    QString columnKey;
    bool showRowHeadings = true;
    bool showTotals = true;

    bool operator==(const Item&) const = default;
};

// The order of a page's bands gives their structure. A header or group header belongs to the next data band, a detail
// to the master before it, a group footer closes the innermost open group, and a child follows the band before it.
enum class BandKind {
    Title,
    PageHeader,
    MasterHeader,
    GroupHeader,
    Master,
    DetailHeader,
    Detail,
    SubDetailHeader,
    SubDetail,
    SubDetailFooter,
    DetailFooter,
    GroupFooter,
    MasterFooter,
    Child,
    Summary,
    PageFooter,
    Overlay,
};

// "First" and "last" count within a design page, and anew wherever a group restarts the numbering.
enum class OnPages { All, First, NotFirst, Last, NotLast };

struct Band {
    BandKind kind = BandKind::Master;
    QString name;
    double height = 5;

    QString dataset;  // of a data band; without one it prints `rowCount` times
    int rowCount = 1;
    QString groupBy;  // of a group header
    QString outline;  // the band's entry in the outline of the preview
    QString printIf;  // a row that is not printed still counts in sums
    OnPages pages = OnPages::All;

    bool newPage = false;
    bool restartNumbering = false;
    bool keepTogether = false;  // a group, or a row with its details
    bool repeatOnNewPage = false;
    bool printIfDetailEmpty = false;
    bool pinToFoot = false;

    int columns = 1;  // labels across the page
    double columnWidth = 0;
    double columnGap = 0;

    QString beforePrint;
    QString afterPrint;
    std::vector<Item> items;

    bool operator==(const Band&) const = default;
};

struct Paper {
    double width = 210;  // held upright
    double height = 297;
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10};

    QSizeF Size() const { return landscape ? QSizeF(height, width) : QSizeF(width, height); }
    QRectF PrintArea() const { return QRectF({0, 0}, Size()).marginsRemoved(margins); }
    bool operator==(const Paper&) const = default;
};

struct Page {
    QString name = "Page1";
    Paper paper;
    QString printIf;
    // A page of controls that is asked before the report is laid out, and never printed.
    bool dialog = false;
    std::vector<Band> bands;

    // Changes the paper and spreads the items over its new width.
    void FitTo(const Paper& newPaper);
    bool operator==(const Page&) const = default;
};

struct Design {
    QString startScript;
    std::vector<Page> pages;

    // The first of that name, or null.
    Band* FindBand(const QString& name);
    Item* FindItem(const QString& name);
    bool operator==(const Design&) const = default;
};

// 0 for a master, 1 for a detail, 2 for a sub-detail, -1 for every other band.
int DataLevel(BandKind kind);

}  // namespace platform::report
