#pragma once

#include "intents/IntentsBus.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

// One Mivaro per user: the first process owns the bus name "com.tolvanhurst.mivaro"
// and answers the method "reopen" (interface "com.tolvanhurst.mivaro", path "/"); a
// later launch asks the owner to reopen and leaves. Only the owner runs: a launch
// that can neither reach nor replace the owner (stopped, frozen, or a program of
// another kind) keeps trying for a few seconds, then gives up. Without a session
// bus a lock file in the user's runtime folder plays the same part.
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
        Owner,       // this process owns the name and answers "reopen": run
        HandedOver,  // another instance owns it and was asked to reopen: exit 0
        NoBus,       // no session bus, the lock file is ours: run alone, without remote control
        Failed,      // the owner never answered and kept the name: exit non-zero
        LockHeld,    // no session bus, and another instance holds the lock file: exit non-zero
    };

    // `name` is the bus name to own; other names are for tests that share a bus.
    explicit SingleInstance(const QDBusConnection& connection = QDBusConnection::sessionBus(),
                            const QString& name = serviceName, QObject* parent = nullptr);
    // Gives the name and the object back when this process owns them.
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Claims the name (it never queues for it); when it is taken, calls "reopen" on
    // its owner and waits up to the timeout for the answer, running a local event
    // loop meanwhile, and tries both again until retryMs have passed. Without a bus
    // it takes the lock file the same way. A second call returns the first result.
    Result claim(int reopenTimeoutMs = defaultReopenTimeoutMs, int retryMs = defaultRetryMs);
    // The result of claim; NoBus before it.
    Result result() const { return m_result; }

    // Whether the program may run with this result.
    static bool mayRun(Result result);
    // The line for standard error that the result calls for; empty for Owner and HandedOver.
    static QString notice(Result result);
    // The lock file taken without a session bus: in the runtime folder, named after the bus name.
    QString lockPath() const;

    // Runs when another launch asks this owner to reopen (a click on the Dock icon).
    std::function<void()> onReopen;

public Q_SLOTS:
    // The exported method; not meant to be called in this process.
    Q_SCRIPTABLE void reopen();

private:
    bool askOwnerToReopen(int timeoutMs);
    bool takeLock();

    QDBusConnection m_connection;
    QString m_name;
    Result m_result = Result::NoBus;
    bool m_claimed = false;
    bool m_objectRegistered = false;
    int m_lockFd = -1;
};
