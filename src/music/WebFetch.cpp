#include "WebFetch.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace WebFetch {

namespace {

// A server's error page is still a body to read; only a transfer that failed (no
// connection, reset, time-out, abandoned) has none.
std::optional<QByteArray> bodyOf(QNetworkReply* reply)
{
    const QNetworkReply::NetworkError error = reply->error();
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (error != QNetworkReply::NoError && (!answered || error < QNetworkReply::ContentAccessDenied))
        return std::nullopt;
    return reply->readAll();
}

} // namespace

QNetworkAccessManager* manager()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared && QCoreApplication::instance())
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return shared;
}

void get(const QUrl& url, const Limits& limits, Done done)
{
    QNetworkAccessManager* client = manager();
    if (!client) {
        done(std::nullopt);
        return;
    }
    QNetworkRequest request(url);
    // Silence ends a request too, not only the deadline.
    request.setTransferTimeout(limits.deadlineMs);
    QNetworkReply* reply = client->get(request);
    const qint64 maxBytes = limits.maxBytes;
    // Aborting finishes the reply with an error, so done sees none.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            reply->abort();
    });
    // The announced length comes with the progress; an answer without one is
    // only counted as it arrives (no progress is reported for it meanwhile).
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes] {
        if (reply->bytesAvailable() > maxBytes)
            reply->abort();
    });
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(limits.deadlineMs);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        reply->deleteLater();
        done(bodyOf(reply));
    });
}

} // namespace WebFetch
