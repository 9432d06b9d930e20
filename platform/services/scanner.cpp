/*
 * Reads pages from scanners through SANE, or lets another object stand in for them. Devices and
 * Acquire each hold a SaneSession of their own, so the library is started and ended within one
 * call. Acquire opens a Device inside the session, asks it whether a feeder is in use, and calls
 * ReadPage once or until the feeder is empty. When it throws, unwinding closes the device before
 * the library. Constructors and destructors track the object in charge through current and
 * previous_.
 */
#include "platform/services/scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cstring>
#include <optional>
#include <utility>

#include "platform/core/errors.h"

namespace platform {
namespace {

// Holds the library open for one piece of work. SANE reads its configuration (SANE_CONFIG_DIR) when it starts.
class SaneSession {
public:
    SaneSession() { ok_ = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD; }
    ~SaneSession() {
        if (ok_)
            sane_exit();
    }
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;

    bool Ok() const { return ok_; }

private:
    bool ok_ = false;
};

class Device {
public:
    Device(const QString& name) {
        const SANE_Status status = sane_open(name.toUtf8().constData(), &handle_);
        if (status != SANE_STATUS_GOOD)
            throw UserError(QString("The scanner %1 could not be opened: %2.").arg(name, sane_strstatus(status)));
    }
    ~Device() {
        // SANE wants the cancel after the last page too, not just to break off a scan.
        sane_cancel(handle_);
        sane_close(handle_);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Whether the pages come from a feeder, so that a pass goes on until it is empty.
    bool FeedsPages() const {
        // Option 0 holds the number of options, so the search starts at 1; a null descriptor marks
        // the end.
        for (SANE_Int n = 1;; ++n) {
            const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle_, n);
            if (!option)
                return false;
            if (!option->name || std::strcmp(option->name, SANE_NAME_SCAN_SOURCE) != 0 ||
                option->type != SANE_TYPE_STRING)
                continue;
            QByteArray value(option->size + 1, '\0');
            if (sane_control_option(handle_, n, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
                return false;
            const QString source = QString::fromUtf8(value.constData());
            // "ADF Duplex" counts as a feeder, "Flatbed" does not. Without a readable source
            // option the device is treated as a flatbed and gives one page.
            return source.contains("ADF", Qt::CaseInsensitive) || source.contains("Feeder", Qt::CaseInsensitive);
        }
    }

    // Nothing when the feeder is empty.
    std::optional<ScannedPage> ReadPage() {
        ScannedPage page;
        bool first = true;
        for (;;) {
            const SANE_Status started = sane_start(handle_);
            // An empty feeder ends the pass only between pages; once part of a page has come, it
            // is a failure.
            if (started == SANE_STATUS_NO_DOCS && first)
                return std::nullopt;
            Check(started);
            SANE_Parameters frame;
            // Asked after sane_start, because before it the figures are only an estimate.
            Check(sane_get_parameters(handle_, &frame));
            if (frame.format != SANE_FRAME_GRAY && frame.format != SANE_FRAME_RGB)
                throw UserError(
                    "The scanner sends its colours one at a time, which is not supported. Please choose "
                    "another mode for it.");
            if (frame.depth != 1 && frame.depth != 8 && frame.depth != 16)
                throw UserError(
                    QString("The scanner sends %1 bits a sample, which is not supported.").arg(frame.depth));
            page.width = frame.pixels_per_line;
            page.bytesPerLine = frame.bytes_per_line;
            page.depth = frame.depth;
            page.colour = frame.format == SANE_FRAME_RGB;
            Read(page.samples);
            first = false;
            if (frame.last_frame)
                break;
        }
        // The rows are counted from the bytes received, as a frame may not know its length in
        // advance. With 100 bytes a line, 1050 bytes make 10 rows and the odd 50 are cut off.
        page.height = page.bytesPerLine > 0 ? static_cast<int>(page.samples.size() / page.bytesPerLine) : 0;
        page.samples.truncate(page.height * page.bytesPerLine);
        if (page.width <= 0 || page.height <= 0)
            throw UserError("The scanner sent an empty page.");
        return page;
    }

private:
    void Read(QByteArray& samples) {
        std::vector<SANE_Byte> buffer(64 * 1024);
        for (;;) {
            SANE_Int length = 0;
            const SANE_Status status = sane_read(handle_, buffer.data(), static_cast<SANE_Int>(buffer.size()), &length);
            if (status == SANE_STATUS_EOF)
                return;
            Check(status);
            samples.append(reinterpret_cast<const char*>(buffer.data()), length);
        }
    }

    static void Check(SANE_Status status) {
        if (status != SANE_STATUS_GOOD)
            throw UserError(QString("The scanner failed: %1.").arg(sane_strstatus(status)));
    }

    SANE_Handle handle_ = nullptr;
};

class SaneScanners final : public Scanners {
public:
    std::vector<ScannerDevice> Devices() override {
        const SaneSession session;
        std::vector<ScannerDevice> devices;
        const SANE_Device** list = nullptr;
        if (!session.Ok() || sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
            return devices;
        // A null pointer ends the list. It belongs to SANE and is gone after the session, so its
        // texts are copied.
        for (; *list; ++list) {
            const SANE_Device& device = **list;
            const QString name = QString::fromUtf8(device.name);
            devices.push_back(
                {name,
                 QString("%1 %2 (%3)").arg(QString::fromUtf8(device.vendor), QString::fromUtf8(device.model), name)});
        }
        return devices;
    }

    std::vector<ScannedPage> Acquire(const QString& name) override {
        const SaneSession session;
        if (!session.Ok())
            throw UserError("The scanner library could not be started.");
        Device device(name);
        std::vector<ScannedPage> pages;
        const bool feeder = device.FeedsPages();
        // A flatbed stops after one page, since another sane_start would scan the same glass
        // again. If a later page from a feeder fails, the ones already read are lost with the
        // exception.
        while (std::optional<ScannedPage> page = device.ReadPage()) {
            pages.push_back(std::move(*page));
            if (!feeder)
                break;
        }
        return pages;
    }
};

Scanners* current = nullptr;

}  // namespace

// Each object puts back the one it found, so they must be destroyed in the reverse order of their
// making.
Scanners::Scanners() : previous_(std::exchange(current, this)) {}

Scanners::~Scanners() {
    current = previous_;
}

Scanners& Scanners::Current() {
    if (!current) {
        // Built on the first call that finds nothing standing in. The base constructor already
        // enters it in current.
        static SaneScanners workstation;
        current = &workstation;
    }
    return *current;
}

}  // namespace platform
