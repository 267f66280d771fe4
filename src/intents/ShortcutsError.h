#pragma once

#include "IntentsBus.h"

#include <QString>

// Why an action failed, with the message the caller shows. Equal when the codes
// and messages are.
struct ShortcutsError {
    enum class Code {
        NotRunning,       // the application has not published itself yet
        NoStation,        // the station is on none of the dials
        InvalidArgument,  // an argument outside what the action takes
    };
    Code code = Code::NotRunning;
    QString message;

    static ShortcutsError notRunning() { return {Code::NotRunning, IntentsBus::notRunningText}; }
    static ShortcutsError noStation() { return {Code::NoStation, IntentsBus::noStationText}; }
    static ShortcutsError invalidArgument(const QString& message) { return {Code::InvalidArgument, message}; }

    // The error's name on the bus.
    QString busName() const
    {
        switch (code) {
        case Code::NotRunning:
            return IntentsBus::notRunningError;
        case Code::NoStation:
            return IntentsBus::noStationError;
        case Code::InvalidArgument:
            break;
        }
        return IntentsBus::invalidArgumentError;
    }

    bool operator==(const ShortcutsError&) const = default;
};
