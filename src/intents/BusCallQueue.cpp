#include "BusCallQueue.h"

#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

BusCallQueue::BusCallQueue(int capacity, const Clock* costClock, QObject* parent)
    : QObject(parent)
    , m_capacity(capacity)
    , m_costClock(costClock)
{
}

bool BusCallQueue::add(Answer answer)
{
    if (waiting() >= m_capacity)
        return false;
    m_waiting.push_back(std::move(answer));
    if (!m_sliceDue) {
        m_sliceDue = true;
        // The next turn, not this one: Qt hands over every call it has read in one go.
        Scheduler::shared().after(0, this, [this] { answerSlice(); });
    }
    return true;
}

void BusCallQueue::answerSlice()
{
    const Clock& clock = m_costClock ? *m_costClock : Clock::shared();
    const double start = clock.monotonic();
    // At least one per slice, however long one takes.
    do {
        Answer answer = std::move(m_waiting.front());
        m_waiting.pop_front();
        answer();
    } while (!m_waiting.empty() && clock.monotonic() - start < sliceSeconds);
    m_sliceDue = !m_waiting.empty();
    if (m_sliceDue)
        Scheduler::shared().after(restSeconds, this, [this] { answerSlice(); });
}
