#include "engine/remote/protocol/message.h"

#include "engine/base/errors.h"
#include "engine/base/values/numbers.h"
#include "engine/storage/engine_manager.h"

namespace dovudu {
namespace {

constexpr std::size_t kTotalSizeOffset = 16;
constexpr std::size_t kCompressionOffset = 20;
constexpr std::size_t kCodeOffset = 21;
constexpr std::size_t kDataSizeOffset = 23;
constexpr std::size_t kAlignment = 8;
constexpr std::size_t kSmallestMessage = BlockOffset(kMessageHeaderSize, kAlignment);
constexpr std::size_t kPieceSize = 65536;

// Compressing a few bytes costs more than it saves.
int LevelFor(const Message& message) {
    return message.data.size() <= 16     ? 0
           : message.data.size() <= 1024 ? std::min(message.senderLevel, 1)
                                         : message.senderLevel;
}

void Require(bool wellFormed) {
    if (!wellFormed)
        throw EDOVUDUSocketException("The message is malformed");
}

// The buffer grows with what arrives, not with what is announced.
void ReceiveUpTo(const Socket& socket, Bytes& frame, std::size_t size, const Transfer& transfer) {
    for (std::size_t done = frame.size(); done < size;) {
        frame.resize(std::min(size, done + kPieceSize));
        done += socket.Receive(ByteSpan(frame).subspan(done), transfer.timeout);
        if (transfer.onProgress && done < size && size > kSmallestMessage)
            transfer.onProgress(done, size);
    }
}

}  // namespace

Bytes EncodeMessage(const Message& message, TDOVUDUPassword* cipher) {
    const int level = LevelFor(message);
    const Bytes compressed = level > 0 ? EngineManager().Compress(message.data, level) : Bytes();
    const Bytes& data = level > 0 ? compressed : message.data;
    if (std::max(data.size(), message.data.size()) > kMaxMessageSize - kSmallestMessage)
        RaiseError(DOVUDU_REMOTEUNKNOWN, {.message = "There is too much data for one message"});

    Bytes frame(BlockOffset(kMessageHeaderSize + data.size(), kAlignment));
    WriteLE<MD5Digest>(frame.data(), EngineManager().SignatureDigest());
    WriteLE<std::int32_t>(&frame[kTotalSizeOffset], static_cast<std::int32_t>(frame.size()));
    frame[kCompressionOffset] =
        static_cast<Byte>(level == message.senderLevel ? level : level + 10 * message.senderLevel);
    WriteLE<std::uint16_t>(&frame[kCodeOffset], message.code);
    WriteLE<std::int32_t>(&frame[kDataSizeOffset], static_cast<std::int32_t>(data.size()));
    std::ranges::copy(data, &frame[kMessageHeaderSize]);
    if (cipher)
        cipher->Encrypt(ByteSpan(frame).subspan(kCompressionOffset));
    return frame;
}

void SendFrame(const Socket& socket, ConstByteSpan frame, const Transfer& transfer) {
    for (std::size_t done = 0; done < frame.size();) {
        const ConstByteSpan piece = frame.subspan(done, std::min(kPieceSize, frame.size() - done));
        socket.Send(piece, transfer.timeout);
        done += piece.size();
        if (transfer.onProgress)
            transfer.onProgress(done, frame.size());
    }
}

Message ReceiveMessage(const Socket& socket, TDOVUDUPassword* cipher, const Transfer& transfer) {
    Bytes frame;
    ReceiveUpTo(socket, frame, kSmallestMessage, transfer);
    const std::size_t size = ReadLE<std::uint32_t>(&frame[kTotalSizeOffset]);
    Require(EngineManager().AcceptsSignature(ReadLE<MD5Digest>(frame.data())));
    Require(size >= kSmallestMessage && size <= transfer.maximumSize && size % kAlignment == 0);
    ReceiveUpTo(socket, frame, size, transfer);
    if (transfer.onProgress)
        transfer.onProgress(size, size);

    if (cipher)
        cipher->Decrypt(ByteSpan(frame).subspan(kCompressionOffset));
    const int compression = frame[kCompressionOffset];
    const std::size_t dataSize = ReadLE<std::uint32_t>(&frame[kDataSizeOffset]);
    Require(compression < 100 && dataSize <= size - kMessageHeaderSize);
    const ConstByteSpan data = ConstByteSpan(frame).subspan(kMessageHeaderSize, dataSize);
    try {
        return {ReadLE<std::uint16_t>(&frame[kCodeOffset]),
                compression % 10 == 0 ? Bytes(data.begin(), data.end())
                                      : EngineManager().Decompress(data, transfer.maximumSize),
                compression < 10 ? compression : compression / 10};
    } catch (const EDOVUDUEngineError& error) {
        throw EDOVUDUSocketException(error.what());
    }
}

}  // namespace dovudu
