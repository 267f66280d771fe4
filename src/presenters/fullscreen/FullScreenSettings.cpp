/*
 * Keeps each full-screen preference in memory, loaded from the defaults store when it is built.
 * Each setter writes the value back on every call, changed or not, but signals fire only on a
 * change. The two idle values come only from the desktop probe through refreshMacIdleSettings and
 * are never written to the store. autoStartThreshold combines the stored minutes with the sooner
 * of those idle actions.
 */
#include "FullScreenSettings.h"

#include "platform/files/Defaults.h"
#include "radio/Changed.h"

#include <algorithm>

FullScreenSettings::FullScreenSettings(Defaults& defaults, IdleDesktop& desktop, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_desktop(desktop)
    , m_autoStart(defaults.boolValue(autoStartKey).value_or(false))
    , m_idleMinutes(defaults.integerValue(idleMinutesKey).value_or(defaultIdleMinutes))
    , m_coverSwapSeconds(defaults.integerValue(coverSwapKey).value_or(0))
    , m_widgets(loadCornerWidgets(defaults))
    , m_screen(defaults.stringValue(screenKey).value_or(QString()))
{
}

void FullScreenSettings::setAutoStart(bool on)
{
    if (assignChanged(m_autoStart, on))
        Q_EMIT autoStartChanged();
    // Written even when unchanged, so every set leaves the store holding the value.
    m_defaults.setBool(autoStartKey, on);
}

void FullScreenSettings::setIdleMinutes(qint64 minutes)
{
    if (assignChanged(m_idleMinutes, minutes))
        Q_EMIT idleMinutesChanged();
    m_defaults.setInteger(idleMinutesKey, minutes);
}

void FullScreenSettings::setCoverSwapSeconds(qint64 seconds)
{
    if (assignChanged(m_coverSwapSeconds, seconds))
        Q_EMIT coverSwapSecondsChanged();
    m_defaults.setInteger(coverSwapKey, seconds);
}

void FullScreenSettings::setWidgets(const CornerWidgets& widgets)
{
    if (assignChanged(m_widgets, widgets))
        Q_EMIT widgetsChanged();
    saveWidgets();
}

void FullScreenSettings::saveWidgets()
{
    m_defaults.setDictionary(cornerWidgetsKey, cornerWidgetsDictionary(m_widgets));
}

void FullScreenSettings::setScreen(const QString& name)
{
    if (assignChanged(m_screen, name))
        Q_EMIT screenChanged();
    m_defaults.setString(screenKey, name);
}

void FullScreenSettings::setMacDisplaySleep(double seconds)
{
    // Kept in memory only; no key is written for the probe's values.
    if (assignChanged(m_macDisplaySleep, seconds))
        Q_EMIT macDisplaySleepChanged();
}

void FullScreenSettings::setMacScreenSaver(double seconds)
{
    if (assignChanged(m_macScreenSaver, seconds))
        Q_EMIT macScreenSaverChanged();
}

void FullScreenSettings::refreshMacIdleSettings()
{
    // Both values are set from each answer, each emitting only if it changed, so a reading of 0
    // clears an earlier one.
    m_desktop.readIdleSettings(this, [this](IdleDesktop::IdleSettings read) {
        setMacDisplaySleep(read.displaySleep);
        setMacScreenSaver(read.screenSaver);
    });
}

std::optional<FullScreenSettings::IdleAction> FullScreenSettings::firstMacIdleAction() const
{
    const IdleAction candidates[] = {
        {m_macDisplaySleep, QStringLiteral("turns the display off")},
        {m_macScreenSaver, QStringLiteral("starts the screen saver")},
    };
    std::optional<IdleAction> first;
    for (const IdleAction& candidate : candidates)
        if (candidate.seconds > 0 && (!first || candidate.seconds < first->seconds))
            first = candidate;
    return first;
}

double FullScreenSettings::autoStartThreshold() const
{
    const std::optional<IdleAction> first = firstMacIdleAction();
    return autoStartThreshold(m_idleMinutes, first ? std::optional<double>(first->seconds) : std::nullopt);
}

double FullScreenSettings::autoStartThreshold(qint64 idleMinutes, std::optional<double> firstActionSeconds)
{
    // In doubles: stored minutes of any size neither overflow nor wrap.
    double threshold = double(idleMinutes) * 60;
    // With 5 minutes the threshold is 300. A display sleep at 120 s pulls it to 105. One at 40 s
    // gives 25, which is then raised to 30.
    if (firstActionSeconds && *firstActionSeconds - leadBeforeIdleAction < threshold)
        threshold = *firstActionSeconds - leadBeforeIdleAction;
    // Minutes of 0 or below would open full screen on a typing user.
    return std::max(threshold, minimumThreshold);
}

template <>
FullScreenSettings& SharedInstance<FullScreenSettings>::fallback()
{
    // Built once, on first use, with the standard defaults and the shared desktop.
    static FullScreenSettings settings(Defaults::standard());
    return settings;
}
