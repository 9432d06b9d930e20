// Lets scripts drive the engine: one statement a line on standard input, the answers on standard output.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <iostream>
#include <limits>

#include "devtools/sql-driver/statement_runner.h"
#include "engine/components/engine.h"
#include "engine/remote/server_administration.h"
#include "platform/core/ansi.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace {

// Either serves a folder of tables on loopback or runs statements from standard input, as the
// options choose. main checks the options and hands them to Serve or Drive; an exception that
// leaves either becomes an error line on standard output and exit code 1. Serve starts the engine
// as a server, reports that it is ready and holds it up until its input ends. Drive opens the
// folder itself, or the database that such a server offers, and passes the streams to
// RunStatements. Both sides use the same database name and take the password from the environment.
constexpr const char* kServedName = "Kovra Zandor";
constexpr const char* kPasswordVariable = "KOVRA_SERVER_PASSWORD";
// Text, not a number, because it is the default of a command-line option; Serve parses it.
constexpr const char* kHeldSeconds = "5";  // so that a trial sees an abandoned session go

// Serve creates its user from this pair and Drive logs in with it. An unset variable reads as an
// empty text, so a missing and an empty password are refused alike.
std::pair<QString, QString> Login(const QCommandLineParser& options) {
    const QString password = qEnvironmentVariable(kPasswordVariable);
    if (options.value("user").isEmpty() || password.isEmpty())
        throw platform::UserError(QString("Give --user, and the password in %1").arg(kPasswordVariable));
    return {options.value("user"), password};
}

void Serve(const QString& folder, const QCommandLineParser& options) {
    const auto [user, password] = Login(options);
    // Holds the server's configuration file and is deleted when Serve returns, so each run starts
    // with a fresh configuration.
    const QTemporaryDir home;
    dovudu::TDOVUDUEngine& engine = dovudu::Engine();
    engine.EngineType = dovudu::etServer;
    engine.ServerMainAddress = "127.0.0.1";
    engine.ServerMainPort = platform::StrToInt(options.value("serve"));
    engine.ServerAdminAddress = "127.0.0.1";
    engine.ServerAdminPort = 0;
    engine.ServerConfigFileName = home.filePath("server.scf");
    engine.ServerTLSCertificateFile = options.value("certificate");
    engine.ServerTLSKeyFile = options.value("key");
    engine.SetActive(true);
    engine.StopAdminServer();

    dovudu::ServerAdministration server = engine.Server();
    server.ModifyConfig(
        {.transactionTimeout = static_cast<std::uint16_t>(platform::StrToInt(options.value("transaction-timeout"))),
         .deadSessionInterval = 1,
         .deadSessionExpires = static_cast<std::uint16_t>(platform::StrToInt(options.value("held")))});
    server.AddDatabase({.name = kServedName, .path = folder.toStdString()});
    server.AddUser({.name = platform::ToAnsi(user), .password = platform::ToAnsi(password)});
    server.AddDatabaseUser(kServedName, platform::ToAnsi(user), dovudu::kAllDatabaseRights);
    // Tells the waiting script that the database and its user are in place; `endl` flushes the
    // line, which a pipe would otherwise hold back.
    std::cout << "#ok 0" << std::endl;
    // With this count `ignore` has no limit: it discards input and blocks until the input ends.
    std::cin.ignore(std::numeric_limits<std::streamsize>::max());
    engine.SetActive(false);
}

void Drive(const QString& folder, const QCommandLineParser& options) {
    dovudu::TDOVUDUSession session("Driver");
    if (options.isSet("connect")) {
        const auto [user, password] = Login(options);
        session.SessionType = dovudu::stRemote;
        session.RemotePort = platform::StrToInt(options.value("connect"));
        session.RemoteUser = user;
        session.RemotePassword = password;
        session.RemoteTLSTrustFile = options.value("trust");
    }
    dovudu::TDOVUDUDatabase database(session, "Driver", folder);
    // Has to be the name under which Serve adds its folder.
    database.RemoteDatabase = kServedName;
    database.Open();
    for (const QString& password : options.values("password"))
        session.AddPassword(password);
    sql_driver::RunStatements(database, std::cin, std::cout);
}

}  // namespace

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription("Runs SQL statements, one a line, from standard input.");
    options.addHelpOption();
    options.addPositionalArgument("folder", "The folder of tables; none with --connect.");
    options.addOptions(
        {{"password", "Adds a table password.", "text"},
         {"serve", "Serves the folder on loopback until the input ends.", "port"},
         {"certificate", "With --serve: the server's certificate for TLS, in PEM.", "file"},
         {"key", "With --serve: the certificate's private key, in PEM.", "file"},
         {"held", "With --serve: the seconds for which a session without a connection is held.", "seconds",
          kHeldSeconds},
         {"transaction-timeout",
          "With --serve: the seconds for which a workstation in a transaction may send nothing before the transaction "
          "is given back.",
          "seconds", QString::number(dovudu::ServerConfig().transactionTimeout)},
         {"connect", "Works through such a server.", "port"},
         {"trust", "With --connect: the certificates to trust, in PEM, in place of the system's.", "file"},
         {"user", QString("The server's user, whose password is in %1.").arg(kPasswordVariable), "name"}});
    options.process(application);
    const QStringList folders = options.positionalArguments();
    // With --connect no folder may be named, otherwise exactly one. showHelp ends the process with
    // code 2, so Serve can rely on folders[0] below.
    if (folders.size() != (options.isSet("connect") ? 0 : 1) || (options.isSet("connect") && options.isSet("serve")))
        options.showHelp(2);

    std::ios::sync_with_stdio(false);
    try {
        // `value(0)` gives an empty text when there is no folder, as with --connect.
        options.isSet("serve") ? Serve(folders[0], options) : Drive(folders.value(0), options);
    } catch (const std::exception& error) {
        // A failing statement does not end up here: RunStatements writes its error and goes on
        // with the next line.
        std::cout << sql_driver::ErrorLine(error) << std::endl;
        return 1;
    }
}
