/*
 * Streams one reply into a QSaveFile and ends a run that is not abandoned by calling done or
 * failed. Start refuses a bad address or a file that cannot be opened through Fail, before a
 * request is sent; otherwise bytes are written as they arrive and Finished commits them.
 */
#include "platform/services/download.h"

#include <QNetworkReply>
#include <QSaveFile>

namespace platform {
namespace {

constexpr int kTransferTimeOut = 30000;  // milliseconds without a byte

}  // namespace

Download::Download() = default;

Download::~Download() {
    if (reply_) {
        // abort emits finished, which would run Finished on an object that is being destroyed.
        reply_->disconnect();
        reply_->abort();
        reply_->deleteLater();
    }
}

void Download::Start(const QUrl& address, const QString& file, Events events) {
    if (reply_) {
        // Without this, abort would run Finished for the old download and report it as failed.
        reply_->disconnect();
        reply_->abort();
        reply_->deleteLater();
    }
    events_ = std::move(events);
    file_ = std::make_unique<QSaveFile>(file);
    if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https")) {
        return Fail("The address " + address.toDisplayString() + " cannot be fetched.");
    }
    if (!file_->open(QIODevice::WriteOnly))
        return Fail(file_->errorString());

    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, "Kovra Zandor");
    request.setTransferTimeout(kTransferTimeOut);
    reply_ = manager_.get(request);
    QObject::connect(reply_, &QNetworkReply::readyRead, [this] { file_->write(reply_->readAll()); });
    QObject::connect(reply_, &QNetworkReply::downloadProgress, [this](qint64 received, qint64 total) {
        if (events_.progress)
            events_.progress(received, total);
    });
    QObject::connect(reply_, &QNetworkReply::finished, [this] { Finished(); });
}

void Download::Fail(const QString& error) {
    file_.reset();
    const Events events = std::move(events_);
    if (events.failed)
        events.failed(error);
}

void Download::Finished() {
    QNetworkReply* reply = reply_;
    // Cleared before the callbacks, so that Running is false inside them and a Start from there
    // does not abort this reply.
    reply_.clear();
    reply->deleteLater();
    QString error;
    if (reply->error() != QNetworkReply::NoError) {
        error = reply->errorString();
    } else {
        file_->write(reply->readAll());
        // commit also fails after an earlier failed write, so an error in the readyRead handler
        // surfaces here.
        if (!file_->commit())
            error = file_->errorString();
    }
    file_.reset();
    // Either may start the next download.
    const Events events = std::move(events_);
    if (error.isEmpty()) {
        if (events.done)
            events.done();
    } else if (events.failed) {
        events.failed(error);
    }
}

}  // namespace platform
