#pragma once

// A message is a 27-byte header, its data, and padding up to a multiple of 8:
//
//      0  16  digest of the engine's signature
//     16   4  size of the whole message
//     20   1  compression level used, plus 10 times the sender's own level where they differ
//     21   2  request code; in a reply 0, an error code, or DOVUDU_REMOTECALLBACK
//     23   4  size of the data, as sent
//
// An encrypted message is enciphered from offset 20 on.

#include <cstdint>
#include <functional>

#include "engine/base/bytes.h"
#include "engine/remote/socket.h"
#include "engine/storage/cipher.h"

namespace dovudu {

inline constexpr std::size_t kMessageHeaderSize = 27;
inline constexpr std::size_t kMaxMessageSize = 256 << 20;

struct Message {
    std::uint16_t code = 0;
    Bytes data;
    int senderLevel = 0;  // of compression
};

// A null cipher means that the message travels in clear.
Bytes EncodeMessage(const Message& message, TDOVUDUPassword* cipher);

// How one message is moved.
struct Transfer {
    Socket::Timeout timeout;                    // of each wait
    std::size_t maximumSize = kMaxMessageSize;  // of what is received, before and after decompression
    std::function<void(std::size_t bytesDone, std::size_t bytesInAll)> onProgress;
};

// Both throw EDOVUDUSocketException; receiving also for what is not a message.
void SendFrame(const Socket& socket, ConstByteSpan frame, const Transfer& transfer);
Message ReceiveMessage(const Socket& socket, TDOVUDUPassword* cipher, const Transfer& transfer);

}  // namespace dovudu
