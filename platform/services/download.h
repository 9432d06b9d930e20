#pragma once

#include <QNetworkAccessManager>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkReply;
class QSaveFile;

namespace platform {

// Fetches one address over HTTP or HTTPS into a file, in the background. What happens is told on the thread that
// started it, which must run an event loop. The file is replaced only once all of it has arrived; a failure leaves any
// earlier copy as it was. Requests carry the user agent "Kovra Zandor".
class Download {
public:
    struct Events {
        std::function<void(qint64 received, qint64 total)> progress;  // total is -1 while unknown
        std::function<void()> done;
        std::function<void(const QString& error)> failed;  // a refused address or a server's error status included
    };

    Download();
    ~Download();  // abandons a running download, which tells nothing more

    // Abandons the one running, if any, without a word.
    void Start(const QUrl& address, const QString& file, Events events);
    bool Running() const { return !reply_.isNull(); }

private:
    void Finished();
    void Fail(const QString& error);

    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<QSaveFile> file_;
    Events events_;
};

}  // namespace platform
