#include "DecodedCovers.h"

#include "platform/time/Scheduler.h"

#include <QPointer>

DecodedCovers::DecodedCovers(qsizetype keptBytesAtMost, QObject* parent)
    : QObject(parent)
    , m_keptBytesAtMost(keptBytesAtMost)
{
}

DecodedCovers& DecodedCovers::shared()
{
    static auto* covers = new DecodedCovers;
    return *covers;
}

QImage DecodedCovers::kept(const Key& key) const
{
    const auto found = m_index.find(key);
    return found == m_index.end() ? QImage() : found->second->picture;
}

QImage DecodedCovers::picture(const Key& key, const Make& make)
{
    if (const auto found = m_index.find(key); found != m_index.end()) {
        m_recent.splice(m_recent.begin(), m_recent, found->second);
        return found->second->picture;
    }
    if (!make || !m_making.insert(key).second)
        return {};
    m_worker.run(this, make, [this, key](QImage made) {
        m_making.erase(key);
        keep(key, made);
        if (m_arrivalTold)
            return;
        // One word for all that arrive in this turn: each asks the views again.
        m_arrivalTold = true;
        Scheduler::shared().post(this, [this] {
            m_arrivalTold = false;
            Q_EMIT arrived();
        });
    });
    return {};
}

void DecodedCovers::keep(const Key& key, const QImage& picture)
{
    // A picture that could not be made is kept too (null, costing nothing): asked
    // again, it would be made again, and fail again, on every change of the stations.
    m_recent.push_front(Entry{key, picture});
    m_index[key] = m_recent.begin();
    m_keptBytes += picture.sizeInBytes();
    dropBeyondBound();
}

void DecodedCovers::dropBeyondBound()
{
    for (auto it = m_recent.end(); m_keptBytes > m_keptBytesAtMost && it != m_recent.begin();) {
        --it;
        // Held by a view too: dropping it frees nothing.
        if (!it->picture.isDetached() && !it->picture.isNull())
            continue;
        m_keptBytes -= it->picture.sizeInBytes();
        m_index.erase(it->key);
        it = m_recent.erase(it);
    }
}
