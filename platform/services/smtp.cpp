/*
 * Delivers a mail message over SMTP with libcurl, or only tries the connection and login. SendMail
 * and CheckConnection each build a Session, whose constructor checks the address and sets what the
 * two have in common, then add their own options and call Run. A curl code other than CURLE_OK
 * becomes a UserError in Check. The recipient list, the header list and the body reach curl as
 * bare pointers, so their owners must outlive Run.
 */
#include "platform/services/smtp.h"

#include <curl/curl.h>

#include <QMimeDatabase>
#include <QUrl>
#include <array>
#include <memory>

#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/services/mail_headers.h"

namespace platform {
namespace {

constexpr int kImplicitTlsPort = 465;

using TextList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;
using Mime = std::unique_ptr<curl_mime, decltype(&curl_mime_free)>;

// curl_slist_append copies the text and returns the head of the list, so the byte arrays may go
// afterwards. No texts give a null list.
TextList ListOf(const QByteArrayList& texts) {
    curl_slist* list = nullptr;
    for (const QByteArray& text : texts)
        list = curl_slist_append(list, text.constData());
    return {list, curl_slist_free_all};
}

QByteArray UrlOf(const SmtpServer& server) {
    if (server.host.trimmed().isEmpty())
        throw UserError("No mail server has been entered in the options.");
    QUrl url;
    // Automatic on port 465 gives smtps, which is TLS from the first byte. Automatic on 587, or
    // Explicit on 465, gives smtp, and RequireTls then insists on STARTTLS.
    url.setScheme(server.tls == Tls::Automatic && server.port == kImplicitTlsPort ? "smtps" : "smtp");
    url.setHost(server.host.trimmed());
    if (!url.isValid() || url.host().isEmpty() || server.port < 1 || server.port > 65535)
        throw UserError(QString("\"%1\", port %2, is not a mail server's address.").arg(server.host).arg(server.port));
    url.setPort(server.port);
    return url.toEncoded();
}

// One conversation with a server.
class Session {
public:
    explicit Session(const SmtpServer& server) {
        // Curl counts these times in whole seconds and reads a connect timeout of 0 as its own
        // default, so a part of a second rounds up: 1500 ms becomes 2, and 1 ms becomes 1.
        const long seconds = std::chrono::ceil<std::chrono::seconds>(server.timeOut).count();
        // Curl keeps this pointer into the object, so a Session has to stay where it was built;
        // pass it by reference.
        Set(CURLOPT_ERRORBUFFER, reason_.data());
        Set(CURLOPT_URL, UrlOf(server).constData());
        Set(CURLOPT_PROXY, "");
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_CONNECTTIMEOUT, seconds);
        Set(CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
        // Less than one byte a second for the whole time ends the transfer. A large attachment may
        // thus take far longer than timeOut as long as it keeps moving.
        Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        Set(CURLOPT_LOW_SPEED_TIME, seconds);
        if (server.tls != Tls::None)
            RequireTls();
        if (!server.user.isEmpty()) {
            Set(CURLOPT_USERNAME, server.user.toUtf8().constData());
            Set(CURLOPT_PASSWORD, server.password.toUtf8().constData());
        }
    }

