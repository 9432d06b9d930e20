/*
 * Paints a gradient from red to blue and measures the colours at chosen points, on a sheet image
 * and in a rendered PDF. GradientDesign supplies the page for all tests, and BlueShare turns a
 * point in millimetres into a share between the two colours. HTML and RTF are only checked for an
 * embedded picture, and the stored form for keeping the gradient's fields.
 */
#include <QBuffer>
#include <QPdfDocument>

#include "platform/report/design/stored_form.h"
#include "platform/report/output/export.h"
#include "platform/report/output/painting.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/paper/sales_fixture.h"

namespace platform::report {
namespace {

const QColor kRed(200, 0, 0);
const QColor kBlue(0, 0, 200);

// Without margins the box starts at the corner of the page, so millimetres within the box are also
// millimetres on the page. The text covers heights 10 to 16, which the points measured below
// avoid.
Design GradientDesign(Blend blend) {
    Item gradient{.kind = ItemKind::Gradient, .name = "Behind", .box = {0, 0, 100, 40}};
    gradient.style.fill = kRed;
    gradient.endColour = kBlue;
    gradient.blend = blend;
    Item total{.kind = ItemKind::Text, .box = {10, 10, 40, 6}, .text = "Total"};
    return {.pages = {{.paper = {.margins = {0, 0, 0, 0}},
                       .bands = {{.kind = BandKind::Title, .height = 40, .items = {gradient, total}}}}}};
}

// Red at 0, blue at 1, measured along the red and blue channels.
double BlueShare(const QImage& image, double x, double y) {
    // Expects 10 pixels to the millimetre. Halfway the colour is about (100, 0, 100), which gives
    // 0.5; white gives 0.5 as well, so the middle proves nothing without the two ends.
    const QColor pixel = image.pixelColor(static_cast<int>(x * 10), static_cast<int>(y * 10));
    return pixel.blueF() / (pixel.redF() + pixel.blueF());
}

TEST(Gradients, RunFromTheFillToTheEndColourEachWay) {
    // The centre blends start in the middle and reach the end colour at the edges. Points lie 1 mm
    // inside the box: for VerticalCentre, 39 is 19 of the 20 mm from the middle, or 0.95, still
    // above 0.9.
    struct Case {
        Blend blend;
        QPointF from;  // millimetres within the box
        QPointF to;
    };
    const Case cases[] = {
        {Blend::Horizontal, {1, 20}, {99, 20}},       {Blend::Vertical, {50, 1}, {50, 39}},
        {Blend::HorizontalCentre, {50, 20}, {1, 20}}, {Blend::VerticalCentre, {50, 20}, {50, 39}},
        {Blend::Elliptic, {50, 20}, {1, 1}},
    };
    for (const Case& c : cases) {
        const Report report("Gradient", GradientDesign(c.blend));
        const QImage image = SheetImage(report.Prepare().sheets.at(0), 10, Medium::Paper);
        SCOPED_TRACE(static_cast<int>(c.blend));
        EXPECT_LT(BlueShare(image, c.from.x(), c.from.y()), 0.1);
        EXPECT_GT(BlueShare(image, c.to.x(), c.to.y()), 0.9);
    }
}

TEST(Gradients, ArePaintedInAPdfAndAsPicturesWhereAFormatHasNone) {
    testing_support::TempFolder folder;
    const Report report("Gradient", GradientDesign(Blend::Horizontal));
    const Document document = report.Prepare();

    const QString pdf = QString::fromStdString(folder.File("gradient.pdf"));
    Export(document, ExportFormat::Pdf, pdf);
    QPdfDocument reader;
    ASSERT_EQ(reader.load(pdf), QPdfDocument::Error::None);
    // An A4 page of 210 by 297 mm at the 10 pixels per millimetre that BlueShare needs.
    const QImage page = reader.render(0, QSize(2100, 2970));
    EXPECT_LT(BlueShare(page, 2, 20), 0.1);
    EXPECT_NEAR(BlueShare(page, 50, 30), 0.5, 0.1);
    EXPECT_GT(BlueShare(page, 98, 20), 0.9);
    // The gradient must add no text of its own, and the item over it stays readable as text.
    EXPECT_EQ(Printout(pdf).Text(), "Total\n");

    // HTML holds the picture as a data address and RTF as a \pngblip; either mark is accepted for
    // both.
    for (const ExportFormat format : {ExportFormat::Html, ExportFormat::Rtf}) {
        const std::string path = folder.File("gradient");
        Export(document, format, QString::fromStdString(path));
        EXPECT_THAT(testing_support::ReadFile(path),
                    testing::AnyOf(HasSubstr("data:image/png;base64,"), HasSubstr("\\pngblip")))
            << FilterOf(format).description.toStdString();
    }
}

TEST(Gradients, KeepTheirColoursAndDirectionInTheStoredForm) {
    const Design design = GradientDesign(Blend::VerticalCentre);
    // The fields are compared one by one, so a failure tells which of them was lost.
    const Design read = FromJson(ToJson(design));
    const Item& stored = read.pages.at(0).bands.at(0).items.at(0);
    EXPECT_EQ(stored.kind, ItemKind::Gradient);
    EXPECT_EQ(stored.blend, Blend::VerticalCentre);
    EXPECT_EQ(stored.style.fill, kRed);
    EXPECT_EQ(stored.endColour, kBlue);
}

}  // namespace
}  // namespace platform::report
