/*
 * Hashes passwords and encrypts small secrets with libsodium. Both password hashes and passphrase
 * keys come from Stretch, while the user's own key is random and kept in a file. Binary results
 * travel as base 64 text, and the decoding helpers answer bad text with empty bytes, which callers
 * detect by length.
 */
#include "platform/core/secrets.h"

#include <sodium.h>

#include <QFile>
#include <QLockFile>

#include "platform/core/errors.h"
#include "platform/core/paths.h"

namespace platform {
namespace {

// A hash is the mark, then salt and digest in base 64. The mark stands for the costs: new costs need a new mark.
constexpr QLatin1StringView kHashMark("$a1$");
constexpr int kSaltBytes = crypto_pwhash_SALTBYTES;
constexpr int kDigestBytes = 17;
// The two costs also shape the key of SecretBox::FromPassphrase. Changing them makes secrets
// already protected with a passphrase unreadable, besides the stored password hashes.
constexpr int kPasses = 2;
constexpr size_t kMemoryBytes = 19 << 20;
// Salt and digest are 16 + 17 = 33 bytes, a multiple of 3, so base 64 needs no padding: 44
// characters, and 48 with the mark.
static_assert(kHashMark.size() + (kSaltBytes + kDigestBytes) / 3 * 4 == kPasswordHashLength);

constexpr int kKeyBytes = crypto_secretbox_KEYBYTES;
constexpr int kNonceBytes = crypto_secretbox_NONCEBYTES;
constexpr int kMacBytes = crypto_secretbox_MACBYTES;

void StartSodium() {
    // sodium_init gives 1 when the library is already started, so only a negative result is a
    // failure and repeated calls do no harm.
    if (sodium_init() < 0)
        throw UserError("The encryption library cannot be started");
}

unsigned char* Writable(QByteArray& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

const unsigned char* Readable(const QByteArray& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

// The same password, salt and length give the same bytes, which is what verification and shared
// keys rest on. `salt` must hold kSaltBytes bytes, since the library reads that many without being
// told the length.
QByteArray Stretch(const QString& password, const QByteArray& salt, int length) {
    StartSodium();
    const QByteArray text = password.toUtf8();
    QByteArray digest(length, '\0');
    if (crypto_pwhash(Writable(digest), length, text.constData(), text.size(), Readable(salt), kPasses, kMemoryBytes,
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw UserError("There is not enough memory to check a password");
    }
    return digest;
}

QByteArray FromBase64(QStringView text) {
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return result ? *result : QByteArray();
}

QByteArray SaltAndDigest(const QString& hash) {
    return hash.startsWith(kHashMark) ? FromBase64(hash.mid(kHashMark.size())) : QByteArray();
}

void CreateKeyFile(const QString& path) {
    QFile file(path);
    // NewOnly refuses to overwrite an existing key, which would make all that it protects
    // unreadable. The permissions are set at creation, so the file is at no time open to other
    // users.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        throw UserError(QString("Cannot write %1: %2").arg(path, file.errorString()));
    if (file.write(RandomBytes(kKeyBytes)) != kKeyBytes || !file.flush()) {
        // The reason is saved first because remove clears the error. A partly written file must
        // go, or ForUser would find it and call it damaged.
        const QString reason = file.errorString();
        file.remove();
        throw UserError(QString("Cannot write %1: %2").arg(path, reason));
    }
}

}  // namespace

QString HashPassword(const QString& password) {
    const QByteArray salt = RandomBytes(kSaltBytes);
    // The salt is new each time, so hashing one password twice gives different texts. Compare with
    // VerifyPassword, never by text.
    return kHashMark + QString::fromLatin1((salt + Stretch(password, salt, kDigestBytes)).toBase64());
}

bool IsPasswordHash(const QString& text) {
    return SaltAndDigest(text).size() == kSaltBytes + kDigestBytes;
}

bool VerifyPassword(const QString& password, const QString& hash) {
    // This also ensures that `stored` is long enough for the fixed offsets below.
    if (!IsPasswordHash(hash))
        return false;
    const QByteArray stored = SaltAndDigest(hash);
    const QByteArray digest = Stretch(password, stored.left(kSaltBytes), kDigestBytes);
    // sodium_memcmp takes the same time wherever the first difference lies, so timing does not
    // tell how much of a digest matched.
    return sodium_memcmp(digest.constData(), stored.constData() + kSaltBytes, kDigestBytes) == 0;
}

QByteArray RandomBytes(int count) {
    StartSodium();
    QByteArray bytes(count, '\0');
    randombytes_buf(bytes.data(), count);
    return bytes;
}

QString RandomPassword(int length) {
    static constexpr QLatin1StringView kAlphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    StartSodium();
    QString password;
    while (password.size() < length)
        password += kAlphabet[randombytes_uniform(kAlphabet.size())];
    return password;
}

SecretBox SecretBox::ForUser() {
    const QString path = JoinPath(ConfigFolder(), "secret.key");
    EnsureFolder(ConfigFolder());
    // CreateKeyFile writes in place, so the lock covers the check, the creation and the read. On a
    // first use by two programs, one makes the key and the other waits and then reads the same
    // one.
    QLockFile lock(path + ".lock");
    lock.lock();  // where it cannot be taken, the key cannot be written either, and that is reported
    if (!QFile::exists(path))
        CreateKeyFile(path);
    QByteArray key = ReadWholeFile(path);
    if (key.size() != kKeyBytes)
        throw UserError(QString("The key file %1 is damaged. Delete it, then enter the passwords again.").arg(path));
    return SecretBox(std::move(key));
}

SecretBox SecretBox::FromPassphrase(const QString& passphrase) {
    // Every workstation must arrive at the same key, so the salt is fixed.
    static constexpr char kSalt[kSaltBytes + 1] = "Kovra secret box";
    // kSalt is text with a closing zero, which the conversion to QByteArray leaves out, so exactly
    // kSaltBytes bytes arrive.
    return SecretBox(Stretch(passphrase, kSalt, kKeyBytes));
}

QString SecretBox::Protect(const QString& secret) const {
    if (secret.isEmpty())
        return {};
    const QByteArray plain = secret.toUtf8();
    // A nonce must not serve twice under one key, so each call draws a new one and puts it in
    // front for Reveal. Protecting the same secret again therefore gives another text. A secret of
    // 8 bytes becomes 24 + 16 + 8 = 48 bytes, or 64 characters.
    const QByteArray nonce = RandomBytes(kNonceBytes);
    QByteArray sealed(plain.size() + kMacBytes, '\0');
    crypto_secretbox_easy(Writable(sealed), Readable(plain), plain.size(), Readable(nonce), Readable(key_));
    return QString::fromLatin1((nonce + sealed).toBase64());
}

std::optional<QString> SecretBox::Reveal(const QString& text) const {
    // Mirrors Protect: an empty text is an empty secret, which callers must keep apart from
    // nullopt, the sign of failure.
    if (text.isEmpty())
        return QString();
    const QByteArray box = FromBase64(text);
    if (box.size() < kNonceBytes + kMacBytes)
        return std::nullopt;
    // Protect starts the library through RandomBytes; nothing else on this path does.
    StartSodium();
    QByteArray plain(box.size() - kNonceBytes - kMacBytes, '\0');
    if (crypto_secretbox_open_easy(Writable(plain), Readable(box) + kNonceBytes, box.size() - kNonceBytes,
                                   Readable(box), Readable(key_)) != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(plain);
}

}  // namespace platform
