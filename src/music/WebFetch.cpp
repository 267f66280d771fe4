#include "WebFetch.h"

#include "platform/process/FreedMemory.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace WebFetch {

namespace {

// What Qt's network thread may read ahead of Mivaro for one answer. Its buffers
// are freed into that thread's malloc arena, whose top no trim gives back below
// glibc's threshold, so they are kept small: a cover of a few MB is still taken
// in a few dozen hand-overs.
constexpr qint64 readAhead = 64 * 1024;

// An abandoned transfer's buffers are freed on Qt's network thread only once the
// abort reaches it: a moment after the last request ends.
constexpr double settleSeconds = 1.0;

// The requests under way.
int underWay = 0;

// An answer passes through buffers on two threads, and what they leave free would
// stay resident for good after a burst of large or abandoned answers: so once no
// request has been under way for a moment, the freed memory goes back.
void requestEnded()
{
    if (--underWay > 0)
        return;
    FreedMemory::giveBackAfter(settleSeconds, QCoreApplication::instance(), [] { return underWay > 0; });
}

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
    // The client lives on a thread of its own, so that an answer is counted and
    // abandoned as it arrives even while the main thread is busy: Qt's network
    // thread reads on regardless of who is looking, and its read-ahead bound does
    // not always reach it. Stopped as the application ends, its transfers with it.
    static QPointer<QNetworkAccessManager> shared;
    static QThread* thread = nullptr;
    if (shared || !QCoreApplication::instance())
        return shared;
    if (!thread) {
        thread = new QThread;
        thread->setObjectName(QStringLiteral("Mivaro web"));
        thread->start();
        qAddPostRoutine([] {
            if (shared)
                QMetaObject::invokeMethod(shared, [] { delete shared.data(); }, Qt::BlockingQueuedConnection);
            thread->quit();
            thread->wait();
            delete thread;
            thread = nullptr;
        });
    }
    auto* client = new QNetworkAccessManager;
    client->moveToThread(thread);
    shared = client;
    return shared;
}

namespace {

// On the client's thread: the request, its bounds and its end, which is handed
// to the main thread.
void start(QNetworkAccessManager* client, const QUrl& url, const Limits& limits, Done done)
{
    QNetworkRequest request(url);
    // Silence ends a request too, not only the deadline.
    request.setTransferTimeout(limits.deadlineMs);
    QNetworkReply* reply = client->get(request);
    const qint64 maxBytes = std::max<qint64>(0, limits.maxBytes);
    // Qt's network thread stops reading from the socket while this much waits
    // unread, so a server sending without end fills no more than this: the body is
    // taken out as it arrives and counted here.
    // Qt hands the size to its network thread as a message, and drops it when it
    // lands before the request is under way there; so it is said again on the next
    // turn and once the headers are in.
    const qint64 readBuffer = std::min(maxBytes + 1, readAhead);
    const auto boundReading = [reply, readBuffer] { reply->setReadBufferSize(readBuffer); };
    boundReading();
    QTimer::singleShot(0, reply, boundReading);
    auto body = std::make_shared<QByteArray>();
    // Aborting finishes the reply with an error, so done sees none; what was kept
    // goes at once.
    const auto giveUp = [reply, body] {
        *body = QByteArray();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, giveUp, boundReading] {
        boundReading();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            giveUp();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes, body, giveUp] {
        // One byte past the bound is enough to know the answer is too long; no more
        // than what waits is asked for, as read() first makes room for all it may get.
        const QByteArray arrived = reply->read(std::min(reply->bytesAvailable(), maxBytes - body->size() + 1));
        if (body->size() + arrived.size() > maxBytes)
            giveUp();
        else
            body->append(arrived);
    });
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(limits.deadlineMs);
    // done and what it holds go back to the main thread whole, to end there.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, body, maxBytes, done = std::move(done)]() mutable {
        reply->deleteLater();
        std::optional<QByteArray> answer = bodyOf(reply, std::move(*body), maxBytes);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done = std::move(done), answer = std::move(answer)]() mutable {
            requestEnded();
            done(std::move(answer));
        }, Qt::QueuedConnection);
    });
}

} // namespace

void get(const QUrl& url, const Limits& limits, Done done)
{
    QNetworkAccessManager* client = manager();
    if (!client) {
        done(std::nullopt);
        return;
    }
    ++underWay;
    QMetaObject::invokeMethod(client, [client, url, limits, done = std::move(done)]() mutable {
        start(client, url, limits, std::move(done));
    }, Qt::QueuedConnection);
}

} // namespace WebFetch
