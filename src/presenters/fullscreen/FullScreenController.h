#pragma once

#include "FullScreenDisplay.h"
#include "FullScreenSettings.h"
#include "FullScreenState.h"

#include "platform/desktop/IdleDesktop.h"
#include "platform/time/Scheduler.h"
#include "platform/desktop/SleepInhibitor.h"
#include "presenters/SettingsPage.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ListeningStats;
class MusicVolume;
class Radio;
class SleepAlarm;

// Opens and closes full screen: by hand (keys, control signals, the settings) or by
// itself when the user stepped away while the radio plays. While open it keeps the
// display and the machine awake; it follows the screens, and answers Esc for the
// widget editor and the dial list. One per process. Main thread only.
class FullScreenController : public QObject {
    Q_OBJECT

public:
    struct Services {
        FullScreenDisplay& display;
        FullScreenSettings& settings = FullScreenSettings::shared();
        IdleDesktop& desktop = IdleDesktop::shared();
        // Keeps the display and the machine awake while full screen shows; none:
        // the desktop's screen-saver inhibitor.
        std::unique_ptr<SleepInhibitor> awake;
    };

    // Starts the 5-second idle check, the probe of the desktop's idle settings and
    // the watch on the screens.
    FullScreenController(Radio& radio, SleepAlarm& sleep, ListeningStats& stats, MusicVolume& volume,
                         Services services, QObject* parent = nullptr);
    ~FullScreenController() override;

    static constexpr double idleCheckSeconds = 5;
    static constexpr double activeBelowSeconds = 5;
    static constexpr int reprobeEveryActiveTicks = 60;
    static inline const QString awakeReason = QStringLiteral("Mivaro is showing full screen");

    Radio& radio() const { return m_radio; }
    SleepAlarm& sleep() const { return m_sleep; }
    ListeningStats& stats() const { return m_stats; }
    MusicVolume& volume() const { return m_volume; }
    FullScreenState& state() { return m_state; }
    FullScreenSettings& settings() const { return m_settings; }
    bool isOpen() const { return m_open; }
    bool keepsAwake() const { return m_awake->held(); }

    // Opens full screen on the chosen screen (`preferredScreen` unless "fsScreen" names
    // a connected one); an open window only comes forward. `automatic`: the idle check
    // opened it. `editWidgets`: straight into widget editing. No screen: nothing opens.
    void open(const std::optional<QString>& preferredScreen, bool automatic, bool editWidgets);
    void close();
    // The command: closes full screen while it shows (unless `editWidgets`, which
    // opens the editor), else opens it as `open` does. Open while nothing shows it, it
    // shows again: the user asked for the full screen they do not see.
    void toggle(const std::optional<QString>& preferredScreen, bool editWidgets);
    // Esc in full screen: leaves the corner selection, then editing, then the dial
    // list; false when there was nothing to leave (the caller then closes).
    bool handleEscape();

    // The screen full screen goes to: "fsScreen" when connected, else the preferred
    // screen, else the primary, else the first; none without screens.
    static std::optional<QString> chooseScreen(const QString& setting, const std::optional<QString>& preferred,
                                               const QStringList& screens, const QString& primary);

    // The window's screen went away or changed: it covers its own screen when still
    // there, else the primary, else the first. No screen at all leaves it.
    void refit();
    // The idle check: runs every 5 s; its steps answer later, in order, and the first
    // that fails ends it.
    void idleTick();

    // Set by the application: the panel goes when full screen opens and may come back
    // when it closes; the settings open at a page.
    std::function<void()> onOpen;
    std::function<void()> onClose;
    std::function<void(std::optional<SettingsPage>)> onSettings;

    // Idle checks that found the user active (they pace the re-probe).
    qint64 timersRead() const { return m_timersRead; }

Q_SIGNALS:
    // Full screen opened or closed (`isOpen`); told once its window shows or goes.
    void openChanged();

private:
    void checkIdle(double idleSeconds, quint64 tick);
    bool mayStartAlone() const;

    Radio& m_radio;
    SleepAlarm& m_sleep;
    ListeningStats& m_stats;
    MusicVolume& m_volume;
    FullScreenDisplay& m_display;
    FullScreenSettings& m_settings;
    IdleDesktop& m_desktop;
    std::unique_ptr<SleepInhibitor> m_awake;
    FullScreenState m_state;
    bool m_open = false;
    TimerId m_idleTimer = 0;
    qint64 m_timersRead = 0;
    // Raised by every idle check, so an answer of an older one is dropped.
    quint64 m_tick = 0;
};
