/*
 * Presents the full-screen settings as picker options, titles and a footnote, writes the user's
 * picks back to FullScreenSettings, and forwards the open actions. Every settings change is passed
 * on as the one changed signal, after which the view rereads its properties. So is every screen
 * added or removed, while the names come from the application. An injected name function replaces
 * the application's screens and their signals. The option lists are rebuilt on each read, so an
 * index always refers to the lists of that moment.
 */
#include "FullScreenPagePresenter.h"

#include "PickerOptions.h"

#include "presenters/fullscreen/FullScreenSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariantMap>

#include <array>
#include <cmath>

namespace {

// The footnote's plain form, and also the tail of its longer form.
const QString baseFootnote = QStringLiteral("Only while the radio plays, and never over a video or a presentation.");

struct Choice {
    qint64 value;
    QString label;
};

const std::array<Choice, 5>& swapChoices()
{
    // Values are seconds between cover swaps; 0 turns swapping off.
    static const std::array<Choice, 5> choices{{
        {0, QStringLiteral("Off")},
        {10, QStringLiteral("Every 10 Seconds")},
        {20, QStringLiteral("Every 20 Seconds")},
        {30, QStringLiteral("Every 30 Seconds")},
        {60, QStringLiteral("Every Minute")},
    }};
    return choices;
}

const std::array<Choice, 5>& afterChoices()
{
    // Values are the idle minutes that chooseAfter stores.
    static const std::array<Choice, 5> choices{{
        {2, QStringLiteral("2 Minutes")},
        {5, QStringLiteral("5 Minutes")},
        {10, QStringLiteral("10 Minutes")},
        {15, QStringLiteral("15 Minutes")},
        {30, QStringLiteral("30 Minutes")},
    }};
    return choices;
}

template <size_t N>
QVariantList optionList(const std::array<Choice, N>& choices)
{
    QVariantList list;
    for (const Choice& choice : choices)
        list.append(PickerOptions::option(choice.label, choice.value));
    return list;
}

QStringList applicationScreenNames()
{
    QStringList names;
    for (const QScreen* screen : QGuiApplication::screens())
        names.append(screen->name());
    return names;
}

} // namespace

