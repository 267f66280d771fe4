#pragma once

// A tiny HTTP/1.1 server on 127.0.0.1 for tests of web requests: canned replies by
// path, every request on record. It runs on the thread that made it, so the test's
// event loop must turn for it to answer.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

class LocalHttpServer : public QObject {
public:
    struct Reply {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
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

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
    QList<Request> m_requests;
};
