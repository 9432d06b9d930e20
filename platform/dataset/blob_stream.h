#pragma once

#include <QBuffer>

#include "platform/dataset/dataset.h"

namespace platform {

// The bytes of a BLOB field of the current row. It works on a copy, and stores that at the end if it has changed. A
// stream made with BlobMode::Write starts empty.
class BlobStream : public QBuffer {
public:
    BlobStream(Field& field, BlobMode mode);
    ~BlobStream() override;

    // A negative position or size throws.
    bool seek(qint64 position) override;
    void SetSize(qint64 size);  // zeros fill what is added
    void Truncate() { SetSize(pos()); }

private:
    Field& field_;
    QByteArray original_;
};

}  // namespace platform
