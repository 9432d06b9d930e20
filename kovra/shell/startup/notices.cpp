/*
 * Builds the start-up splash, the about box and the reminder that prices include GST. The splash
 * and the about box share one nameplate of picture, title and version, and differ in the version
 * label and last line they hand it. The splash lasts as long as the pointer its caller holds,
 * while the other two are modal and return once closed. The reminder also keeps state, since it
 * stores the date its period starts from in the company's settings.
 */
#include "kovra/shell/startup/notices.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "kovra/procs/settings.h"
#include "kovra/procs/setup/version.h"
#include "kovra/schema/tables.h"
#include "platform/core/clock.h"
#include "platform/forms/forms.h"

namespace kovra {
namespace {

constexpr int kReminderDays = 10;

QLabel* Centred(const QString& text) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The picture, title and version over one more line, framed.
QFrame* NewNameplate(QLabel* version, QLabel* lastLine) {
    QLabel* picture = Centred({});
    picture->setPixmap(ProgramPicture(128));
    QLabel* title = Centred(kProgramTitle);
    QFont font = HeadingFont();
    font.setPixelSize(24);
    title->setFont(font);

    auto* plate = new QFrame;
    plate->setFrameStyle(QFrame::Box);
    // The role is painted only because the fill is switched on in the next line.
    plate->setBackgroundRole(QPalette::Base);
    plate->setAutoFillBackground(true);
    Stack{Stretch, picture, title, version, Stretch, lastLine}.AttachTo(plate);
    plate->layout()->setAlignment({});
    return plate;
}

class AboutBox : public Window {
public:
    AboutBox() : Window("fAbout", "About") {
        setWindowFlag(Qt::FramelessWindowHint);
        SetPreferredSize(500, 273);
        QLabel* close = Centred("<u>Close</u>");
        close->setCursor(Qt::PointingHandCursor);
        // The label handles no clicks itself, so a press on it reaches the window's
        // mousePressEvent like a press anywhere else.
        close->setTextInteractionFlags(Qt::NoTextInteraction);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins({});
        // The program's whole file version, where the splash shows its fixed text.
        QLabel* version = new QLabel(kProgramFileVersion);
        version->setObjectName("lVersion");
        version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        version->setContentsMargins(0, 0, 12, 0);
        layout->addWidget(NewNameplate(version, close));
    }

protected:
    void mousePressEvent(QMouseEvent*) override {
        Guard([this] { Accept(); });
    }
};

}  // namespace

QPixmap ProgramPicture(int size) {
    constexpr QRgb kShades[] = {0x1F5FA8, 0x4C8FD6, 0x8DBBEA, 0xD98E48};
    const qreal scale = qApp->devicePixelRatio();
    // The pixmap is sized in device pixels, so 128 at a ratio of 1.5 makes 192 x 192, while
    // painting goes on in logical units.
    QPixmap picture(QSize(size, size) * scale);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The tiles are laid out on a 100 x 100 grid, whatever size is asked for.
    painter.scale(size / 100.0, size / 100.0);
    for (int tile = 0; tile < 4; ++tile) {
        painter.setBrush(QColor(kShades[tile]));
        // The remainder gives the column and the quotient the row: tile 2 lies at 6, 52. Two tiles
        // of 42 with a gap of 4 leave a margin of 6 on each side.
        painter.drawRoundedRect(6 + tile % 2 * 46, 6 + tile / 2 * 46, 42, 42, 5, 5);
    }
    return picture;
}

std::unique_ptr<QWidget> ShowSplash() {
    std::unique_ptr<QWidget> splash(
        NewNameplate(Centred(QString("Version ") + kProgramVersion), Centred("Loading - Please Wait")));
    splash->setObjectName("fSplash");
    splash->setWindowFlags(Qt::SplashScreen);
    splash->resize(321, 394);
    // Centring uses the splash's own rectangle, so the resize has to come first.
    splash->move(splash->screen()->availableGeometry().center() - splash->rect().center());
    splash->show();
    // Start-up goes on without returning to the event loop, so the splash is painted here. Clicks
    // and keys stay queued meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return splash;
}

void ShowAbout() {
    AboutBox().ShowModal();
}

void RemindOfInclusivePrices(Company& company) {
    if (!IncludeGST(company))
        return;
    // The period starts when this first finds the company inclusive with no date stored. With 1
    // March stored, the reminder still shows on 11 March and stops on the 12th.
    if (company.All(System).IsNull(System.InfoSplashDate))
        company.ChangeSettings(System, {{System.InfoSplashDate, Today()}});
    if (Today() > company.Setting(System.InfoSplashDate) + kReminderDays)
        return;

    Window reminder("fInfoSplash", "Information Splash Screen");
    reminder.SetPreferredSize(429, 0);
    reminder.SetDefaultButton(reminder.CloseButton());
    Stack{
        Heading("GST Inclusive Reminder"),
        Paragraph("Please remember Kovra Zandor is now set to run INCLUSIVE of GST. Please make sure all prices are "
                  "entered with GST included."),
        Buttons{reminder.CloseButton()},
    }
        .AttachTo(&reminder);
    reminder.ShowModal();
}

}  // namespace kovra
