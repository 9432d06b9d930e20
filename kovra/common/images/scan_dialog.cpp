// Pages from a scanner, gathered into a strip; those chosen become images of the document.

#include <QBuffer>
#include <QComboBox>
#include <QListWidget>

#include "kovra/common/images/images.h"
#include "kovra/common/kovra_window.h"
#include "kovra/procs/counters.h"
#include "platform/services/scanner.h"

namespace kovra {
namespace {

// The window keeps the chosen scanner under the name it has always had in the settings.
constexpr char kSettingsSection[] = "fRecScan";
constexpr char kDeviceKey[] = "eScanDevices_ItemIndex";
constexpr int kThumbnail = 200;
constexpr int kBorder = 10;

// Turns scanner samples into an 8-bit image, grey or with three samples to a pixel. Rows are
// converted one at a time because source rows are bytesPerLine apart while QImage pads its own
// rows to four bytes.
QImage ToImage(const platform::ScannedPage& page) {
    const QImage::Format format = page.colour ? QImage::Format_RGB888 : QImage::Format_Grayscale8;
    QImage image(page.width, page.height, format);
    const int channels = page.colour ? 3 : 1;
    for (int y = 0; y < page.height; ++y) {
        // The row number is widened before the multiplication, so that the offset into a large
        // page does not overflow an int.
        const auto* in = reinterpret_cast<const uchar*>(page.samples.constData()) + qsizetype(y) * page.bytesPerLine;
        uchar* out = image.scanLine(y);
        for (int x = 0; x < page.width * channels; ++x) {
            if (page.depth == 8)
                out[x] = in[x];
            else if (page.depth == 16)
                out[x] = uchar(reinterpret_cast<const quint16*>(in)[x] >> 8);
            else  // one bit, 1 for black
                out[x] = (in[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
        }
    }
    return image;
}

// Lists the scanners afresh each time it opens.
class ScannerList : public QComboBox {
public:
    explicit ScannerList(const QString& name) { setObjectName(name); }

    // Keeps the choice by device name, as positions may shift between fills. When that device is
    // no longer listed, findData gives -1 and nothing is chosen.
    void Fill() {
        const WaitCursor busy;
        const QString chosen = currentData().toString();
        clear();
        for (const platform::ScannerDevice& device : platform::Scanners::Current().Devices())
            addItem(device.label, device.name);
        setCurrentIndex(findData(chosen));
    }

    void showPopup() override {
        Guard([this] { Fill(); });
        QComboBox::showPopup();
    }
};

// Finds the scanners once the window is shown, adds a thumbnail for each page scanned, and writes
// the selected pages to the images table only when the window is accepted. The list widget is the
// only store until then: each item holds its page at full size.
class ScanDialog : public KovraWindow {
public:
    ScanDialog(Office& office, const TranKey& document)
        : KovraWindow(office, Windows::ImageScan.name, "Receipt Scan"), document_(document) {
        // The base constructor has already made this call with the window's own name; this one,
        // coming after it, names the section that also holds the scanner.
        KeepStateIn(UserSettings(), kSettingsSection);
        lvThumbnails.setObjectName("lvThumbnails");
        lvThumbnails.setViewMode(QListView::IconMode);
        lvThumbnails.setFlow(QListView::LeftToRight);
        lvThumbnails.setWrapping(false);
        lvThumbnails.setIconSize({kThumbnail, kThumbnail});
        lvThumbnails.setGridSize({kThumbnail + 2 * kBorder, kThumbnail + 2 * kBorder + 20});
        // Each click switches one page on or off and leaves the others as they are.
        lvThumbnails.setSelectionMode(QAbstractItemView::MultiSelection);
        // Items cannot be dragged about, so the strip stays in the order of scanning, which is the
        // order Store uses.
        lvThumbnails.setMovement(QListView::Static);
        lvThumbnails.setStyleSheet(
            "QListWidget::item:selected { border: 3px solid red; background: transparent; color: palette(text); }");
        lvThumbnails.setMinimumHeight(kThumbnail + 2 * kBorder + 40);
        QObject::connect(&lvThumbnails, &QListWidget::itemSelectionChanged, &lvThumbnails, [this] { ShowSelected(); });
        Stack{
            Across{"Choose Scanner", eScanDevices, bStart, Stretch, lSelected},
            &lvThumbnails,
            Buttons{bSelectAll, bSelectNone, Stretch, OkButton(), CancelButton()},
        }
            .AttachTo(this);
        eScanDevices.setMinimumWidth(320);
        SetPreferredSize(1000, 420);
        SetFirstFocus(bStart);
        AfterShow += [this] { FindScanners(); };
        // What is kept is the position in the list, not the device name; FindScanners reads it
        // back as such.
        AfterClose +=
            [this] { UserSettings().WriteInteger(kSettingsSection, kDeviceKey, eScanDevices.currentIndex()); };
        BeforeAccept += [this] { Store(); };
    }

private:
    void FindScanners() {
        eScanDevices.Fill();
        const int stored = UserSettings().ReadInteger(kSettingsSection, kDeviceKey, -1);
        // A position beyond the list selects nothing: a stored 2 with only two scanners gives -1,
        // as does having nothing stored.
        eScanDevices.setCurrentIndex(stored < eScanDevices.count() ? stored : -1);
        lSelected.SetText(eScanDevices.count() == 0 ? "No scanner was found." : Selected());
    }

    QString Selected() const {
        return QString("Selected : %1 of %2").arg(lvThumbnails.selectedItems().size()).arg(lvThumbnails.count());
    }
    void ShowSelected() { lSelected.SetText(Selected()); }

    // Scans from one device, round after round, until the user says no. The device is read once
    // before the loop, so all rounds use the same one.
    void StartScanning() {
        // A scanner switched on after the window opened is picked up here. This fill had no
        // earlier choice to restore, so the user is then asked to select a device.
        if (eScanDevices.count() == 0)
            eScanDevices.Fill();
        if (eScanDevices.currentIndex() < 0) {
            eScanDevices.setFocus();
            ErrorInfo(eScanDevices.count() == 0 ? "No scanner was found. Please check that it is switched on and "
                                                  "connected, then try again."
                                                : "Please select a device to use for scanning.");
            return;
        }
        const QString device = eScanDevices.currentData().toString();
        do {
            std::vector<platform::ScannedPage> pages;
            {
                // The inner block ends the wait cursor before the question is put to the user.
                const WaitCursor busy;
                pages = platform::Scanners::Current().Acquire(device);
            }
            for (const platform::ScannedPage& page : pages)
                AddThumbnail(ToImage(page));
        } while (Question("Continue Scanning ?"));
        // Selects the whole strip, including pages from earlier scans that had been deselected.
        lvThumbnails.selectAll();
        // Needed even when the selection has not changed, for instance when no page came: the
        // label may still say that no scanner was found.
        ShowSelected();
    }

    // The icon is only a reduced copy: a page of 2480 by 3508 shrinks to about 141 by 200. The
    // page itself goes into the item's user data, from which Store makes the JPEG.
    void AddThumbnail(const QImage& page) {
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(page.scaled(
                                             kThumbnail, kThumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation))),
                                         QString("Page %1").arg(lvThumbnails.count() + 1));
        item->setData(Qt::UserRole, page);
        lvThumbnails.addItem(item);
    }

    // Each chosen page as a JPEG picture, in strip order, all or none. Nothing is stored before this.
    void Store() {
        // All pages are encoded before the table is opened or the transaction begun, so a page
        // that cannot be encoded stops the work with nothing written.
        std::vector<QByteArray> chosen;
        for (int n = 0; n < lvThumbnails.count(); ++n) {
            QListWidgetItem* item = lvThumbnails.item(n);
            if (!item->isSelected())
                continue;
            // The reference holds only until the next emplace_back, which may move the vector's
            // elements; the buffer writing through it ends with this pass of the loop.
            QByteArray& jpeg = chosen.emplace_back();
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            if (!item->data(Qt::UserRole).value<QImage>().save(&buffer, "JPG"))
                throw UserError("The scanned page could not be kept as a JPEG picture.");
        }
        CompanyTable& tImages = Table(TranImages);
        Transaction transaction(company_);
        // The next image number is asked for page by page, after the page before has been posted,
        // not once for the whole batch.
        for (const QByteArray& jpeg : chosen) {
            tImages.Append();
            Apply({{TranImages.TranNo, document_.no},
                   {TranImages.TranType, document_.type},
                   {TranImages.ImageNo, NextImageNo(company_, document_)},
                   {TranImages.ImgScan, jpeg}},
                  tImages);
            tImages.Post();
        }
        // Reached only when every page has been posted; an exception on the way leaves the
        // function before it.
        transaction.Commit();
    }

    const TranKey document_;
    ScannerList eScanDevices{"eScanDevices"};
    Button bStart{"bStart", "Start Scanning", [this] { StartScanning(); }};
    Label lSelected{"lSelected", "Selected : 0 of 0"};
    QListWidget lvThumbnails;
    Button bSelectAll{"bSelectAll", "Select All", [this] {
                          lvThumbnails.selectAll();
                          ShowSelected();
                      }};
    Button bSelectNone{"bSelectNone", "Select None", [this] {
                           lvThumbnails.clearSelection();
                           ShowSelected();
                       }};
};

}  // namespace

// ScanDialog is local to this file, so this registration is how the rest of the program gets to
// open it.
void RegisterImageScan(WindowRegistry& registry) {
    registry.Add<ScanDialog>(Windows::ImageScan);
}

}  // namespace kovra
