/*
 * Encrypts and decrypts buffers block by block under the digest of a password, through the
 * engine's hooks where set and through Blowfish otherwise. Both directions share one loop, which
 * resets the chain when it ends.
 */
#include "engine/storage/cipher.h"

#include "engine/base/scope_exit.h"
#include "engine/storage/engine_manager.h"

namespace dovudu {

// blowfish_ is keyed from digest_, so digest_ must stay declared before it.
TDOVUDUPassword::TDOVUDUPassword(std::string_view text) : text_(text), digest_(MD5String(text)), blowfish_(digest_) {
    if (const auto& onCryptoInit = EngineManager().hooks.onCryptoInit) {
        hookContext_ = onCryptoInit(digest_);
    }
}

template <typename Hook>
void TDOVUDUPassword::Run(ByteSpan buffer, const Hook& hook, void (Blowfish::*builtIn)(Blowfish::BlockSpan)) {
    void* const context = hookContext_.empty() ? static_cast<void*>(&blowfish_) : hookContext_.data();
    const auto reset = [&] {
        blowfish_.Reset();
        if (const auto& onCryptoReset = EngineManager().hooks.onCryptoReset) {
            onCryptoReset(context);
        }
    };
    // Covers a hook that throws; a run that succeeds resets at the end. Either way the next call
    // starts a new chain.
    const ScopeFailure resetOnFailure(reset);
    for (; buffer.size() >= Blowfish::kBlockSize; buffer = buffer.subspan(Blowfish::kBlockSize)) {
        if (hook) {
            hook(context, buffer.data());
        } else {
            (blowfish_.*builtIn)(buffer.first<Blowfish::kBlockSize>());
        }
    }
    reset();
}

void TDOVUDUPassword::Encrypt(ByteSpan buffer) {
    Run(buffer, EngineManager().hooks.onEncryptBlock, &Blowfish::Encrypt);
}

void TDOVUDUPassword::Decrypt(ByteSpan buffer) {
    Run(buffer, EngineManager().hooks.onDecryptBlock, &Blowfish::Decrypt);
}

MD5Digest TDOVUDUPassword::TableDigest() {
    MD5Digest digest = digest_;
    Encrypt(digest);
    return digest;
}

// The digest is taken by value, so decrypting it in place leaves the caller's copy as it was.
bool TDOVUDUPassword::CompareDigest(MD5Digest tableDigest) {
    Decrypt(tableDigest);
    return tableDigest == digest_;
}

}  // namespace dovudu
