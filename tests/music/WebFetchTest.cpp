// Web answers that never end, against a server on a thread of its own that sends
// as fast as the client takes: what Mivaro reads is bounded by the answer's limit,
// not by how fast the main thread or the web thread gets to look.

#include "music/WebFetch.h"

#include "support/LocalHttpServer.h"
#include "support/TestEnvironment.h"

#include <QChildEvent>
#include <QEventLoop>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace web_fetch_test {

using namespace std::chrono_literals;

// Answers one GET with a body that never ends, chunked or ended only by the
// connection's close, counting the bytes the system took from it.
class EndlessServer {
public:
    // began runs on the server's thread as the answer's first bytes go out.
    explicit EndlessServer(bool chunked, std::function<void()> began = {})
        : m_chunked(chunked)
        , m_began(std::move(began))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0
            || ::listen(m_listener, 1) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~EndlessServer()
    {
        // Wakes a blocked accept or send.
        ::shutdown(m_listener, SHUT_RDWR);
        if (const int client = m_client.load(); client >= 0)
            ::shutdown(client, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }

    quint16 port() const { return m_port; }
    qint64 sent() const { return m_sent; }
    bool ended() const { return m_ended; }

    // Until the server has sent this much, or sent nothing more for a second: the
    // client stopped taking. Not before it began to send, so that a client slow to
    // connect is not taken for one that stopped; a client that has not asked within
    // beginWithin is not waited for.
    void waitUntilPastOrStalled(qint64 bytes, std::chrono::milliseconds beginWithin = 60s) const
    {
        for (auto waited = 0ms; m_sent == 0 && !m_ended && waited < beginWithin; waited += 10ms)
            std::this_thread::sleep_for(10ms);
        if (m_sent == 0)
            return;
        qint64 before = -1;
        while (m_sent < bytes && m_sent != before) {
            before = m_sent;
            std::this_thread::sleep_for(1s);
        }
    }

private:
    void serve()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        m_client = client;
        if (client < 0) {
            m_ended = true;
            return;
        }
        char request[4096];
        ::recv(client, request, sizeof request, 0);  // the whole GET fits
        const QByteArray head = m_chunked
            ? QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nTransfer-Encoding: chunked\r\n\r\n")
            : QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n");
        const QByteArray piece(64 * 1024, 'x');
        const QByteArray chunk = m_chunked ? QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n" : piece;
        bool open = ::send(client, head.constData(), size_t(head.size()), MSG_NOSIGNAL) == head.size();
        while (open) {
            const ssize_t written = ::send(client, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL);
            open = written > 0;
            if (open && m_sent.fetch_add(written) == 0 && m_began)
                m_began();
        }
        ::close(client);
        m_ended = true;
    }

    bool m_chunked;
    std::function<void()> m_began;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<int> m_client{-1};
    std::atomic<qint64> m_sent{0};
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};

constexpr qint64 mb = 1024 * 1024;
constexpr qint64 limit = 1024 * 1024;
// Without a bound on what the client reads ahead of its count, it takes what the server
// sends for as long as no one looks: far past this.
constexpr qint64 unbounded = limit + 256 * mb;
// The limit, what the client may read ahead, and what the system's socket buffers hold on
// both ends (they grow to tens of MB on loopback).
constexpr qint64 bound = limit + 64 * mb;

// Holds the thread of the object it watches as soon as a child of that object gets
// a child of its own: the web thread in the midst of making a request there.
class HoldAsTheRequestIsMade : public QObject {
public:
    HoldAsTheRequestIsMade(QObject* client, std::function<void()> hold)
        : m_client(client)
        , m_hold(std::move(hold))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            if (watched == m_client)
                static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
            else if (m_hold)
                std::exchange(m_hold, nullptr)();
        }
        return false;
    }

private:
    QObject* m_client;
    std::function<void()> m_hold;
};

// Which thread is kept from looking while the endless answer pours in, and from when.
enum class Held { MainThread, WebThreadAsTheRequestIsMade, WebThreadOnceTheAnswerBegins };

