#pragma once

#include <string>
#include <string_view>

#include "engine/base/blowfish.h"
#include "engine/base/bytes.h"
#include "engine/base/md5.h"

namespace dovudu {

// A password with the cipher that its digest keys: Blowfish in CBC mode, unless the engine's hooks replace it.
// One object serves one thread at a time.
class TDOVUDUPassword {
public:
    explicit TDOVUDUPassword(std::string_view text);

    const std::string& Text() const { return text_; }

    // In place, on the whole 8-byte blocks; a shorter tail stays as it is. Each call starts a new chain.
    void Encrypt(ByteSpan buffer);
    void Decrypt(ByteSpan buffer);

    // What a table that is encrypted with this password holds in its header, and the test of it.
    MD5Digest TableDigest();
    bool CompareDigest(MD5Digest tableDigest);

private:
    template <typename Hook>
    void Run(ByteSpan buffer, const Hook& hook, void (Blowfish::*builtIn)(Blowfish::BlockSpan));

    std::string text_;
    MD5Digest digest_;
    Blowfish blowfish_;
    Bytes hookContext_;
};

}  // namespace dovudu
