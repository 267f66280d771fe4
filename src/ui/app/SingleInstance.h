#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

// One Mivaro per user: the first process owns the bus name "com.tolvanhurst.mivaro"
// and answers the method "reopen" (interface "com.tolvanhurst.mivaro", path "/"); a
// later launch asks the owner to reopen and leaves.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.tolvanhurst.mivaro")

public:
    static inline const QString serviceName = QStringLiteral("com.tolvanhurst.mivaro");
    static inline const QString interfaceName = QStringLiteral("com.tolvanhurst.mivaro");
    static inline const QString objectPath = QStringLiteral("/");
    // How long a later launch waits for the owner to answer.
    static constexpr int defaultReopenTimeoutMs = 3000;

    enum class Result {
        Owner,       // this process owns the name and answers "reopen": run
        HandedOver,  // another instance owns it and was asked to reopen: exit 0
        NoBus,       // no session bus: run as the only instance, without remote control
        Failed,      // the name is taken but its owner did not answer: run anyway
    };

    // `name` is the bus name to own; other names are for tests that share a bus.
    explicit SingleInstance(const QDBusConnection& connection = QDBusConnection::sessionBus(),
                            const QString& name = serviceName, QObject* parent = nullptr);
    // Gives the name and the object back when this process owns them.
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Claims the name once (it never queues for it); when it is taken, calls "reopen"
    // on its owner and waits up to the timeout for the answer, running a local event
    // loop meanwhile. A second call returns the first result.
    Result claim(int reopenTimeoutMs = defaultReopenTimeoutMs);
    // The result of claim; NoBus before it.
    Result result() const { return m_result; }

    // The line for standard error that the result calls for; empty for Owner and HandedOver.
    static QString notice(Result result);

    // Runs when another launch asks this owner to reopen (a click on the Dock icon).
    std::function<void()> onReopen;

public Q_SLOTS:
    // The exported method; not meant to be called in this process.
    Q_SCRIPTABLE void reopen();

private:
    bool askOwnerToReopen(int timeoutMs);

    QDBusConnection m_connection;
    QString m_name;
    Result m_result = Result::NoBus;
    bool m_claimed = false;
    bool m_objectRegistered = false;
};
