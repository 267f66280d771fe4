/*
 * Serves canned HTTP replies on the creating thread. Each accepted socket calls serve() on
 * readyRead. serve() gathers the request head in a socket property until the blank line, records
 * the request and looks up a reply by path. It then either queues the socket for releaseOne() or
 * calls respond(). respond() writes raw bytes, a whole reply, or the head followed by a timer that
 * trickles the body, and finish() closes the connection unless the reply keeps it open.
 */
#include "LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

LocalHttpServer::LocalHttpServer(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection. Sockets delete themselves once the client disconnects.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool LocalHttpServer::start()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

quint16 LocalHttpServer::port() const
{
    return m_server.serverPort();
}

QUrl LocalHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void LocalHttpServer::setReply(const QString& path, const Reply& reply)
{
    m_replies.insert(path, reply);
}

void LocalHttpServer::serve(QTcpSocket* socket)
{
    // GETs only: the request is complete at its blank line.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    if (!head.contains("\r\n\r\n")) {
        // A partial head waits in a dynamic property until more bytes arrive.
        socket->setProperty("head", head);
        return;
    }
    // Cleared so the next request on the socket starts fresh.
    socket->setProperty("head", QByteArray());
    // The request line splits into method and target. value() yields empty bytes when a part is
    // missing.
    const QList<QByteArray> line = head.left(head.indexOf("\r\n")).split(' ');
    Request request{line.value(0), QUrl::fromEncoded(line.value(1))};
    m_requests.append(request);

    // Replies are matched on the path alone, so the query is ignored.
    const Reply reply = m_replies.value(request.url.path(),
                                        Reply{404, "text/html", "<html><body>Not Found</body></html>"});
    if (reply.held) {
        m_held.emplace_back(socket, reply);
        m_mostHeld = std::max(m_mostHeld, qsizetype(m_held.size()));
        return;
    }
    respond(socket, reply);
}

bool LocalHttpServer::releaseOne()
{
    if (m_held.empty())
        return false;
    // The QPointer is null if the socket was deleted after its client left. The reply is then
    // dropped, and true is still returned.
    const auto [socket, reply] = m_held.front();
    m_held.pop_front();
    if (socket)
        respond(socket, reply);
    return true;
}

void LocalHttpServer::respond(QTcpSocket* socket, const Reply& reply)
{
    if (!reply.raw.isEmpty()) {
        socket->write(reply.raw);
        finish(socket, reply);
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Canned\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    const qint64 length = reply.announcedLength.value_or(reply.body.size());
    // A negative announced length leaves the header out.
    if (length >= 0)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (reply.trickleMs <= 0) {
        socket->write(head + reply.body);
        finish(socket, reply);
        return;
    }
    socket->write(head);
    auto* timer = new QTimer(socket);
    // The timer is a child of the socket and dies with it. With a body of "ab" at 10 ms, the bytes
    // go out at 10 and 20 ms, and the tick at 30 ms stops the timer and finishes.
    connect(timer, &QTimer::timeout, socket, [this, socket, timer, reply, sent = qsizetype(0)]() mutable {
        if (sent < reply.body.size()) {
            socket->write(reply.body.mid(sent++, 1));
            return;
        }
        timer->stop();
        finish(socket, reply);
    });
    timer->start(reply.trickleMs);
}

void LocalHttpServer::finish(QTcpSocket* socket, const Reply& reply)
{
    if (!reply.keepOpen)
        socket->disconnectFromHost();
}
