/*
 * Keeps the choice between a local and a remote connection in an ini file in the home folder,
 * together with the server's address and login. The dialog and the reader at program start both go
 * through ReadServer, so they share its defaults and its handling of the port and password. The
 * password is sealed when it is saved and opened again when it is read.
 */
#include "kovra/shell/companies/connection_settings.h"

#include <cmath>

#include "kovra/common/office.h"
#include "platform/core/paths.h"
#include "platform/core/secrets.h"
#include "platform/forms/forms.h"

namespace kovra {
namespace {

// Serves as the ini section, the dialog's window name and the key for its saved state, so changing
// it would lose settings already stored.
constexpr char kSection[] = "fRemoteSettings";
constexpr char kConnectionType[] = "Connection Type";
constexpr char kAddress[] = "Remote Address";
constexpr char kPort[] = "Remote Port";
constexpr char kRemoteType[] = "Remote Type";
constexpr char kUserName[] = "User Name";
constexpr char kPassword[] = "Password";

IniFile FileOf(const Installation& installation) {
    return IniFile(JoinPath(installation.HomeFolder(), "KovraConnection.ini"));
}

// Every workstation must be able to read the password, so it is sealed with what they all know.
SecretBox BoxOf(const Installation& installation) {
    return SecretBox::FromPassphrase(installation.TablePassword());
}

// usualUser is the fallback for a file that holds no user name; each caller passes its own.
RemoteServer ReadServer(const Installation& installation, const QString& usualUser) {
    const IniFile file = FileOf(installation);
    const QString password = file.ReadString(kSection, kPassword);
    // The port is clamped before it becomes an int, so 70000 gives 65535 and -5 gives 0. A
    // password that the box cannot open is used as it stands in the file, so one stored as plain
    // text is read too.
    return {.address = file.ReadString(kSection, kAddress, "127.0.0.1"),
            .port = static_cast<int>(std::lround(std::clamp(file.ReadFloat(kSection, kPort, 12005), 0.0, 65535.0))),
            .user = file.ReadString(kSection, kUserName, usualUser),
            .password = BoxOf(installation).Reveal(password).value_or(password)};
}

class RemoteSettingsDialog : public Window {
public:
    explicit RemoteSettingsDialog(const Installation& installation)
        : Window(kSection, "Remote Connection"), installation_(installation) {
        KeepStateIn(UserSettings(), kSection);
        SetPreferredSize(380, 0);
        Stack{
            rgConnection,
            gRemote.With(Form{
                {"Remote Address", eAddress},
                {"Remote Port", ePort.SetWhole().SetNeverEmpty().SetRange(1, 65535).SetWidth(7)},
                {"Remote Type", eType},
                {"Login User Name", eUserName},
                {"Login Password", ePassword.SetPassword()},
            }),
            Buttons{OkButton(), CancelButton()},
        }
            .AttachTo(this);
        // The group starts disabled to suit a local connection. The handler is attached before
        // Load, so that a stored remote choice set there can enable it.
        gRemote.setEnabled(false);
        rgConnection.Changed += [this] { gRemote.setEnabled(rgConnection.Index() == 1); };
        SetFirstFocus(eAddress);
        Load();
        BeforeClose += [this] { Save(); };
    }

private:
    void Load() {
        const RemoteServer server = ReadServer(installation_, "KovraUser");
        // Any stored number but 0 counts as remote, as it does in ReadRemoteSettings: a 2 selects
        // Remote here and yields a server there.
        rgConnection.SetIndex(file_.ReadInteger(kSection, kConnectionType) != 0);
        eAddress.SetValue(server.address);
        ePort.SetValue(server.port);
        eType.SetIndex(file_.ReadInteger(kSection, kRemoteType) != 0);
        eUserName.SetValue(server.user);
        ePassword.SetValue(server.password);
    }

    void Save() {
        file_.WriteInteger(kSection, kConnectionType, rgConnection.Index());
        file_.WriteString(kSection, kAddress, eAddress.AsString());
        file_.WriteFloat(kSection, kPort, ePort.AsFloat());
        file_.WriteInteger(kSection, kRemoteType, eType.AsInteger());
        file_.WriteString(kSection, kUserName, eUserName.AsString());
        file_.WriteString(kSection, kPassword, BoxOf(installation_).Protect(ePassword.AsString()));
    }

    // Must be declared before file_, whose path is worked out from it.
    const Installation& installation_;
    IniFile file_ = FileOf(installation_);
    RadioGroup rgConnection{"rgConnection", "Connection Type", Numbered({"Local", "Remote"}), 2};
    GroupBox gRemote{"gRemote", "Remote Connection Settings"};
    TextEdit eAddress{"eAddress"};
    NumberEdit ePort{"ePort", "0"};
    ComboBox eType{"eType", Numbered({"Local Network", "Internet / WAN"})};
    TextEdit eUserName{"eUserName"};
    TextEdit ePassword{"ePassword"};
};

}  // namespace

std::optional<RemoteServer> ReadRemoteSettings(const Installation& installation) {
    if (FileOf(installation).ReadInteger(kSection, kConnectionType) == 0)
        return std::nullopt;
    return ReadServer(installation, "Admin");
}

// Changes only the connection type. The address and login stay in the file, ready for when remote
// is chosen again.
void UseLocalConnection(const Installation& installation) {
    FileOf(installation).WriteInteger(kSection, kConnectionType, 0);
}

void EditRemoteSettings(const Installation& installation) {
    RemoteSettingsDialog(installation).ShowModal();
}

}  // namespace kovra
