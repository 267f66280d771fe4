#include "IdleDesktop.h"

#include "Scheduler.h"

namespace {

// A desktop that tells nothing: every answer is 0 or false, on the next turn.
class SilentDesktop final : public IdleDesktop {
public:
    void readIdleSettings(QObject* context, std::function<void(IdleSettings)> done) override
    {
        Scheduler::shared().post(context, [done = std::move(done)] { done({}); });
    }
    void readIdleSeconds(QObject* context, std::function<void(double)> done) override
    {
        Scheduler::shared().post(context, [done = std::move(done)] { done(0); });
    }
    void readScreenLocked(QObject* context, std::function<void(bool)> done) override
    {
        Scheduler::shared().post(context, [done = std::move(done)] { done(false); });
    }
    void readDisplaySleepBlocked(QObject* context, std::function<void(bool)> done) override
    {
        Scheduler::shared().post(context, [done = std::move(done)] { done(false); });
    }
    void declareUserActivity() override {}
};

} // namespace

template <>
IdleDesktop& SharedInstance<IdleDesktop>::fallback()
{
    static SilentDesktop desktop;
    return desktop;
}
