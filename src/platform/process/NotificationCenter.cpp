/*
 * Routes named notifications to observers kept under a mutex: post queues a delivery on the
 * Scheduler, and deliver copies the matching entries, sorts them by id and calls them without the
 * lock. Ids only grow, so sorting by id gives registration order. Entries whose context is gone
 * are dropped at each delivery.
 */
#include "platform/process/NotificationCenter.h"

#include "platform/time/Scheduler.h"

#include <QPointer>

#include <algorithm>
#include <vector>

NotificationCenter& NotificationCenter::shared()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::observe(const QString& name, QObject* context, Observer observer)
{
    std::lock_guard lock(m_mutex);
    const ObserverId id = ++m_lastId;
    m_observers.insert(id, Entry{name, context, std::move(observer)});
    return id;
}

void NotificationCenter::remove(ObserverId id)
{
    std::lock_guard lock(m_mutex);
    m_observers.remove(id);
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo)
{
    // Name and details are captured by value, so the caller's copies may change or go once post
    // returns.
    Scheduler::shared().post(nullptr, [this, name, userInfo] { deliver(name, userInfo); });
}

void NotificationCenter::deliver(const QString& name, const QVariantMap& userInfo)
{
    std::vector<std::pair<ObserverId, Entry>> matching;
    {
        std::lock_guard lock(m_mutex);
        m_observers.removeIf([](const auto& entry) { return entry.value().context.isNull(); });
        for (auto it = m_observers.cbegin(); it != m_observers.cend(); ++it) {
            if (it.value().name == name)
                matching.emplace_back(it.key(), it.value());
        }
    }
    // In the order observers registered, and outside the lock: an observer may
    // observe or remove in turn.
    std::sort(matching.begin(), matching.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, entry] : matching) {
        bool stillObserving;
        {
            std::lock_guard lock(m_mutex);
            // An observer removed by an earlier one in this same delivery is skipped.
            stillObserving = m_observers.contains(id);
        }
        if (stillObserving && entry.context)
            entry.observer(userInfo);
    }
}
