/*
 * Covers the small stores and text helpers of the platform: ini files, registry keys, paths, the
 * single-byte ANSI code page, password hashes and encrypted secrets. Stored values are mostly
 * checked by reading them back through a new object, which shows that they do not live only in the
 * one that wrote them.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "platform/core/ansi.h"
#include "platform/core/errors.h"
#include "platform/core/ini_file.h"
#include "platform/core/paths.h"
#include "platform/core/registry.h"
#include "platform/core/secrets.h"
#include "tests/support/files/temp_folder.h"

namespace platform {
namespace {

using testing_support::TempFolder;

TEST(IniFile, ChangesOneKeyAndKeepsTheRest) {
    const TempFolder folder;
    // The é is the single byte E9 here, and the lines end in \r\n.
    testing_support::WriteFile(folder.File("a.ini"),
                               "; note\r\n[Main]\r\nPort = 12\r\nName=Caf\xE9\r\n\r\n[Other]\r\n");
    IniFile file(QString::fromStdString(folder.File("a.ini")));
    EXPECT_EQ(file.ReadInteger("MAIN", "port"), 12);
    // Text that is not a number gives the default passed in.
    EXPECT_EQ(file.ReadInteger("Main", "Name", -1), -1);

    file.WriteInteger("main", "PORT", 13);
    file.WriteString("Main", "Path", "C:\\data");
    // Comments, order and the spelling of existing names survive; only the changed line loses the
    // spaces around its equals sign. A new key goes after the last one of its section, ahead of
    // the blank line.
    EXPECT_EQ(testing_support::ReadFile(folder.File("a.ini")),
              "; note\n[Main]\nPort=13\nName=Café\nPath=C:\\data\n\n[Other]\n");
}

TEST(IniFile, HoldsAnyTextAsNameOrValue) {
    IniFile file("odd.ini");
    // Each text would break a plain key=value line: outer spaces, a line break, quotes and percent
    // signs, an equals sign, a comment mark, a section header. It serves as section, key and value
    // alike.
    for (const QString text : {" padded ", "two\n[lines]", "\"50%25\"", "a=b", ";x", "[y]"}) {
        file.WriteString(text, text, text);
        EXPECT_EQ(IniFile("odd.ini").ReadString(text, text), text);
    }
    EXPECT_EQ(file.Sections().size(), 6);
}

TEST(Registry, DeletesAKeyWithThoseBelowIt) {
    // Barsoom begins with the same letters as Bars but is not below it, so deleting must go by
    // whole path parts. Case and outer backslashes make no difference to a key.
    for (const char* key : {"\\Software\\Bars\\", "Software\\Bars\\Main", "Software\\Barsoom"})
        RegistryKey(key).WriteBool("On", true);
    RegistryKey("software\\bars").Delete();
    EXPECT_FALSE(RegistryKey("Software\\Bars").Exists());
    EXPECT_FALSE(RegistryKey("Software\\Bars\\Main").Exists());
    EXPECT_TRUE(RegistryKey("Software\\Barsoom").ReadBool("on"));
}

TEST(Paths, KeepTheRoot) {
    EXPECT_EQ(JoinPath("/data\\Shop\\", "Temp"), "/data/Shop/Temp");
    EXPECT_EQ(FolderOf("/data"), "/");
    // The separator is replaced, so the result is one name and no longer a path.
    EXPECT_EQ(SafeFileName("../x"), ".._x");
}

TEST(Ansi, RoundTripsEveryByteAndRefusesOtherCharacters) {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes += static_cast<char>(byte);
    EXPECT_EQ(ToAnsi(FromAnsi(bytes)), bytes);
    // A text is looked at several bytes at a time: a lone high byte is seen wherever it stands.
    for (int at = 0; at < 13; ++at) {
        std::string text(13, 'a');
        text[at] = '\x80';
        EXPECT_EQ(FromAnsi(text).indexOf(u'€'), at);
    }
    EXPECT_EQ(ToAnsi(u"€Ÿ²"), "\x80\x9F\xB2");
    // Ł has no place in the code page, and the call throws instead of putting a substitute.
    EXPECT_THROW(ToAnsi(u"Łódź"), UserError);
}

// Filled in place, the text is what FromAnsi gives, whatever it held before; a copy that someone holds keeps its own.
TEST(Ansi, AssignedInPlaceReadsAsFromAnsi) {
    std::string every;
    for (int byte = 255; byte >= 0; --byte)
        every += static_cast<char>(byte);
    QString text = FromAnsi(every);
    // The sizes lie on and around multiples of 8, 16 and 32, shrink step by step and then grow
    // again, so text is assigned over both longer and shorter contents.
    for (const int size : {255, 40, 33, 32, 17, 16, 15, 8, 1, 0, 200}) {
        for (const int at : {0, size / 2, size - 1}) {
            // The tail of the descending bytes: size 3 gives 2, 1, 0.
            std::string bytes = every.substr(256 - size);
            if (at >= 0)
                bytes[at] = '\x8A';
            // A QString copy shares its buffer, so the first assignment meets a shared text and
            // the second one that is its own.
            const QString held = text;
            // Built from the characters, this copy shares nothing and can show whether held was
            // overwritten.
            const QString was(text.constData(), text.size());
            AssignAnsi(text, bytes);
            EXPECT_EQ(text, FromAnsi(bytes)) << size << " " << at;
            AssignAnsi(text, bytes);
            EXPECT_EQ(text, FromAnsi(bytes)) << size << " " << at;
            EXPECT_EQ(held, was);
        }
    }
}

TEST(Secrets, HashesAreSaltedAndFitTheirColumn) {
    const QString hash = HashPassword("sesame");
    EXPECT_LE(hash.size(), kPasswordHashLength);
    // The salt differs from call to call, so hashes cannot be compared directly; VerifyPassword
    // has to do it.
    EXPECT_NE(hash, HashPassword("sesame"));
    EXPECT_TRUE(VerifyPassword("sesame", hash));
    EXPECT_FALSE(VerifyPassword("Sesame", hash));
    EXPECT_FALSE(VerifyPassword("", ""));
}

TEST(Secrets, OpenOnlyWithTheirKey) {
    const QString mine = SecretBox::ForUser().Protect("pässword");
    EXPECT_EQ(SecretBox::ForUser().Reveal(mine), "pässword");
    // The user's key is kept in a file that neither the group nor others may read.
    EXPECT_FALSE(QFileInfo(JoinPath(ConfigFolder(), "secret.key")).permissions() &
                 (QFile::ReadGroup | QFile::ReadOther));

    const QString shared = SecretBox::FromPassphrase("one").Protect("token");
    EXPECT_EQ(SecretBox::FromPassphrase("one").Reveal(shared), "token");
    // The wrong passphrase gives an empty result, not garbled text.
    EXPECT_FALSE(SecretBox::FromPassphrase("two").Reveal(shared));
}

}  // namespace
}  // namespace platform
