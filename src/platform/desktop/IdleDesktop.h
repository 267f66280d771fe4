#pragma once

#include "platform/SharedInstance.h"

#include <QObject>

#include <functional>

// What the desktop tells about a user who stepped away: how long there has been no
// input, when the desktop itself blanks the screen, whether the session is locked
// and whether another program keeps the display on. Every question is asked on the
// main thread and answered later on it, never blocking it; an answer the desktop
// cannot give reads as 0 or false. Answers to a `context` that is gone are dropped.
class IdleDesktop {
public:
    // Seconds after which the desktop acts by itself; 0 = never, or unknown.
    struct IdleSettings {
        double displaySleep = 0;  // the display powers down
        double screenSaver = 0;   // the screen saver starts
        bool operator==(const IdleSettings&) const = default;
    };

    virtual ~IdleDesktop() = default;

    virtual void readIdleSettings(QObject* context, std::function<void(IdleSettings)> done) = 0;
    // Seconds since the last input of any kind.
    virtual void readIdleSeconds(QObject* context, std::function<void(double)> done) = 0;
    virtual void readScreenLocked(QObject* context, std::function<void(bool)> done) = 0;
    // Another program holds the display on (a video player, a presentation).
    virtual void readDisplaySleepBlocked(QObject* context, std::function<void(bool)> done) = 0;
    // Tells the desktop that the user is active, so that its idle timers start over.
    virtual void declareUserActivity() = 0;

    // The process-wide one: the desktop's own unless a test installed another.
    static IdleDesktop& shared() { return SharedInstance<IdleDesktop>::current(); }
};

template <>
IdleDesktop& SharedInstance<IdleDesktop>::fallback();
