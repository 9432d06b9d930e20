/*
 * Lets code edit a BLOB field as a QBuffer: the constructor copies the bytes in, and the
 * destructor stores them if they differ. The field must outlive the stream.
 */
#include "platform/dataset/blob_stream.h"

#include <QDebug>

namespace platform {
namespace {

void CheckOffset(qint64 offset) {
    if (offset < 0)
        throw DatasetError("Invalid BLOB offset");
}

}  // namespace

BlobStream::BlobStream(Field& field, BlobMode mode) : field_(field), original_(field.AsBytes()) {
    // setData works only while the buffer is closed, so it comes before open. With BlobMode::Write
    // the old bytes stay in original_ alone, so a stream left empty clears a field that held
    // something.
    if (mode != BlobMode::Write)
        setData(original_);
    open((mode == BlobMode::Read ? ReadOnly : ReadWrite) | Unbuffered);
}

BlobStream::~BlobStream() {
    try {
        // The stream must still be open here, because isWritable is false after close and nothing
        // is then stored.
        if (isWritable() && data() != original_)
            field_.SetValue(data());
    } catch (const std::exception& error) {
        // A destructor must not throw, so a refused value is only logged and the caller does not
        // learn of it.
        qWarning() << "The value of" << field_.Name() << "was refused:" << error.what();
    }
}

bool BlobStream::seek(qint64 position) {
    CheckOffset(position);
    return QBuffer::seek(position);
}

void BlobStream::SetSize(qint64 size) {
    CheckOffset(size);
    if (!isWritable())
        throw DatasetError(QString("Field '%1' cannot be modified").arg(field_.DisplayLabel()));
    // leftJustified both pads and, with its last argument true, cuts. The position stays where it
    // was.
    buffer() = data().leftJustified(size, '\0', true);
}

}  // namespace platform
