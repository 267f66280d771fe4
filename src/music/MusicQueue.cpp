#include "MusicQueue.h"

#include <pthread.h>

// The scheduler hears when the queue turns busy and when it falls idle, so that a
// virtual clock can tell work that can still run from work asleep on the clock.
// Both are said under the queue's lock, so they can never arrive out of order.

MusicQueue::MusicQueue(const QString& threadName)
    : m_threadName(threadName)
{
    m_thread = std::thread([this] { runJobs(); });
}

MusicQueue::~MusicQueue()
{
    finish();
}

void MusicQueue::finish()
{
    stop();
    if (m_thread.joinable())
        m_thread.join();
}

void MusicQueue::stop()
{
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_normal.clear();
    m_low.clear();
    m_hasWork.notify_all();
}

MusicQueue& MusicQueue::shared()
{
    static MusicQueue queue;
    return queue;
}

MusicQueue::Hold::Hold(MusicQueue& queue)
    : m_queue(queue)
{
    const std::lock_guard lock(m_queue.m_mutex);
    ++m_queue.m_holds;
}

MusicQueue::Hold::~Hold()
{
    const std::lock_guard lock(m_queue.m_mutex);
    if (--m_queue.m_holds == 0)
        m_queue.beginWork();
}

void MusicQueue::run(Priority priority, std::function<void()> work)
{
    enqueue(priority, &Scheduler::shared(), std::move(work));
}

void MusicQueue::enqueue(Priority priority, Scheduler* scheduler, std::function<void()> work)
{
    std::lock_guard lock(m_mutex);
    if (m_stopping)
        return;
    (priority == Priority::Normal ? m_normal : m_low).push_back(Job{scheduler, std::move(work)});
    beginWork();
}

void MusicQueue::beginWork()
{
    // Held work is not in hand: a virtual clock goes on without it.
    if (m_holds > 0 || (m_normal.empty() && m_low.empty()))
        return;
    if (!m_activeFor) {
        m_activeFor = (m_normal.empty() ? m_low : m_normal).front().scheduler;
        m_activeFor->workBegan();
    }
    m_hasWork.notify_one();
}

void MusicQueue::runJobs()
{
    pthread_setname_np(pthread_self(), m_threadName.left(15).toUtf8().constData());
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            if (m_activeFor && (m_holds > 0 || (m_normal.empty() && m_low.empty()))) {
                m_activeFor->workEnded();
                m_activeFor = nullptr;
            }
            m_hasWork.wait(lock, [this] { return m_stopping || (m_holds == 0 && (!m_normal.empty() || !m_low.empty())); });
            if (m_normal.empty() && m_low.empty()) {
                // Stopped with work dropped before it began: the queue is idle now.
                if (m_activeFor) {
                    m_activeFor->workEnded();
                    m_activeFor = nullptr;
                }
                return;
            }
            std::deque<Job>& from = m_normal.empty() ? m_low : m_normal;
            job = std::move(from.front());
            from.pop_front();
        }
        job.work();
    }
}
