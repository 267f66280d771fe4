#pragma once

#include "platform/desktop/IdleDesktop.h"
#include "platform/time/Scheduler.h"

#include <QPointer>

// A desktop whose answers the test sets; each arrives on the next turn of the main
// thread, as the desktop's own would. A question left `unanswered` never gets one.
class FakeIdleDesktop final : public IdleDesktop {
public:
    IdleSettings settings;
    double idleSeconds = 0;
    bool locked = false;
    bool blocked = false;
    bool unanswered = false;  // the bus service never answers the lock and inhibitor questions
    int settingsReads = 0;
    int idleReads = 0;
    int lockReads = 0;
    int blockReads = 0;
    int activityDeclared = 0;

    void readIdleSettings(QObject* context, std::function<void(IdleSettings)> done) override
    {
        ++settingsReads;
        answer(context, std::move(done), settings);
    }
    void readIdleSeconds(QObject* context, std::function<void(double)> done) override
    {
        ++idleReads;
        answer(context, std::move(done), idleSeconds);
    }
    void readScreenLocked(QObject* context, std::function<void(bool)> done) override
    {
        ++lockReads;
        if (!unanswered)
            answer(context, std::move(done), locked);
    }
    void readDisplaySleepBlocked(QObject* context, std::function<void(bool)> done) override
    {
        ++blockReads;
        if (!unanswered)
            answer(context, std::move(done), blocked);
    }
    void declareUserActivity() override { ++activityDeclared; }

private:
    template <typename Value>
    static void answer(QObject* context, std::function<void(Value)> done, Value value)
    {
        Scheduler::shared().post(context, [done = std::move(done), value] { done(value); });
    }
};
