#pragma once

#include <QString>

#include <functional>

class Radio;
class SleepAlarm;

// The running application as the actions reach it. Both are null until the
// launch publishes the application; the sleep timer may come later than the radio.
struct IntentsApp {
    Radio* radio = nullptr;
    SleepAlarm* sleepAlarm = nullptr;
    // Opens the settings window at a page named as the "settings" control signal
    // names it; any other name, or none, opens the page shown last.
    std::function<void(const QString& page)> openSettings;
};

// Reads the published application afresh at every request (the launch's weak
// handle in the program, a test's own world in the tests).
using IntentsHandle = std::function<IntentsApp()>;
