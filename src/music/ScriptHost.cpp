#include "ScriptHost.h"

namespace {

// A computer without Music: nothing runs, and every script fails as a script
// sent to an application that isn't running does.
class AbsentMusicApp final : public ScriptHost {
public:
    ScriptOutcome run(const QString&) override
    {
        return {{}, ScriptErrorInfo{QStringLiteral("Application isn't running."), notRunningError}};
    }
    bool isRunning() const override { return false; }

private:
    static constexpr int notRunningError = -600;
};

} // namespace

template <>
ScriptHost& SharedInstance<ScriptHost>::fallback()
{
    static AbsentMusicApp absent;
    return absent;
}