    // curl_easy_setopt is variadic and reads the argument at the width that the option implies, so
    // numbers must arrive as long: 1L, not 1.
    template <typename T>
    void Set(CURLoption option, T value) {
        Check(curl_easy_setopt(curl_.get(), option, value));
    }
    Mime NewMime() { return {curl_mime_init(curl_.get()), curl_mime_free}; }
    void Run() { Check(curl_easy_perform(curl_.get())); }

private:
    void RequireTls() {
        // CURLUSESSL_ALL fails the connection when TLS can't be had, where CURLUSESSL_TRY would go
        // on in clear text.
        Set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        Set(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        Set(CURLOPT_SSL_VERIFYPEER, 1L);
        Set(CURLOPT_SSL_VERIFYHOST, 2L);
        if (const QByteArray roots = qgetenv("SSL_CERT_FILE"); !roots.isEmpty())
            Set(CURLOPT_CAINFO, roots.constData());
    }

    // The buffer starts zeroed, so an error for which curl wrote no detail falls back to the
    // general text for its code.
    void Check(CURLcode code) const {
        if (code != CURLE_OK)
            throw UserError(QString::fromUtf8(reason_[0] != 0 ? reason_.data() : curl_easy_strerror(code)));
    }

    // Declared before curl_ and so destroyed after it, because curl may still write here during
    // curl_easy_cleanup.
    std::array<char, CURL_ERROR_SIZE> reason_{};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl_{curl_easy_init(), curl_easy_cleanup};
};

curl_mimepart* AddPart(const Mime& mime, const QByteArray& content, const QByteArray& type, const char* encoding) {
    curl_mimepart* part = curl_mime_addpart(mime.get());
    // Curl copies the bytes, so content may be a temporary. The explicit size lets zero bytes
    // through.
    curl_mime_data(part, content.constData(), static_cast<size_t>(content.size()));
    curl_mime_type(part, type.constData());
    curl_mime_encoder(part, encoding);
    return part;
}

void AddText(const Mime& mime, QString text, const QByteArray& type) {
    // Folding to \n first keeps an existing \r\n from becoming \r\r\n: "a\r\nb\nc" ends as
    // "a\r\nb\r\nc".
    text.replace("\r\n", "\n").replace('\n', "\r\n");
    AddPart(mime, text.toUtf8(), type + "; charset=utf-8", "quoted-printable");
}

Mime BodyOf(Session& session, const MailMessage& message) {
    Mime body = session.NewMime();
    if (message.html.isEmpty()) {
        AddText(body, message.text, "text/plain");
    } else {
        // In multipart/alternative the later form is the preferred one, so the HTML has to follow
        // the plain text.
        Mime forms = session.NewMime();
        AddText(forms, message.text, "text/plain");
        AddText(forms, message.html, "text/html");
        curl_mimepart* part = curl_mime_addpart(body.get());
        // The part owns forms from here on, hence release: freeing it here as well would free it
        // twice.
        curl_mime_subparts(part, forms.release());
        curl_mime_type(part, "multipart/alternative");
    }
    for (const QString& path : message.attachments) {
        // The type comes from the file name's extension alone; the content isn't looked at.
        const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
        curl_mimepart* part = AddPart(body, ReadWholeFile(path), type.toLatin1(), "base64");
        curl_mime_filename(part, SafeFileName(FileNameOf(path)).toUtf8().constData());
    }
    return body;
}

// These are the envelope's recipients, which is how bcc mailboxes get their copy. At least one
// "to" is required, even if cc or bcc has entries.
QByteArrayList RecipientsOf(const MailMessage& message) {
    if (message.to.empty())
        throw UserError("There is no email address to send to.");
    QByteArrayList recipients;
    for (const auto* mailboxes : {&message.to, &message.cc, &message.bcc}) {
        for (const Mailbox& mailbox : *mailboxes)
            recipients << AngleAddress(mailbox.address);
    }
    return recipients;
}

}  // namespace

// Attachments are read in BodyOf, before Run opens the connection.
void SendMail(const SmtpServer& server, const MailMessage& message) {
    Session session(server);
    if (message.from.address.isEmpty())
        throw UserError("No email address to send from has been entered in the options.");
    const TextList recipients = ListOf(RecipientsOf(message));
    const TextList headers = ListOf(HeaderLines(message));
    const Mime body = BodyOf(session, message);
    session.Set(CURLOPT_MAIL_FROM, AngleAddress(message.from.address).constData());
    session.Set(CURLOPT_MAIL_RCPT, recipients.get());
    session.Set(CURLOPT_HTTPHEADER, headers.get());
    session.Set(CURLOPT_MIMEPOST, body.get());
    session.Run();
}

void CheckConnection(const SmtpServer& server) {
    Session session(server);
    // Curl stops after the connection and login, so no sender, recipients or body are needed.
    session.Set(CURLOPT_CONNECT_ONLY, 1L);
    session.Run();
}

}  // namespace platform
