/*
 * Holds the settings, hooks and signature that the process shares, and compresses and decompresses
 * through a hook or zlib. Compress and Decompress turn the standard exceptions of either into one
 * error code for each direction.
 */
#include "engine/storage/engine_manager.h"

#include <zlib.h>

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/base/scope_exit.h"
#include "engine/storage/files/file_registry.h"

namespace dovudu {
namespace {

// Every table file carries its digest: it must never change.
constexpr std::string_view kBuiltInSignature = "DOVUDU_SIG";

Bytes Deflate(ConstByteSpan input, int level) {
    // compressBound gives the worst case, so the output fits in one call; compress2 then sets
    // `size` to the length really used.
    uLongf size = compressBound(input.size());
    Bytes output(size);
    if (compress2(output.data(), &size, input.data(), input.size(), level) != Z_OK) {
        RaiseError(DOVUDU_COMPRESS);
    }
    output.resize(size);
    return output;
}

// Stops once the output is larger than `maximumSize`.
Bytes Inflate(ConstByteSpan input, std::size_t maximumSize) {
    constexpr std::size_t kLargestStep = 1 << 26;
    z_stream stream{.next_in = const_cast<Byte*>(input.data()), .avail_in = static_cast<uInt>(input.size())};
    int result = inflateInit(&stream);
    const ScopeExit end([&] { inflateEnd(&stream); });
    Bytes output;
    while (result == Z_OK && output.size() <= maximumSize) {
        const std::size_t done = output.size();
        // The first step guesses a ratio of four, and later ones double the output, up to 64 MB a
        // step: 100 bytes of input get room for 464 bytes, then 928, then 1856.
        const std::size_t step = std::min(std::max(done, 4 * input.size() + 64), kLargestStep);
        output.resize(done + step);
        stream.next_out = output.data() + done;
        stream.avail_out = static_cast<uInt>(step);
        result = inflate(&stream, Z_NO_FLUSH);
        output.resize(output.size() - stream.avail_out);
    }
    // Input that is cut short or damaged ends here, and so does output that passed the maximum
    // before the stream ended.
    if (result != Z_STREAM_END) {
        RaiseError(DOVUDU_UNCOMPRESS);
    }
    return output;
}

}  // namespace

TDOVUDUEngineManager::TDOVUDUEngineManager() {
    SetSignature(kBuiltInSignature);
}

void TDOVUDUEngineManager::Reset() {
    FileRegistry::Memory().DropMemoryFiles();
    initialized_ = false;
}

void TDOVUDUEngineManager::SetSignature(std::string_view signature) {
    signature_ = signature;
    signatureDigest_ = MD5String(signature);
}

bool TDOVUDUEngineManager::AcceptsSignature(const MD5Digest& digest) const {
    // What was marked with the built-in signature is still accepted after SetSignature has set
    // another.
    return digest == signatureDigest_ || digest == MD5String(kBuiltInSignature);
}

Bytes TDOVUDUEngineManager::Compress(ConstByteSpan input, int level) const {
    try {
        return hooks.onCompress ? hooks.onCompress(input, level) : Deflate(input, level);
    } catch (const std::exception&) {
        RaiseError(DOVUDU_COMPRESS);
    }
}

Bytes TDOVUDUEngineManager::Decompress(ConstByteSpan input, std::size_t maximumSize) const {
    Bytes output;
    try {
        output = hooks.onDecompress ? hooks.onDecompress(input) : Inflate(input, maximumSize);
    } catch (const std::exception&) {
        RaiseError(DOVUDU_UNCOMPRESS);
    }
    // The hook is not told the maximum, and the last step of Inflate may pass it just as the
    // stream ends, so the size is checked for both.
    if (output.size() > maximumSize) {
        RaiseError(DOVUDU_UNCOMPRESS);
    }
    return output;
}

TDOVUDUEngineManager& EngineManager() {
    // Never destroyed: sessions may still be closing while the program ends.
    static auto& manager = *new TDOVUDUEngineManager;
    return manager;
}

}  // namespace dovudu
