#pragma once

#include "Descriptor.h"

#include "platform/SharedInstance.h"

#include <QString>

#include <optional>

// What a failed script reports: its error message and number, each when known.
struct ScriptErrorInfo {
    std::optional<QString> message;
    std::optional<int> number;
};

// The outcome of one script: the reply, or the error information when it failed.
// The error information decides failure; a script may succeed without a reply.
struct ScriptOutcome {
    Descriptor reply;
    std::optional<ScriptErrorInfo> error;

    bool failed() const { return error.has_value(); }
};

// The transport to the Music app: compiles and runs one AppleScript text.
// Thread-safe; the Music queue is its caller.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual ScriptOutcome run(const QString& source) = 0;
    // Whether the Music app is running, as the system's list of running applications
    // would say. Any thread.
    virtual bool isRunning() const { return true; }

    // The host that the bridge talks to: the one the program installs at start-up
    // (the simulated Music app), else one for a computer without Music.
    static ScriptHost& shared() { return SharedInstance<ScriptHost>::current(); }
};

template <>
ScriptHost& SharedInstance<ScriptHost>::fallback();
