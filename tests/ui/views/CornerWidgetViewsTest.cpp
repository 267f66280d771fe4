// Full screen's six corner widgets, each loaded offscreen over its presenter in a
// few looks (live or not, editing, a trailing corner) at one scale and once at
// another. Every QML warning fails a test.

#include "PlayerViewFixture.h"

#include "presenters/fullscreen/widgets/AlarmWidgetPresenter.h"
#include "presenters/fullscreen/widgets/ClockWidgetPresenter.h"
#include "presenters/fullscreen/FullScreenState.h"
#include "presenters/fullscreen/widgets/PlayingOnWidgetPresenter.h"
#include "presenters/fullscreen/widgets/SleepWidgetPresenter.h"
#include "presenters/fullscreen/SongArt.h"
#include "presenters/fullscreen/widgets/StatsWidgetPresenter.h"
#include "presenters/fullscreen/widgets/UpNextWidgetPresenter.h"
#include "sleep/SleepAlarmFixture.h"
#include "stats/ListeningStats.h"
#include "support/HeldSearch.h"
#include "ui/views/QmlModules.h"
#include "radio/Radio.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtMath>

#include <gtest/gtest.h>

#include <memory>

namespace corner_widget_views_test {

// Builds on the sleep and alarm fixture: the time is pinned, the dial started and an alarm made,
// so the clock's date and the alarm's "Tomorrow" are fixed. Each test owns one widget presenter
// and reloads views over it.
class CornerWidgetViewsTest : public SleepAlarmFixture {
protected:
    CornerWidgetViewsTest()
    {
        jumpTo(local(QDate(2026, 7, 15), QTime(10, 0)));
        startDial();
        makeAlarm();
        // Stats are kept in a Stats folder under the environment's data home.
        stats = std::make_unique<ListeningStats>(*radio, environment.dataHome() + QStringLiteral("/Stats"));
    }
    ~CornerWidgetViewsTest() override
    {
        // Drops the view, then the widget presenter, then the stats it may be built over. All
        // three go before state and the search scope are destroyed.
        view.reset();
        presenter.reset();
        stats.reset();
    }
    void TearDown() override
    {
        // Resetting before reading the messages counts warnings from the view's teardown too.
        view.reset();
        const QStringList messages = qmlMessages.messages();
        EXPECT_TRUE(messages.isEmpty()) << "QML said:\n" << qPrintable(messages.join(QLatin1Char('\n')));
    }

    // Loads a widget over the presenter with its inputs, in a window of its size.
    void load(const QString& name, QObject* widgetPresenter, double k, bool trailing,
              const QVariantMap& inputs = {})
    {
        // A new view per call. Assigning it destroys the previous one, so tests can load the same
        // widget repeatedly.
        view = std::make_unique<QQuickView>();
        QmlModules::addImportPath(*view->engine());
        view->setColor(Qt::black);
        // presenter, k and trailing are inserted after the caller's inputs, so they replace any
        // entries of the same name.
        QVariantMap properties = inputs;
        properties.insert(QStringLiteral("presenter"), QVariant::fromValue(widgetPresenter));
        properties.insert(QStringLiteral("k"), k);
        properties.insert(QStringLiteral("trailing"), trailing);
        // Set before setSource so the root is created with these values.
        view->setInitialProperties(properties);
        view->setSource(QmlModules::view(name));
        ASSERT_EQ(view->status(), QQuickView::Ready) << qPrintable(name);
        QQuickItem* root = view->rootObject();
        // At least 1×1, so a widget whose content is hidden still gets a window.
        view->resize(std::max(1, qCeil(root->implicitWidth())), std::max(1, qCeil(root->implicitHeight())));
        view->show();
        view->grabWindow();
    }
    QQuickItem* find(const QString& name) const { return findIn(view->rootObject(), name); }
    QString textOf(const QString& name) const
    {
        QQuickItem* item = find(name);
        EXPECT_TRUE(item) << qPrintable(name);
        return item ? item->property("text").toString() : QString();
    }
    // Unlike textOf, a missing item is not a failure here; it simply counts as not shown.
    bool shows(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }

