#pragma once

#include <QObject>

#include <deque>
#include <functional>

class Clock;

// The bus calls taken but not yet answered, answered in the order they came, a
// slice of a few milliseconds per turn of the event loop on the shared scheduler:
// however many arrive at once, the main thread is never held longer than one
// slice, and the player, the panel and the timers run between slices. Bounded, so
// that a caller who never reads its answers cannot make it grow without end.
// Main thread only.
class BusCallQueue final : public QObject {
    Q_OBJECT

public:
    using Answer = std::function<void()>;

    // Generous: a script asking for every station in a tight loop fits many times.
    static constexpr int defaultCapacity = 10'000;
    // The main thread's time for answers in one turn; the rest of a frame stays free.
    static constexpr double sliceSeconds = 0.004;
    // Between slices, what else waits (input, drawing, sound) has its turn.
    static constexpr double restSeconds = 0.001;

    // costClock measures the slices (the shared clock when none).
    explicit BusCallQueue(int capacity = defaultCapacity, const Clock* costClock = nullptr,
                          QObject* parent = nullptr);

    // Queues answer to run in its turn; false (nothing queued) when capacity calls
    // are already waiting.
    bool add(Answer answer);
    int waiting() const { return int(m_waiting.size()); }
    int capacity() const { return m_capacity; }

private:
    void answerSlice();

    const int m_capacity;
    const Clock* m_costClock;
    std::deque<Answer> m_waiting;
    bool m_sliceDue = false;
};
