#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT, SIGHUP (the terminal closed), SIGUSR1 and SIGUSR2 into a
// Qt signal on this object's thread, delivered through its event loop, so the
// application can quit in an orderly way (and save what it must) instead of dying
// in the middle of its work.
//
// While an instance lives it owns the process's handlers for these signals; the
// previous handlers come back when it goes. One instance at a time.
class UnixSignals : public QObject {
    Q_OBJECT
public:
    // Blocks those signals in the calling thread (and the threads it starts
    // later) until an instance has installed its handlers: a signal that arrives
    // during start-up waits for them instead of killing the process. Call it
    // first thing in main.
    static void holdUntilInstalled();

    // Installs the handlers, then lets held signals through to them.
    explicit UnixSignals(QObject* parent = nullptr);
    ~UnixSignals() override;
    UnixSignals(const UnixSignals&) = delete;
    UnixSignals& operator=(const UnixSignals&) = delete;

    // False when the handlers could not be installed (another instance lives, or
    // the system refused); the default behaviour of the signals then stays.
    bool isInstalled() const { return m_installed; }

Q_SIGNALS:
    // One of them arrived; once per delivery, in arrival order.
    void terminationRequested(int signalNumber);

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
    int m_readFd = -1;
    bool m_installed = false;
};
