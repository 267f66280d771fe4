#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <mutex>

// Notifications between parts of this process, by name with a dictionary of
// details, such as Music's player notification. A post from any thread reaches
// the observers on the main thread, in the order posted.
class NotificationCenter {
public:
    using Observer = std::function<void(const QVariantMap& userInfo)>;
    using ObserverId = quint64;

    static NotificationCenter& shared();

    // Main thread. The observer is dropped when context is destroyed.
    ObserverId observe(const QString& name, QObject* context, Observer observer);
    void remove(ObserverId id);

    // Any thread.
    void post(const QString& name, const QVariantMap& userInfo);

private:
    void deliver(const QString& name, const QVariantMap& userInfo);

    struct Entry {
        QString name;
        QPointer<QObject> context;
        Observer observer;
    };
    std::mutex m_mutex;
    ObserverId m_lastId = 0;
    QHash<ObserverId, Entry> m_observers;
};
