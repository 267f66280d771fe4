#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>
#include <mutex>

// How many tunes and stops the radio has made. Queued Music work compares the
// count it was queued under with the count now, so a play the user has since
// replaced does nothing more to Music. The only lock in the radio's logic.
class Turns {
public:
    Turns() = default;
    Turns(const Turns&) = delete;
    Turns& operator=(const Turns&) = delete;

    // Main thread: by every tune and stop, as their first change of state.
    void advance()
    {
        std::lock_guard lock(m_state->lock);
        ++m_state->count;
    }

    // Any thread.
    qint64 count() const
    {
        std::lock_guard lock(m_state->lock);
        return m_state->count;
    }

    // Main thread, when work is queued: a test for the Music queue that stays true
    // until the next tune or stop. It shares the counter, so it stays safe to call
    // even when the radio is gone before the work runs.
    std::function<bool()> stillWanted() const
    {
        std::shared_ptr<State> state = m_state;
        const qint64 kept = count();
        return [state = std::move(state), kept] {
            std::lock_guard lock(state->lock);
            return state->count == kept;
        };
    }

private:
    struct State {
        std::mutex lock;
        qint64 count = 0;
    };
    const std::shared_ptr<State> m_state = std::make_shared<State>();
};
