/*
 * Copies a file's content into another file and back in pieces, so that only one piece, with its
 * compressed form, is in memory at a time. Writing and reading share a loop that passes on the
 * bytes still owed and takes back how many were dealt with. With a level other than 0, a marker
 * and a level byte come first, and a 32-bit size goes before each compressed piece; the reader
 * chooses its way of reading by that marker.
 */
#include "engine/storage/files/copy_stream.h"

#include "engine/base/md5.h"
#include "engine/storage/engine_manager.h"

namespace dovudu {
namespace {

constexpr std::int64_t kPieceSize = 65536;
constexpr std::int32_t kMaxCompressedPieceSize = 131072;

MD5Digest CompressedMarker() {
    return MD5String("DOVUDU_COMP");
}

// Calls copyPiece(bytes still owed), which answers with the bytes it copied, until none are owed.
template <typename CopyPiece>
void CopyPieces(std::int64_t totalBytes, const CopyProgress& progress, CopyPiece copyPiece) {
    int reported = 0;
    const auto report = [&](int percent) {
        reported = percent;
        if (progress.onProgress) {
            progress.onProgress(percent);
        }
    };
    report(0);
    // Each call has to copy at least one byte, or the loop never ends. With a step of 5 and 64
    // pieces, the fourth piece is reported as 6 percent; the next report needs 11, and comes at
    // the eighth piece as 12.
    for (std::int64_t done = 0; done < totalBytes;) {
        done += copyPiece(totalBytes - done);
        const auto percent = static_cast<int>(100.0L * done / totalBytes);
        if (done < totalBytes && percent >= reported + progress.step) {
            report(percent);
        }
    }
    report(100);
}

Bytes ReadPlainPiece(TDOVUDUEngineFile& source, std::int64_t owed) {
    Bytes piece(std::min(owed, kPieceSize));
    source.Read(piece);
    return piece;
}

Bytes ReadCompressedPiece(TDOVUDUEngineFile& stream, std::int64_t owed) {
    const auto size = stream.ReadValue<std::int32_t>();
    // Checked before the buffer is made, so that a damaged size, negative or huge, raises and is
    // never allocated.
    if (size < 1 || size > kMaxCompressedPieceSize) {
        stream.Raise(DOVUDU_READERR);
    }
    Bytes compressed(size);
    stream.Read(compressed);
    return EngineManager().Decompress(compressed, std::min(owed, kPieceSize));
}

// Moves past the marker and the level when they are there.
bool SkipMarker(TDOVUDUEngineFile& stream) {
    MD5Digest start{};
    // This read leaves the position alone and may come back short, so a stream without the marker
    // is read as plain from its first byte.
    if (stream.ReadSomeAt(stream.GetPos(), start) != start.size() || start != CompressedMarker()) {
        return false;
    }
    stream.Seek(stream.GetPos() + std::ssize(start) + 1);
    return true;
}

}  // namespace

void WriteCopyStream(TDOVUDUEngineFile& source, TDOVUDUEngineFile& stream, int level, const CopyProgress& progress) {
    if (level != 0) {
        stream.Write(CompressedMarker());
        stream.WriteValue<Byte>(static_cast<Byte>(level));
    }
    source.Seek(0);
    CopyPieces(source.GetSize(), progress, [&](std::int64_t owed) {
        const Bytes piece = ReadPlainPiece(source, owed);
        if (level == 0) {
            stream.Write(piece);
        } else {
            const Bytes compressed = EngineManager().Compress(piece, level);
            stream.WriteValue<std::int32_t>(static_cast<std::int32_t>(compressed.size()));
            stream.Write(compressed);
        }
        return std::ssize(piece);
    });
}

void ReadCopyStream(TDOVUDUEngineFile& stream, std::int64_t totalBytes, TDOVUDUEngineFile* target,
                    const CopyProgress& progress) {
    if (totalBytes < 0) {
        stream.Raise(DOVUDU_READERR);
    }
    const auto readPiece = SkipMarker(stream) ? ReadCompressedPiece : ReadPlainPiece;
    CopyPieces(totalBytes, progress, [&](std::int64_t owed) {
        const Bytes piece = readPiece(stream, owed);
        if (target) {
            // The bytes already restored are the offset: of 100000 bytes, the second piece finds
            // 34464 owed and goes to 65536.
            target->WriteAt(totalBytes - owed, piece);
        }
        return std::ssize(piece);
    });
    if (target) {
        // Cuts off what longer earlier content left past the new end.
        target->SetSize(totalBytes);
    }
}

void CopyFileContent(TDOVUDUEngineFile& source, TDOVUDUEngineFile& target) {
    target.Seek(0);
    WriteCopyStream(source, target, 0);
    target.SetSize(target.GetPos());
}

}  // namespace dovudu
