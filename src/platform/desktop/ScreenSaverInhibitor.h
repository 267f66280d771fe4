#pragma once

#include "platform/desktop/DesktopBus.h"
#include "platform/desktop/SleepInhibitor.h"

#include <QString>

#include <memory>

// Keeps the display and the machine awake while held: the desktop's
// org.freedesktop.ScreenSaver.Inhibit on the session bus (UnInhibit lets go); when
// no service answers it, logind's idle block. An Inhibit answer that comes after
// end() is let go at once. Nothing fails without either.
class ScreenSaverInhibitor final : public SleepInhibitor {
public:
    // service: the bus name asked (tests name their own).
    explicit ScreenSaverInhibitor(const QString& service = DesktopBus::screenSaverService);
    ~ScreenSaverInhibitor() override;

    void begin(const QString& reason) override;
    void end() override;
    bool held() const override { return m_held; }
    bool available() const override;

    // The desktop's cookie while its hold is in force.
    bool desktopHolds() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
    bool m_held = false;
};
