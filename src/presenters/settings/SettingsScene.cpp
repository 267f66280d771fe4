/*
 * Builds every page presenter from the shared services and the model, and gives the views the
 * keyboard rows, the sidebar rows and a palette. Each palette color picks one of two values by the
 * appearance's systemDark, and darkChanged re-notifies them all. The Stats presenter is told it is
 * on screen only while the window is shown and the page switch shows or is making the Stats page.
 * That is worked out again on every change of the switch and on every setWindowShown.
 */
#include "SettingsScene.h"

#include "AlbumArt.h"

#include "look/Appearance.h"
#include "look/ThemePalette.h"
#include "presenters/fullscreen/FullScreenSettings.h"
#include "radio/Radio.h"

#include <QGuiApplication>
#include <QPalette>
#include <QVariantMap>

SettingsScene::SettingsScene(Radio& radio, const PlayerWindowState& window, SettingsModel& model,
                             SettingsActions actions, Appearance& appearance, Defaults& defaults, SleepAlarm& sleep, ListeningStats& stats, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_appearance(appearance)
    , m_pages(model)
    , m_general(radio.lineup(), window, *model.presence(), actions)
    , m_shortcuts(radio.lineup(), radio.stationList())
    , m_trayMenus(appearance, defaults)
    , m_dials(radio.stationList(), model)
    , m_look(appearance, actions)
    , m_sleep(radio.lineup(), radio.stationList(), sleep)
    , m_sound(appearance, defaults)
    , m_stats(radio.lineup(), stats)
    , m_fullScreen(FullScreenSettings::shared(), actions)
    , m_stations(radio.lineup(), radio.stationList(), radio.stationArt(), appearance, AlbumArt::shared())
{
    connect(&appearance, &Appearance::systemDarkChanged, this, &SettingsScene::darkChanged);
    // The lambda holds the model by reference and reads onAlert at each alert, so the sound and
    // stats pages reach whatever handler the window sets later; with none set, alerts are dropped.
    const auto alert = [&model](const QString& message, const QString& reason) {
        if (model.onAlert)
            model.onAlert(message, reason);
    };
    m_sound.alert = alert;
    m_stats.alert = alert;
    connect(&m_stats, &StatsPagePresenter::periodChanged, this, &SettingsScene::statsPeriodChanged);
    // changed covers both shownIndex and makingIndex, so Stats counts as on screen as soon as its
    // page starts being made.
    connect(&m_pages, &SettingsPageSwitch::changed, this, &SettingsScene::followStatsOnScreen);
}

QVariantList SettingsScene::keys() const
{
    QVariantList rows;
    for (const KeyboardShortcut& shortcut : keyboardShortcutTable()) {
        QVariantList combinations;
        // Each combination is one QStringList added as a single element, so combinations is a list
        // of lists of caps.
        for (const QStringList& caps : shortcut.combinations)
            combinations.append(caps);
        rows.append(QVariantMap{{QStringLiteral("description"), shortcut.description},
                                {QStringLiteral("combinations"), combinations}});
    }
    return rows;
}

QVariantList SettingsScene::sidebar() const
{
    QVariantList rows;
    for (const SettingsPageGroup& group : settingsSidebarGroups()) {
        for (SettingsPage page : group.pages) {
            // The first row of a group carries its heading.
            const bool first = page == group.pages.first();
            rows.append(QVariantMap{{QStringLiteral("heading"), first ? group.heading : QString()},
                                    {QStringLiteral("page"), settingsPageText(page)},
                                    {QStringLiteral("title"), settingsPageTitle(page)},
                                    {QStringLiteral("symbol"), settingsPageSymbol(page)}});
        }
    }
    return rows;
}

bool SettingsScene::dark() const
{
    return m_appearance.systemDark();
}

// The window's one palette per appearance.
QColor SettingsScene::windowColor() const
{
    return dark() ? QColor(0x1f, 0x1f, 0x22) : QColor(0xf2, 0xf2, 0xf4);
}

QColor SettingsScene::sidebarColor() const
{
    return dark() ? QColor(0x2a, 0x2a, 0x2e) : QColor(0xe4, 0xe4, 0xe8);
}

QColor SettingsScene::textColor() const
{
    return dark() ? QColor(0xf2, 0xf2, 0xf4) : QColor(0x1d, 0x1d, 0x1f);
}

QColor SettingsScene::secondaryTextColor() const
{
    return dark() ? QColor(0x9d, 0x9d, 0xa4) : QColor(0x6e, 0x6e, 0x73);
}

QColor SettingsScene::baseColor() const
{
    return dark() ? QColor(0x2c, 0x2c, 0x30) : QColor(0xff, 0xff, 0xff);
}

QColor SettingsScene::toolTipColor() const
{
    // By day the application palette is read at each call.
    return dark() ? baseColor() : QGuiApplication::palette().color(QPalette::ToolTipBase);
}

QColor SettingsScene::toolTipTextColor() const
{
    return dark() ? textColor() : QGuiApplication::palette().color(QPalette::ToolTipText);
}

QColor SettingsScene::accentPink()
{
    return Palette::accentPink().color();
}

QColor SettingsScene::adaptivePink() const
{
    return Palette::adaptivePink(dark()).color();
}

QColor SettingsScene::disabledTextColor() const
{
    return dark() ? QColor(0x63, 0x63, 0x69) : QColor(0xb4, 0xb4, 0xb9);
}

QColor SettingsScene::disabledAccent() const
{
    // The accent halfway into the page's base: plainly not lit.
    const QColor accent = accentPink();
    const QColor base = baseColor();
    return QColor((accent.red() + base.red()) / 2, (accent.green() + base.green()) / 2,
                  (accent.blue() + base.blue()) / 2);
}

QColor SettingsScene::segmentTrackColor() const
{
    return dark() ? QColor(0x1c, 0x1c, 0x1f) : QColor(0xdc, 0xdc, 0xe1);
}

QColor SettingsScene::segmentChosenColor() const
{
    return dark() ? QColor(0x63, 0x63, 0x69) : QColor(0xff, 0xff, 0xff);
}

QColor SettingsScene::segmentShadowColor() const
{
    // Only the alpha differs between the two shadows, stronger by night.
    return dark() ? QColor(0, 0, 0, 140) : QColor(0, 0, 0, 50);
}

void SettingsScene::setStatsPeriod(ListeningStats::Period period)
{
    // statsPeriodChanged comes from the presenter's periodChanged, connected in the constructor,
    // not from this setter.
    m_stats.setPeriod(period);
}

void SettingsScene::setWindowShown(bool shown)
{
    m_windowShown = shown;
    followStatsOnScreen();
}

void SettingsScene::followStatsOnScreen()
{
    // The Stats page's place in allSettingsPages is checked against both the shown index and the
    // index in the making.
    const int stats = int(allSettingsPages().indexOf(SettingsPage::Stats));
    m_stats.setOnScreen(m_windowShown && (m_pages.shownIndex() == stats || m_pages.makingIndex() == stats));
}