// Fetches an endless answer (chunked, or ended only by the close) with the limit
// while the held thread waits for the server to pass what an unbounded read would
// take, or to stall; what the server could send is the bound's proof.
void fetchEndlessWhile(Held held)
{
    QObject* const client = WebFetch::client();
    ASSERT_NE(client, nullptr);
    struct Case {
        const char* name;
        bool chunked;
    };
    for (const Case& c : {Case{"chunked", true}, Case{"no length, ended by the close", false}}) {
        SCOPED_TRACE(c.name);
        EndlessServer* serving = nullptr;
        // On the web thread a request not under way yet asks for nothing while held:
        // the server is not waited for long.
        const auto holdWebThread = [&serving] { serving->waitUntilPastOrStalled(unbounded, 3s); };
        EndlessServer server(c.chunked, [&] {
            if (held == Held::WebThreadOnceTheAnswerBegins)
                QMetaObject::invokeMethod(client, holdWebThread, Qt::QueuedConnection);
        });
        serving = &server;
        ASSERT_NE(server.port(), 0);
        HoldAsTheRequestIsMade* watch = nullptr;
        if (held == Held::WebThreadAsTheRequestIsMade) {
            watch = new HoldAsTheRequestIsMade(client, holdWebThread);
            watch->moveToThread(client->thread());
            QMetaObject::invokeMethod(client, [client, watch] { client->installEventFilter(watch); },
                                      Qt::BlockingQueuedConnection);
        }
        bool called = false;
        std::optional<QByteArray> body;
        QEventLoop loop;
        WebFetch::get(QUrl(QStringLiteral("http://127.0.0.1:%1/art.png").arg(server.port())), {limit, 120'000},
                      [&](std::optional<QByteArray> answer) {
                          called = true;
                          body = std::move(answer);
                          loop.quit();
                      });
        if (held == Held::MainThread)
            QTimer::singleShot(0, [&server] { server.waitUntilPastOrStalled(unbounded); });
        QTimer::singleShot(120'000, &loop, &QEventLoop::quit);  // the test's own guard
        if (!called)
            loop.exec();
        if (watch)
            QMetaObject::invokeMethod(watch, [watch] { delete watch; }, Qt::BlockingQueuedConnection);
        // A hold still queued on the web thread (the request may have ended first)
        // is over before the server goes.
        QMetaObject::invokeMethod(client, [] {}, Qt::BlockingQueuedConnection);
        ASSERT_TRUE(called);
        EXPECT_FALSE(body.has_value());
        EXPECT_LT(server.sent(), bound);
    }
}

TEST(WebFetch, AnAnswerWithoutEndIsReadNoFurtherThanItsBoundWhileTheMainThreadIsBusy)
{
    fetchEndlessWhile(Held::MainThread);
}

// However late the scheduler lets the web thread run, in the midst of making the
// request or once the answer pours in, no more than the bound is read.
TEST(WebFetch, AnAnswerWithoutEndIsReadNoFurtherThanItsBoundWhileTheWebThreadIsHeld)
{
    for (const Held held : {Held::WebThreadAsTheRequestIsMade, Held::WebThreadOnceTheAnswerBegins}) {
        SCOPED_TRACE(held == Held::WebThreadAsTheRequestIsMade ? "as the request is made" : "once the answer begins");
        fetchEndlessWhile(held);
    }
}

// What the fetch gives for the address, within the limit.
std::optional<QByteArray> fetched(const QUrl& url, qint64 limit)
{
    bool called = false;
    std::optional<QByteArray> body;
    QEventLoop loop;
    WebFetch::get(url, {limit, 60'000}, [&](std::optional<QByteArray> answer) {
        called = true;
        body = std::move(answer);
        loop.quit();
    });
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);  // the test's own guard
    if (!called)
        loop.exec();
    EXPECT_TRUE(called);
    return body;
}

// What a server may answer, each framed its own way: the body it carries, or none
// when the answer is cut short, malformed or past the bound.
TEST(WebFetch, AnAnswerIsReadAsItsFramingSaysAndRedirectsAreFollowed)
{
    constexpr qint64 small = 16;
    struct Case {
        const char* name;
        QByteArray answer;  // at /a; /b answers "moved here" with its length
        std::optional<QByteArray> body;
    };
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const Case cases[] = {
        {"chunks with an extension and a trailer",
         chunked + "4;name=value\r\nWiki\r\n5\r\npedia\r\n0\r\nX-Trailer: 1\r\n\r\n", QByteArray("Wikipedia")},
        {"a chunk announced past the bound", chunked + "11\r\n0123456789abcdefg\r\n0\r\n\r\n", std::nullopt},
        {"chunks past the bound together", chunked + "9\r\n012345678\r\n9\r\n012345678\r\n0\r\n\r\n", std::nullopt},
        {"chunks cut short by the close", chunked + "4\r\nWiki\r\n", std::nullopt},
        {"a chunk size that is no number", chunked + "zz\r\nWiki\r\n0\r\n\r\n", std::nullopt},
        {"a length cut short by the close", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort", std::nullopt},
        {"a length past the bound", "HTTP/1.1 200 OK\r\nContent-Length: 17\r\n\r\n0123456789abcdefg", std::nullopt},
        {"a length of exactly the bound", "HTTP/1.1 200 OK\r\nContent-Length: 16\r\n\r\n0123456789abcdef",
         QByteArray("0123456789abcdef")},
        {"HTTP/1.0 ended by the close", "HTTP/1.0 200 OK\r\n\r\nold style", QByteArray("old style")},
        {"an interim answer before the real one",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\ncontent-length: 2\r\n\r\nok", QByteArray("ok")},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", QByteArray()},
        {"an error page is still a body", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone",
         QByteArray("gone")},
        {"a redirect to a path of the same server", "HTTP/1.1 302 Found\r\nLocation: /b\r\nContent-Length: 0\r\n\r\n",
         QByteArray("moved here")},
        {"a redirect to itself, again and again", "HTTP/1.1 301 Moved\r\nLocation: /a\r\nContent-Length: 0\r\n\r\n",
         std::nullopt},
        {"a redirect to no address", "HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n", std::nullopt},
        {"no status line", "hello\r\n\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server;
        ASSERT_TRUE(server.start());
        server.setReply(QStringLiteral("/a"), LocalHttpServer::Reply{.raw = c.answer});
        server.setReply(QStringLiteral("/b"), LocalHttpServer::Reply{.contentType = "text/plain", .body = "moved here"});
        EXPECT_EQ(fetched(server.url(QStringLiteral("/a")), small), c.body);
    }
}

// Answers every request over TLS, as localhost (tests/data/web), with one answer
// as it stands, then closes.
class TlsServer {
public:
    explicit TlsServer(const QByteArray& answer)
    {
        QFile key(testDataPath(QStringLiteral("web/localhost.key")));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(certificate());
        tls.setPrivateKey(key.open(QIODevice::ReadOnly) ? QSslKey(&key, QSsl::Rsa) : QSslKey());
        m_server.setSslConfiguration(tls);
        QObject::connect(&m_server, &QSslServer::pendingConnectionAvailable, &m_server, [this, answer] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, answer] {
                    if (socket->peek(4096).contains("\r\n\r\n")) {
                        socket->write(answer);
                        socket->disconnectFromHost();
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    static QSslCertificate certificate()
    {
        return QSslCertificate::fromPath(testDataPath(QStringLiteral("web/localhost.crt"))).value(0);
    }
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("https://localhost:%1%2").arg(m_server.serverPort()).arg(path));
    }

private:
    QSslServer m_server;
};

// Over https the server's certificate is checked, and no redirect leads to http.
TEST(WebFetch, AnHttpsAnswerIsReadOnlyFromATrustedServerAndNeverRedirectsToHttp)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS library";
    ASSERT_FALSE(TlsServer::certificate().isNull());
    LocalHttpServer plain;
    ASSERT_TRUE(plain.start());
    plain.setReply(QStringLiteral("/b"), LocalHttpServer::Reply{.contentType = "text/plain", .body = "in the clear"});
    struct Case {
        const char* name;
        bool trusted;
        QByteArray answer;
        std::optional<QByteArray> body;
    };
    const Case cases[] = {
        {"a trusted server", true, "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsecret", QByteArray("secret")},
        {"a server nobody vouches for", false, "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsecret", std::nullopt},
        {"a redirect to http", true,
         "HTTP/1.1 302 Found\r\nLocation: " + plain.url(QStringLiteral("/b")).toEncoded() + "\r\nContent-Length: 0\r\n\r\n",
         std::nullopt},
    };
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSslConfiguration trust = before;
        if (c.trusted)
            trust.addCaCertificate(TlsServer::certificate());
        QSslConfiguration::setDefaultConfiguration(trust);
        TlsServer server(c.answer);
        EXPECT_EQ(fetched(server.url(QStringLiteral("/a")), 1024), c.body);
    }
    QSslConfiguration::setDefaultConfiguration(before);
    EXPECT_TRUE(plain.requests().isEmpty()) << "nothing was asked in the clear";
}

} // namespace web_fetch_test
