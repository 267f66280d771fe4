#include "FullScreenSettings.h"

#include "platform/Defaults.h"

#include <algorithm>

namespace {

// Stores `value` in `field`, telling through `changed` only when it differs.
template <typename T, typename Signal>
void store(FullScreenSettings* settings, T& field, const T& value, Signal changed)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(settings->*changed)();
}

} // namespace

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
    store(this, m_autoStart, on, &FullScreenSettings::autoStartChanged);
    m_defaults.setBool(autoStartKey, on);
}

void FullScreenSettings::setIdleMinutes(qint64 minutes)
{
    store(this, m_idleMinutes, minutes, &FullScreenSettings::idleMinutesChanged);
    m_defaults.setInteger(idleMinutesKey, minutes);
}

void FullScreenSettings::setCoverSwapSeconds(qint64 seconds)
{
    store(this, m_coverSwapSeconds, seconds, &FullScreenSettings::coverSwapSecondsChanged);
    m_defaults.setInteger(coverSwapKey, seconds);
}

void FullScreenSettings::setWidgets(const CornerWidgets& widgets)
{
    store(this, m_widgets, widgets, &FullScreenSettings::widgetsChanged);
    saveWidgets();
}

void FullScreenSettings::saveWidgets()
{
    m_defaults.setDictionary(cornerWidgetsKey, cornerWidgetsDictionary(m_widgets));
}

void FullScreenSettings::setScreen(const QString& name)
{
    store(this, m_screen, name, &FullScreenSettings::screenChanged);
    m_defaults.setString(screenKey, name);
}

void FullScreenSettings::setMacDisplaySleep(double seconds)
{
    store(this, m_macDisplaySleep, seconds, &FullScreenSettings::macDisplaySleepChanged);
}

void FullScreenSettings::setMacScreenSaver(double seconds)
{
    store(this, m_macScreenSaver, seconds, &FullScreenSettings::macScreenSaverChanged);
}

void FullScreenSettings::refreshMacIdleSettings()
{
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
    if (firstActionSeconds && *firstActionSeconds - leadBeforeIdleAction < threshold)
        threshold = *firstActionSeconds - leadBeforeIdleAction;
    // Minutes of 0 or below would open full screen on a typing user.
    return std::max(threshold, minimumThreshold);
}

template <>
FullScreenSettings& SharedInstance<FullScreenSettings>::fallback()
{
    static FullScreenSettings settings(Defaults::standard());
    return settings;
}
