#pragma once

// A tiny HTTP/1.1 server on 127.0.0.1 for tests of web requests: canned replies by
// path, every request on record. It runs on the thread that made it, so the test's
// event loop must turn for it to answer. Replies can also misbehave: be held until
// the test lets them go, trickle, announce a length of their own, stay open, or
// come as raw bytes framed any way at all.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QPointer>
#include <QTcpSocket>
#include <QUrl>

#include <deque>
#include <optional>

class LocalHttpServer : public QObject {
public:
    struct Reply {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        // The Content-Length announced: none for the body's size, a negative one
        // for no header at all (the body then ends when the connection closes).
        std::optional<qint64> announcedLength;
        // Held until releaseOne() lets it go; a held request stays open meanwhile.
        bool held = false;
        // Unless zero, the body goes out one byte at a time, this many ms apart.
        int trickleMs = 0;
        // After the body the connection stays open without another word.
        bool keepOpen = false;
        // Unless empty, sent as it stands in place of the status line, headers and body.
        QByteArray raw;
    };
    struct Request {
        QByteArray method;
        QUrl url;  // path and query as the client sent them
    };

    explicit LocalHttpServer(QObject* parent = nullptr);

    // Listens on a free port of 127.0.0.1; false when it cannot.
    bool start();
    quint16 port() const;
    // http://127.0.0.1:<port> followed by path.
    QUrl url(const QString& path) const;

    // Unknown paths answer 404 with an HTML page.
    void setReply(const QString& path, const Reply& reply);
    QList<Request> requests() const { return m_requests; }

    // Held requests not let go yet, the most there were at once, and letting the
    // oldest go (false when none is held).
    qsizetype heldCount() const { return qsizetype(m_held.size()); }
    qsizetype mostHeldAtOnce() const { return m_mostHeld; }
    bool releaseOne();

private:
    void serve(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const Reply& reply);
    void finish(QTcpSocket* socket, const Reply& reply);

    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
    QList<Request> m_requests;
    std::deque<std::pair<QPointer<QTcpSocket>, Reply>> m_held;
    qsizetype m_mostHeld = 0;
};
