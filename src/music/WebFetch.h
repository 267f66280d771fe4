#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <optional>

class QObject;

// A GET for artwork from the web with bounds, so that no server can make Mivaro
// hold a request for ever or read an answer of any size. Called on the main thread; done runs there.
namespace WebFetch {

struct Limits {
    // An answer announced or received beyond this is abandoned at once: no more
    // than a few hundred KB past it is ever read.
    qint64 maxBytes = 0;
    // The whole request's time, redirects and a server that trickles included.
    int deadlineMs = 0;
};

// The body, or none when the transfer failed, passed maxBytes or outlived the
// deadline. A server's error page is still a body. Only http and https are fetched.
using Done = std::function<void(std::optional<QByteArray>)>;

// done runs exactly once: later from the event loop, or at once with none when
// there is no application (and so no client).
void get(const QUrl& url, const Limits& limits, Done done);

// The client the requests live under, on a thread of its own. Their sockets are
// read there and nowhere else, a few dozen KB ahead at most, so that what an answer
// fills is bounded however busy the main thread is or however late the scheduler
// lets that thread run. Ended with the application. None without an application.
QObject* client();

} // namespace WebFetch
