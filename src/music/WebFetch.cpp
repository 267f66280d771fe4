#include "WebFetch.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace WebFetch {

namespace {

// What Qt's network thread may read ahead of Mivaro for one answer.
constexpr qint64 readAhead = 256 * 1024;

// A server's error page is still a body to read; only a transfer that failed (no
// connection, reset, time-out, abandoned) has none.
std::optional<QByteArray> bodyOf(QNetworkReply* reply, QByteArray received, qint64 maxBytes)
{
    const QNetworkReply::NetworkError error = reply->error();
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (error != QNetworkReply::NoError && (!answered || error < QNetworkReply::ContentAccessDenied))
        return std::nullopt;
    // The last bytes may come with the end, without a readyRead of their own.
    received += reply->readAll();
    if (received.size() > maxBytes)
        return std::nullopt;
    return received;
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
    const qint64 maxBytes = std::max<qint64>(0, limits.maxBytes);
    // Qt's network thread stops reading from the socket while this much waits
    // unread, so a server sending without end fills no more than this: the body is
    // taken out as it arrives and counted here.
    reply->setReadBufferSize(std::min(maxBytes + 1, readAhead));
    auto body = std::make_shared<QByteArray>();
    // Aborting finishes the reply with an error, so done sees none; what was kept
    // goes at once.
    const auto giveUp = [reply, body] {
        *body = QByteArray();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, giveUp] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            giveUp();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes, body, giveUp] {
        // One byte past the bound is enough to know the answer is too long.
        const QByteArray arrived = reply->read(maxBytes - body->size() + 1);
        if (body->size() + arrived.size() > maxBytes)
            giveUp();
        else
            body->append(arrived);
    });
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(limits.deadlineMs);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, body, maxBytes, done = std::move(done)] {
        reply->deleteLater();
        done(bodyOf(reply, std::move(*body), maxBytes));
    });
}

} // namespace WebFetch