FullScreenPagePresenter::FullScreenPagePresenter(FullScreenSettings& settings, SettingsActions actions,
                                                 std::function<QStringList()> screenNames, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_actions(std::move(actions))
    , m_screenNames(std::move(screenNames))
{
    // Screen changes are only listened to when the names come from the application; an injected
    // function brings no such connection.
    if (!m_screenNames) {
        m_screenNames = applicationScreenNames;
        if (qGuiApp) {
            connect(qGuiApp, &QGuiApplication::screenAdded, this, &FullScreenPagePresenter::screensChanged);
            connect(qGuiApp, &QGuiApplication::screenRemoved, this, &FullScreenPagePresenter::screensChanged);
        }
    }
    // All seven settings signals feed the one changed signal.
    for (auto signal : {&FullScreenSettings::autoStartChanged, &FullScreenSettings::idleMinutesChanged,
                        &FullScreenSettings::coverSwapSecondsChanged, &FullScreenSettings::widgetsChanged,
                        &FullScreenSettings::macDisplaySleepChanged, &FullScreenSettings::macScreenSaverChanged,
                        &FullScreenSettings::screenChanged})
        connect(&settings, signal, this, &FullScreenPagePresenter::changed);
}

QString FullScreenPagePresenter::stepAwayFootnote() const
{
    // The longer footnote needs auto start and a known Mac idle action.
    if (!m_settings.autoStart())
        return baseFootnote;
    const std::optional<FullScreenSettings::IdleAction> action = m_settings.firstMacIdleAction();
    if (!action)
        return baseFootnote;
    const double seconds = action->seconds;
    // In doubles: stored minutes of any size neither overflow nor wrap.
    if (!(seconds - FullScreenSettings::leadBeforeIdleAction < double(m_settings.idleMinutes()) * 60))
        return baseFootnote;
    QString duration;
    // Whole minutes from two minutes up, rounded down, so 150 seconds reads "2 minutes"; 60 to 119
    // seconds read "1 minute"; anything less reads in whole seconds.
    if (seconds >= 120)
        duration = QStringLiteral("%1 minutes").arg(qint64(std::trunc(seconds / 60)));
    else if (seconds >= 60)
        duration = QStringLiteral("1 minute");
    else
        duration = QStringLiteral("%1 seconds").arg(qint64(std::trunc(seconds)));
    return QStringLiteral("Your computer %1 after %2, so full screen opens just before that. %3")
        .arg(action->text, duration, baseFootnote);
}

QString FullScreenPagePresenter::widgetCountTitle() const
{
    const qsizetype count = m_settings.widgets().size();
    if (count == 0)
        return QStringLiteral("No Widgets");
    if (count == 1)
        return QStringLiteral("1 Widget");
    return QStringLiteral("%1 Widgets").arg(count);
}

QString FullScreenPagePresenter::placedWidgetsDetail() const
{
    const CornerWidgets& widgets = m_settings.widgets();
    // With no widgets placed, the detail lists what can be placed instead.
    if (widgets.isEmpty())
        return QStringLiteral("Up Next, a clock, the sleep timer, your next alarm, the speakers playing, your stats.");
    QStringList pieces;
    // Corners are read in this fixed order so the text does not depend on the hash's order; empty
    // corners are skipped.
    for (FullScreenCorner corner : {FullScreenCorner::TopLeading, FullScreenCorner::TopTrailing,
                                    FullScreenCorner::BottomLeading, FullScreenCorner::BottomTrailing}) {
        const auto found = widgets.constFind(corner);
        if (found != widgets.constEnd())
            pieces.append(QStringLiteral("%1 (%2)").arg(widgetTitle(*found), cornerTitle(corner).toLower()));
    }
    return pieces.join(QStringLiteral(", "));
}

bool FullScreenPagePresenter::autoStart() const
{
    return m_settings.autoStart();
}

QVariantList FullScreenPagePresenter::screenOptions() const
{
    const QStringList names = m_screenNames();
    // The first option carries an empty value, so an empty stored screen selects it.
    QVariantList options{PickerOptions::option(QStringLiteral("The Player's Screen"), QString())};
    // The divider is added only when named screens follow it.
    if (!names.isEmpty())
        options.append(PickerOptions::divider());
    for (const QString& name : names)
        options.append(PickerOptions::option(name, name));
    const QString& stored = m_settings.screen();
    if (!stored.isEmpty() && !names.contains(stored)) {
        // A stored name of any length keeps the picker narrow; its value stays whole.
        const QString shown = stored.size() > longestScreenLabel
            ? stored.left(longestScreenLabel - 1) + QChar(0x2026)
            : stored;
        options.append(PickerOptions::option(shown + QStringLiteral(" (not connected)"), stored));
    }
    return options;
}

int FullScreenPagePresenter::screenIndex() const
{
    // The options are rebuilt on each call, so a screen added since the last read is counted.
    return PickerOptions::indexOf(screenOptions(), m_settings.screen());
}

QVariantList FullScreenPagePresenter::swapOptions()
{
    return optionList(swapChoices());
}

int FullScreenPagePresenter::swapIndex() const
{
    return PickerOptions::indexOf(swapOptions(), m_settings.coverSwapSeconds());
}

QVariantList FullScreenPagePresenter::afterOptions()
{
    return optionList(afterChoices());
}

int FullScreenPagePresenter::afterIndex() const
{
    return PickerOptions::indexOf(afterOptions(), m_settings.idleMinutes());
}

void FullScreenPagePresenter::chooseScreen(int index)
{
    // An index that holds no value, such as the divider's, stores nothing.
    const std::optional<QVariant> value = PickerOptions::valueAt(screenOptions(), index);
    if (!value) {
        Q_EMIT changed();  // the picker shows the stored choice again
        return;
    }
    m_settings.setScreen(value->toString());
}

void FullScreenPagePresenter::chooseSwap(int index)
{
    // An index without a value is ignored here, with no signal.
    if (const std::optional<QVariant> value = PickerOptions::valueAt(swapOptions(), index))
        m_settings.setCoverSwapSeconds(value->toLongLong());
}

void FullScreenPagePresenter::chooseAfter(int index)
{
    if (const std::optional<QVariant> value = PickerOptions::valueAt(afterOptions(), index))
        m_settings.setIdleMinutes(value->toLongLong());
}

void FullScreenPagePresenter::setAutoStart(bool on)
{
    m_settings.setAutoStart(on);
}

void FullScreenPagePresenter::openNow()
{
    // openNow passes false and editWidgets passes true to the same action; with no action given,
    // both do nothing.
    if (m_actions.openFullScreen)
        m_actions.openFullScreen(false);
}

void FullScreenPagePresenter::editWidgets()
{
    if (m_actions.openFullScreen)
        m_actions.openFullScreen(true);
}

void FullScreenPagePresenter::appeared()
{
    // Rereads the Mac's idle settings each time the page appears; any change comes back through
    // the Mac settings signals connected in the constructor.
    m_settings.refreshMacIdleSettings();
}

void FullScreenPagePresenter::screensChanged()
{
    Q_EMIT changed();
}
