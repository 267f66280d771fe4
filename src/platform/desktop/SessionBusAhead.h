#pragma once

#include <thread>

// The session bus, connected ahead. Qt connects on its bus thread and holds the
// caller until the daemon has answered; on a busy machine that held the main
// thread some 25 ms before the panel's first frame. Started on a thread of its own
// as soon as the application exists, the connection is made while the main thread
// makes the view: the first QDBusConnection::sessionBus() after it finds it made,
// or waits for what is left. The connection is one per process, so nothing is
// made twice. A process without a session bus finds none, as it would have.
class SessionBusAhead {
public:
    // Main thread, once the application exists: the connection then needs it.
    SessionBusAhead();
    // Waits for the connection to be made: it goes before the application.
    ~SessionBusAhead();
    SessionBusAhead(const SessionBusAhead&) = delete;
    SessionBusAhead& operator=(const SessionBusAhead&) = delete;

private:
    std::thread m_thread;
};
