#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

inline constexpr int kPasswordHashLength = 48;

// A salted Argon2id hash, as ASCII text of at most kPasswordHashLength characters.
QString HashPassword(const QString& password);
// False also when `hash` is not one that HashPassword made.
bool VerifyPassword(const QString& password, const QString& hash);
bool IsPasswordHash(const QString& text);

// From the system's secure source.
QByteArray RandomBytes(int count);
QString RandomPassword(int length);  // letters and digits

// Encrypts and authenticates small secrets, such as a mail password, for keeping in a file or a table.
class SecretBox {
public:
    // Keyed from a file in the configuration folder that only the user can read; it is made on first use.
    static SecretBox ForUser();
    // Keyed from a passphrase, for secrets that several workstations share.
    static SecretBox FromPassphrase(const QString& passphrase);

    // ASCII text of about 4/3 of (the secret's UTF-8 length + 40). An empty secret stays empty.
    QString Protect(const QString& secret) const;
    // Nothing when the text was not protected with this key, or has been changed.
    std::optional<QString> Reveal(const QString& text) const;

private:
    explicit SecretBox(QByteArray key) : key_(std::move(key)) {}

    QByteArray key_;
};

}  // namespace platform
