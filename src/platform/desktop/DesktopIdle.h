#pragma once

#include "platform/desktop/DesktopBus.h"
#include "platform/desktop/IdleDesktop.h"

#include <QString>

// The desktop's own answers. On X11, through Qt's connection to the server and read
// off the main thread: the idle time from the MIT-SCREEN-SAVER extension, the screen
// saver's timeout, and the display's power-off from DPMS when the server has it and
// it is on. Locked: logind's LockedHint of this session or the desktop's screen saver
// (org.freedesktop.ScreenSaver.GetActive), whichever says so. Another program keeping
// the display on: an "idle" block in logind's inhibitors held by another process.
// The bus questions time out quickly; without X11 or a bus every answer is 0 or false.
class DesktopIdle final : public IdleDesktop {
public:
    // service: the screen saver's bus name (tests name their own).
    explicit DesktopIdle(const QString& screenSaverService = DesktopBus::screenSaverService);

    void readIdleSettings(QObject* context, std::function<void(IdleSettings)> done) override;
    void readIdleSeconds(QObject* context, std::function<void(double)> done) override;
    void readScreenLocked(QObject* context, std::function<void(bool)> done) override;
    void readDisplaySleepBlocked(QObject* context, std::function<void(bool)> done) override;
    void declareUserActivity() override;

    // DPMS's timeouts in seconds: the display powers down at the first positive
    // one of standby, suspend and off, when DPMS is on; 0 otherwise.
    static double displaySleepFromDpms(bool enabled, int standby, int suspend, int off);

    // How long a bus question may take before its answer counts as unknown.
    static constexpr int answerMilliseconds = 1000;

private:
    QString m_screenSaver;
};
