#pragma once

#include "intents/IntentsBus.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

// One Mivaro per user: the process that runs holds an exclusive lock in Mivaro's own
// settings folder, beside the data it guards, taken before anything there is read or
// written: launches on different session buses, or on none, share that folder, so
// only the lock keeps them to one. The bus name "com.tolvanhurst.mivaro" only hands
// a launch over: the running one owns it and answers the method "reopen" (interface
// "com.tolvanhurst.mivaro", path "/"); a later launch asks the owner to reopen and
// leaves. A launch that can neither take the lock nor reach the owner (stopped,
// frozen, on another bus, or a program of another kind holding the name) keeps
// trying for a few seconds, then gives up. A bus-activated launch relies on this
// too: a second activation while the first is still starting finds the lock held
// and hands over once the first owns the name.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.tolvanhurst.mivaro")

public:
    // The one bus name of the user's Mivaro; other programs' actions answer on it too.
    static inline const QString& serviceName = IntentsBus::serviceName;
    static inline const QString interfaceName = QStringLiteral("com.tolvanhurst.mivaro");
    static inline const QString objectPath = QStringLiteral("/");
    // How long a later launch waits for the owner to answer one call.
    static constexpr int defaultReopenTimeoutMs = 3000;
    // How long a later launch keeps trying to reach or replace the owner.
    static constexpr int defaultRetryMs = 6000;

    enum class Result {
        Owner,       // the lock is ours and so is the name; this process answers "reopen": run
        HandedOver,  // another instance owns the name and was asked to reopen: exit 0
        NoBus,       // no session bus, the lock is ours: run alone, without remote control
        Failed,      // the lock is ours, but the name's owner never answered and kept it: exit non-zero
        LockHeld,    // another instance holds the lock and no bus peer took the launch over: exit non-zero
    };

    // `name` is the bus name to own, `lockFolder` where the lock lies (empty: the
    // settings folder); others are for tests that share a bus or a folder.
    explicit SingleInstance(const QDBusConnection& connection = QDBusConnection::sessionBus(),
                            const QString& name = serviceName, const QString& lockFolder = {},
                            QObject* parent = nullptr);
    // Gives the name and the object back when this process owns them.
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock now, without the bus, when it is free: true when it is this
    // launch's (or can't be made at all); a later claim then only claims the name.
    // False when another launch holds it: claim at once, to hand over or give up.
    bool lock() { return takeLock(); }
    // Takes the lock, then claims the name (it never queues for it); when either is
    // taken, calls "reopen" on the name's owner (never starting one) and waits up to
    // the timeout for the answer, running a local event loop meanwhile, and tries
    // all again until retryMs have passed. A second call returns the first result.
    Result claim(int reopenTimeoutMs = defaultReopenTimeoutMs, int retryMs = defaultRetryMs);
    // The result of claim; NoBus before it.
    Result result() const { return m_result; }

    // Whether the program may run with this result.
    static bool mayRun(Result result);
    // The line for standard error that the result calls for: empty for Owner and
    // HandedOver, unless the lock could not be made at all (the launch then runs,
    // kept to one by the bus name alone). LockHeld names the process holding it.
    QString notice() const;
    // The lock file: instance.lock in the lock folder; it holds the holder's process id.
    QString lockPath() const;

    // Runs when another launch asks this owner to reopen (a click on the Dock icon).
    std::function<void()> onReopen;

public Q_SLOTS:
    // The exported method; not meant to be called in this process.
    Q_SCRIPTABLE void reopen();

private:
    bool askOwnerToReopen(int timeoutMs);
    // True when the lock is this launch's, or can't be made at all (m_lockProblem).
    bool takeLock();
    // "process 1234 (/usr/bin/mivaro)" for the lock's holder, as far as it can be told.
    QString lockHolder() const;

    QDBusConnection m_connection;
    QString m_name;
    QString m_lockFolder;
    QString m_lockProblem;
    Result m_result = Result::NoBus;
    bool m_claimed = false;
    bool m_objectRegistered = false;
    int m_lockFd = -1;
};
