#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace platform {

// One page as the scanner delivers it: rows of grey or red-green-blue samples, 1, 8 or 16 bits each, the first row at
// the top. Sixteen-bit samples are in the machine's byte order.
struct ScannedPage {
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    int depth = 8;
    bool colour = false;
    QByteArray samples;
};

struct ScannerDevice {
    QString name;   // what opens it
    QString label;  // what the user is shown
};

// The scanners of this workstation, through SANE. While another object of this class lives, it stands in for them.
class Scanners {
public:
    static Scanners& Current();

    virtual ~Scanners();
    Scanners(const Scanners&) = delete;
    Scanners& operator=(const Scanners&) = delete;

    // In the order the scanner library gives them; empty when there are none or it cannot be started.
    virtual std::vector<ScannerDevice> Devices() = 0;
    // The pages of one pass: one from a flatbed, each page in the feeder from a feeder. Throws UserError when the
    // scanner cannot be opened or fails; nothing is kept then.
    virtual std::vector<ScannedPage> Acquire(const QString& device) = 0;

protected:
    Scanners();

private:
    Scanners* previous_;
};

}  // namespace platform
