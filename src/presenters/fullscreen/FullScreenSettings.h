#pragma once

#include "presenters/fullscreen/widgets/CornerWidgets.h"

#include "platform/desktop/IdleDesktop.h"
#include "platform/SharedInstance.h"

#include <QObject>
#include <QString>

#include <optional>

class Defaults;

// The full-screen preferences (each written to its key on every set, observers told
// only of changes) and what the computer itself does when idle (never stored, read
// by the probe). Main thread only.
class FullScreenSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool autoStart READ autoStart WRITE setAutoStart NOTIFY autoStartChanged)
    Q_PROPERTY(qint64 idleMinutes READ idleMinutes WRITE setIdleMinutes NOTIFY idleMinutesChanged)
    Q_PROPERTY(qint64 coverSwapSeconds READ coverSwapSeconds WRITE setCoverSwapSeconds NOTIFY coverSwapSecondsChanged)
    Q_PROPERTY(double macDisplaySleep READ macDisplaySleep NOTIFY macDisplaySleepChanged)
    Q_PROPERTY(double macScreenSaver READ macScreenSaver NOTIFY macScreenSaverChanged)
    Q_PROPERTY(QString screen READ screen WRITE setScreen NOTIFY screenChanged)

public:
    static inline const QString autoStartKey = QStringLiteral("fsAutoStart");
    static inline const QString idleMinutesKey = QStringLiteral("fsIdleMinutes");
    static inline const QString coverSwapKey = QStringLiteral("fsCoverSwap");
    static inline const QString screenKey = QStringLiteral("fsScreen");
    static constexpr qint64 defaultIdleMinutes = 5;

    // Reads the stored preferences (a value of another type reads as its default);
    // runs no probe.
    explicit FullScreenSettings(Defaults& defaults, IdleDesktop& desktop = IdleDesktop::shared(),
                                QObject* parent = nullptr);

    // The process's one instance, made on first use, unless a test installed another.
    static FullScreenSettings& shared() { return SharedInstance<FullScreenSettings>::current(); }

    bool autoStart() const { return m_autoStart; }
    void setAutoStart(bool on);
    qint64 idleMinutes() const { return m_idleMinutes; }
    void setIdleMinutes(qint64 minutes);
    // 0: the covers do not swap by themselves.
    qint64 coverSwapSeconds() const { return m_coverSwapSeconds; }
    void setCoverSwapSeconds(qint64 seconds);
    const CornerWidgets& widgets() const { return m_widgets; }
    // Writes "fsWidgets" on every set; observers hear only of a changed map.
    void setWidgets(const CornerWidgets& widgets);
    void saveWidgets();
    // The preferred screen's name (QScreen::name()); empty: no preference.
    const QString& screen() const { return m_screen; }
    void setScreen(const QString& name);

    // Seconds; 0 = never, or not read yet.
    double macDisplaySleep() const { return m_macDisplaySleep; }
    void setMacDisplaySleep(double seconds);
    double macScreenSaver() const { return m_macScreenSaver; }
    void setMacScreenSaver(double seconds);

    // Asks the desktop for its idle settings; they change later, on the main thread.
    // Answers of overlapping probes simply overwrite each other.
    void refreshMacIdleSettings();

    struct IdleAction {
        double seconds = 0;
        QString text;  // completes a sentence about the computer
        bool operator==(const IdleAction&) const = default;
    };
    // The computer's first idle action: the sooner of the display's power-off and the
    // screen saver (the display on a tie), of those that happen at all.
    std::optional<IdleAction> firstMacIdleAction() const;

    // Seconds without input after which full screen opens by itself: the user's
    // minutes, or 15 s before the computer's first idle action when that comes
    // sooner; never below 30 s, whatever the stored minutes say.
    double autoStartThreshold() const;
    static double autoStartThreshold(qint64 idleMinutes, std::optional<double> firstActionSeconds);
    static constexpr double leadBeforeIdleAction = 15;
    static constexpr double minimumThreshold = 30;

Q_SIGNALS:
    void autoStartChanged();
    void idleMinutesChanged();
    void coverSwapSecondsChanged();
    void widgetsChanged();
    void macDisplaySleepChanged();
    void macScreenSaverChanged();
    void screenChanged();

private:
    Defaults& m_defaults;
    IdleDesktop& m_desktop;
    bool m_autoStart = false;
    qint64 m_idleMinutes = defaultIdleMinutes;
    qint64 m_coverSwapSeconds = 0;
    CornerWidgets m_widgets;
    double m_macDisplaySleep = 0;
    double m_macScreenSaver = 0;
    QString m_screen;
};

template <>
FullScreenSettings& SharedInstance<FullScreenSettings>::fallback();