    QmlMessageCatcher qmlMessages;
    HeldSearch web;
    // Declared after web, so the shared ArtworkSearch is uninstalled before web is destroyed.
    SharedInstance<ArtworkSearch>::Scope webInstalled{web};
    FullScreenState state;
    std::unique_ptr<ListeningStats> stats;
    std::unique_ptr<QObject> presenter;
    std::unique_ptr<QQuickView> view;
};

TEST_F(CornerWidgetViewsTest, TheClockShowsAndStopsItsTimerWithTheView)
{
    auto* clock = new ClockWidgetPresenter(nullptr, QLocale(QLocale::English, QLocale::UnitedStates), zone());
    presenter.reset(clock);
    // Two passes: k = 1 at the leading corner, then k = 0.6 at the trailing one.
    for (const auto& [k, trailing] : {std::pair{1.0, false}, std::pair{0.6, true}}) {
        ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("ClockWidget"), clock, k, trailing));
        EXPECT_TRUE(clock->shown());
        EXPECT_EQ(textOf(QStringLiteral("clockDate")), QStringLiteral("WEDNESDAY, JULY 15"));
        const QQuickItem* date = find(QStringLiteral("clockDate"));
        const QQuickItem* time = find(QStringLiteral("clockTime"));
        // Aligned to the corner: the shorter line sits at the leading or trailing edge.
        if (trailing)
            EXPECT_DOUBLE_EQ(date->x() + date->width(), view->rootObject()->width());
        else
            EXPECT_DOUBLE_EQ(date->x(), 0);
        // Expected 96 × k × 1.17 within 30%: about 112.3 ± 28.8 at k = 1 and 67.4 ± 17.3 at k =
        // 0.6.
        EXPECT_NEAR(time->height(), 96 * k * 1.17, 96 * k * 0.3);
        view.reset();
        // The presenter outlives the view, so shown() is read after the view is gone.
        EXPECT_FALSE(clock->shown()) << "leaving full screen stops the clock";
    }
}

TEST_F(CornerWidgetViewsTest, UpNextListsTheSongsAsPlainTextWithTheCoversOnTheEdgeSide)
{
    // Markup in both names and a long title check that text is shown literally and kept to one
    // line.
    radio->lineup().changeStation(1, [](Station& station) {
        station.name = QStringLiteral("<i>Jazz</i>");
        station.trackNames[1] = QStringLiteral("<b>Blue</b> and a title far too long to fit one line of the corner");
    });
    radio->lineup().setFocused(1);
    SongArt art(bridge);
    auto* upNext = new UpNextWidgetPresenter(radio->lineup(), radio->stationList(), art);
    presenter.reset(upNext);
    for (const bool trailing : {false, true}) {
        SCOPED_TRACE(trailing);
        ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("UpNextWidget"), upNext, 1.0, trailing,
                                     {{QStringLiteral("editing"), false}}));
        ASSERT_TRUE(upNext->hasSongs());
        EXPECT_TRUE(shows(QStringLiteral("upNextFirst")));
        // The station's tags appear as typed in the caption, not as formatting.
        EXPECT_EQ(textOf(QStringLiteral("upNextCaption")), QStringLiteral("Up next on <i>Jazz</i>"));
        EXPECT_EQ(find(QStringLiteral("upNextFirstTitle"))->property("textFormat").toInt(), Qt::PlainText);
        EXPECT_EQ(find(QStringLiteral("upNextFirstTitle"))->property("lineCount").toInt(), 1);
        const QQuickItem* row = find(QStringLiteral("upNextFirst"));
        // The row's first child is the cover and its second the texts. The cover sits to the right
        // only in the trailing corner.
        const QQuickItem* cover = row->childItems().first();
        const QQuickItem* texts = row->childItems().at(1);
        EXPECT_EQ(cover->x() > texts->x(), trailing);
        view.reset();
    }
    // On the placeholder station nothing shows, outside the editor too.
    radio->lineup().setFocused(0);
    // Editing is on and the scale is 0.6 here.
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("UpNextWidget"), upNext, 0.6, false, {{QStringLiteral("editing"), true}}));
    EXPECT_FALSE(shows(QStringLiteral("upNextFirst")));
    EXPECT_FALSE(shows(QStringLiteral("upNextCaption")));
}

