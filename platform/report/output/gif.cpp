// The GIF export: every sheet in one picture, as the other picture formats have them, brought down to 256 colours.

#include <gif_lib.h>

#include <bit>

#include "platform/core/errors.h"
#include "platform/report/output/writers.h"

namespace platform::report {
namespace {

[[noreturn]] void Fail(int error) {
    throw UserError(QString("Could not make the picture: %1.").arg(GifErrorString(error)));
}

// The library hands over its output here; UserData is the byte array given to EGifOpen. Returning
// the full length reports success.
int Append(GifFileType* file, const GifByteType* bytes, int length) {
    static_cast<QByteArray*>(file->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

// A colour map holds a power of two of colours, at least two.
using ColourMap = std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)>;

ColourMap MapOf(const QList<QRgb>& colours) {
    // The library refuses other sizes. 200 colours get a map of 256 and a single colour gets a map
    // of 2; the entries left over are black.
    const int size = static_cast<int>(std::bit_ceil(std::max<size_t>(colours.size(), 2)));
    ColourMap map(GifMakeMapObject(size, nullptr), GifFreeMapObject);
    if (!map)
        Fail(E_GIF_ERR_NOT_ENOUGH_MEM);
    for (int i = 0; i < size; ++i) {
        const QRgb colour = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        map->Colors[i] = {static_cast<GifByteType>(qRed(colour)), static_cast<GifByteType>(qGreen(colour)),
                          static_cast<GifByteType>(qBlue(colour))};
    }
    return map;
}

}  // namespace

QByteArray WriteGif(const Document& document) {
    // Indexed8 keeps one byte per pixel, an index into the colour table, which is the row layout
    // that EGifPutLine takes. Dithering spreads the error of the colours that are lost.
    const QImage picture = Strip(document).convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    const ColourMap map = MapOf(picture.colorTable());

    QByteArray bytes;
    int error = 0;
    GifFileType* file = EGifOpen(&bytes, Append, &error);
    if (!file)
        Fail(error);
    // EGifCloseFile frees the file even when it fails, so the pointer is cleared at once and the
    // error comes back through a separate variable.
    const auto close = [&file] {
        int closeError = 0;
        const bool closed = EGifCloseFile(std::exchange(file, nullptr), &closeError) == GIF_OK;
        return closed ? 0 : closeError;
    };
    try {
        // The map is given for the whole screen; the image passes none of its own and so uses that
        // one.
        if (EGifPutScreenDesc(file, picture.width(), picture.height(), map->BitsPerPixel, 0, map.get()) != GIF_OK ||
            EGifPutImageDesc(file, 0, 0, picture.width(), picture.height(), false, nullptr) != GIF_OK)
            Fail(file->Error);
        for (int y = 0; y < picture.height(); ++y) {
            // The library takes the row as writable, but only reads it.
            auto* row = const_cast<GifPixelType*>(picture.constScanLine(y));
            if (EGifPutLine(file, row, picture.width()) != GIF_OK)
                Fail(file->Error);
        }
    } catch (...) {
        // The exception already holds its message, so the file can be freed here. An error in
        // closing is dropped in favour of the first one.
        close();
        throw;
    }
    // Closing writes the end of the file, so a failure here means that the picture is incomplete.
    if (const int closeError = close())
        Fail(closeError);
    return bytes;
}

}  // namespace platform::report