TEST_F(CornerWidgetViewsTest, TheSleepAndAlarmWidgetsShowTheirPillsAndCards)
{
    auto* sleepWidget = new SleepWidgetPresenter(*alarm, state);
    presenter.reset(sleepWidget);
    const QVariantMap idle{{QStringLiteral("editing"), false}, {QStringLiteral("live"), false}};
    const QVariantMap live{{QStringLiteral("editing"), false}, {QStringLiteral("live"), true}};
    // Not live, the sleep pill stays hidden. The next load, live at the trailing corner, shows it.
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("SleepWidget"), sleepWidget, 1.0, false, idle));
    EXPECT_FALSE(shows(QStringLiteral("sleepPill")));
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("SleepWidget"), sleepWidget, 1.0, true, live));
    EXPECT_TRUE(shows(QStringLiteral("sleepPill")));
    EXPECT_EQ(textOf(QStringLiteral("pillText")), QStringLiteral("Sleep timer"));
    // Starting the timer updates the pill in the view already loaded.
    alarm->startSleep(30);
    EXPECT_EQ(textOf(QStringLiteral("pillText")), QStringLiteral("Sleep in 30 min"));
    view.reset();

    alarm->settings().setAlarmStation(playlistID(2));
    alarm->settings().setAlarmDays({5});
    alarm->settings().setAlarmTime(local(QDate(2026, 7, 15), QTime(6, 45)));
    alarm->settings().setAlarmOn(true);
    // The UK locale gives the 24-hour "06:45".
    auto* alarmWidget = new AlarmWidgetPresenter(radio->lineup(), radio->stationList(), *alarm, state, nullptr,
                                                 QLocale(QLocale::English, QLocale::UnitedKingdom), zone());
    presenter.reset(alarmWidget);
    for (const QVariantMap& inputs : {idle, live}) {
        // Both the idle and the live look show the card rather than the pill.
        ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("AlarmWidget"), alarmWidget, 0.6, true, inputs));
        EXPECT_TRUE(shows(QStringLiteral("alarmCard")));
        EXPECT_FALSE(shows(QStringLiteral("alarmPill")));
        EXPECT_EQ(textOf(QStringLiteral("alarmTime")), QStringLiteral("06:45"));
        EXPECT_EQ(textOf(QStringLiteral("alarmDetail")), QStringLiteral("Tomorrow · Station 2"));
        // Padded by 14 × k while live, not at all otherwise.
        const QQuickItem* card = find(QStringLiteral("alarmCard"));
        EXPECT_DOUBLE_EQ(card->property("padding").toDouble(), inputs.value(QStringLiteral("live")).toBool() ? 14 * 0.6 : 0);
    }
    // Clearing the days turns the live view just loaded from card to pill without a reload.
    alarm->settings().setAlarmDays({});
    EXPECT_FALSE(shows(QStringLiteral("alarmCard")));
    EXPECT_TRUE(shows(QStringLiteral("alarmPill")));
}

TEST_F(CornerWidgetViewsTest, PlayingOnPollsOnlyWhileShownAndShrinksLongNames)
{
    auto* playingOn = new PlayingOnWidgetPresenter(radio->speakers(), state, nullptr, QLocale(QLocale::English, QLocale::UnitedStates));
    presenter.reset(playingOn);
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("PlayingOnWidget"), playingOn, 1.0, true,
                                 {{QStringLiteral("editing"), false}, {QStringLiteral("live"), true}}));
    EXPECT_TRUE(playingOn->shown());
    EXPECT_EQ(textOf(QStringLiteral("speakerNames")), QStringLiteral("This Computer"));
    // After settling, the name changes from "This Computer" to "Computer".
    settle();
    EXPECT_EQ(textOf(QStringLiteral("speakerNames")), QStringLiteral("Computer"));
    const QQuickItem* names = find(QStringLiteral("speakerNames"));
    EXPECT_EQ(names->property("fontSizeMode").toInt(), 1 /* HorizontalFit */);
    // The smallest size is floor(34 × 0.6) = floor(20.4) = 20.
    EXPECT_EQ(names->property("minimumPixelSize").toInt(), qFloor(34 * 0.6));
    view.reset();
    EXPECT_FALSE(playingOn->shown()) << "leaving full screen stops the polling";
}

TEST_F(CornerWidgetViewsTest, StatsShowChipsWhileLiveAndTheCaptionOtherwise)
{
    auto* statsWidget = new StatsWidgetPresenter(*stats, state, nullptr, QLocale(QLocale::English, QLocale::UnitedStates));
    presenter.reset(statsWidget);
    // Not live, only the caption shows, with zero minutes and the empty-period subtitle.
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("StatsWidget"), statsWidget, 1.0, false,
                                 {{QStringLiteral("live"), false}}));
    EXPECT_TRUE(shows(QStringLiteral("statsCaption")));
    EXPECT_FALSE(shows(QStringLiteral("statsChips")));
    EXPECT_EQ(textOf(QStringLiteral("statsNumber")), QStringLiteral("0"));
    EXPECT_EQ(textOf(QStringLiteral("statsUnit")), QStringLiteral("min"));
    EXPECT_EQ(textOf(QStringLiteral("statsSubtitle")), QStringLiteral("Nothing played in that time"));
    // This load replaces the first view, now live at the trailing corner, where the chips take the
    // caption's place.
    ASSERT_NO_FATAL_FAILURE(load(QStringLiteral("StatsWidget"), statsWidget, 1.0, true, {{QStringLiteral("live"), true}}));
    EXPECT_FALSE(shows(QStringLiteral("statsCaption")));
    EXPECT_TRUE(shows(QStringLiteral("statsChips")));
    // Choosing "all" changes the period; settling lets the subtitle catch up.
    statsWidget->choose(QStringLiteral("all"));
    settle();
    EXPECT_EQ(textOf(QStringLiteral("statsSubtitle")), QStringLiteral("Nothing played yet"));
}

} // namespace corner_widget_views_test
