/*
 * Tests PlayingOnWidgetPresenter, which turns the selected AirPlay devices into a names line and a
 * symbol name. It asks Music for the device list when first shown, every 10 s, when the AirPlay
 * flag turns and 1.5 s after a menu choice, and only while shown. SpeakerFixture supplies a radio
 * whose Music script reports the given devices, a count of script calls, virtual time and
 * settle(), which lets pending answers arrive.
 */
#include "presenters/fullscreen/FullScreenState.h"
#include "presenters/fullscreen/widgets/PlayingOnWidgetPresenter.h"

#include "support/SpeakerFixture.h"

namespace playing_on_widget_presenter_test {

MusicAirPlayDevice device(const QString& name, const QString& kind, bool selected)
{
    MusicAirPlayDevice d;
    d.name = name;
    d.kind = kind;
    d.selected = selected;
    return d;
}

class PlayingOnTest : public SpeakerFixture {
protected:
    // The number of device-list script calls made so far, used to check when the presenter asks.
    int listings() const { return countOf<MusicScript::ListAirPlayDevices>(); }

    FullScreenState state;
    // A fixed US English locale keeps the "and" joining the names predictable.
    const QLocale english{QLocale::English, QLocale::UnitedStates};
};

TEST_F(PlayingOnTest, NamesAndSymbolFollowTheDevicesThatPlay)
{
    // Only selected devices count. Two names are joined with "and". A computer alone shows the
    // laptop symbol, while any selected non-computer, even an unnamed one, shows the AirPlay
    // symbol. With no names the line falls back to "This Computer", and markup-like names are kept
    // as plain text.
    const struct Case {
        const char* name;
        QList<MusicAirPlayDevice> devices;
        const char* names;
        const char* symbol;
    } cases[] = {
        {"only this computer", {device("Studio", "computer", true), device("Kitchen", "HomePod", false)},
         "Studio", "laptopcomputer"},
        {"this computer and a speaker", {device("Studio", "computer", true), device("Kitchen", "HomePod", true)},
         "Studio and Kitchen", "airplay.audio"},
        {"a speaker without a name counts for the symbol",
         {device("Studio", "computer", true), device("", "HomePod", true)}, "Studio", "airplay.audio"},
        {"no names at all", {device("", "computer", true)}, "This Computer", "laptopcomputer"},
        {"names like markup stay text", {device("<b>Den</b>", "TV", true)}, "<b>Den</b>", "airplay.audio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Radio& r = radioWith(c.devices);
        // The locale is passed explicitly so the names line does not depend on the machine's
        // language.
        PlayingOnWidgetPresenter presenter(r.speakers(), state, nullptr, english);
        // Before Music's first answer: this computer.
        EXPECT_EQ(presenter.speakerNames(), QStringLiteral("This Computer"));
        EXPECT_EQ(presenter.symbolName(), QStringLiteral("laptopcomputer"));
        presenter.setShown(true);
        // Showing triggers the first ask, and settling delivers its answer.
        settle();
        EXPECT_EQ(presenter.speakerNames(), QString::fromUtf8(c.names));
        EXPECT_EQ(presenter.symbolName(), QString::fromUtf8(c.symbol));
    }
}

TEST_F(PlayingOnTest, AsksEveryTenSecondsOnAirPlayChangesAndAfterItsMenuOnlyWhileShown)
{
    Radio& r = radioWith({device("Studio", "computer", true), device("Kitchen", "HomePod", true),
                          device("Den", "TV", false)});
    PlayingOnWidgetPresenter presenter(r.speakers(), state, nullptr, english);
    presenter.setShown(true);
    settle();
    // The first ask as it shows (and one more as the radio's AirPlay flag turns on).
    int asked = listings();
    EXPECT_GE(asked, 1);
    time.advance(10);
    // One 10 s poll adds exactly one ask.
    EXPECT_EQ(listings(), asked + 1);

    // Another program changes the speakers; the radio's AirPlay flag turns.
    asked = listings();
    r.speakers().setAirPlayOn(!r.speakers().airPlayOn());
    settle();
    EXPECT_GT(listings(), asked);

    // The menu's choice shows 1.5 s after the click, not at the next poll (AirPlay
    // stays on, so the flag does not turn).
    time.advance(1);
    // Opening the menu also shows the full-screen controls.
    presenter.menuOpened();
    EXPECT_TRUE(state.controlsShown());
    r.speakers().playOnlyOn(AirPlayDevice{QStringLiteral("Den"), QStringLiteral("TV"), false});
    time.advance(1.4);
    // 1.4 s after the choice the old names still show; by 1.6 s the delayed ask has picked up
    // "Den".
    EXPECT_EQ(presenter.speakerNames(), QStringLiteral("Studio and Kitchen"));
    time.advance(0.2);
    EXPECT_EQ(presenter.speakerNames(), QStringLiteral("Den"));

    // Leaving full screen stops every ask.
    asked = listings();
    presenter.menuOpened();
    // Hiding the widget with a menu ask pending cancels it as well as the poll, so neither 60 s
    // nor a flag change adds an ask.
    presenter.setShown(false);
    time.advance(60);
    r.speakers().setAirPlayOn(!r.speakers().airPlayOn());
    settle();
    EXPECT_EQ(listings(), asked);
}

TEST_F(PlayingOnTest, WhenMusicDoesNotAnswerTheWidgetKeepsWhatItShows)
{
    Radio& r = radioWith({device("Studio", "computer", true), device("Kitchen", "HomePod", true)});
    PlayingOnWidgetPresenter presenter(r.speakers(), state, nullptr, english);
    presenter.setShown(true);
    settle();
    ASSERT_EQ(presenter.speakerNames(), QStringLiteral("Studio and Kitchen"));
    // Once Music refuses automation, the 10 s poll gets no answer, and both the names and the
    // symbol stay as they were.
    music().setAutomationAllowed(false);
    time.advance(10);
    EXPECT_EQ(presenter.speakerNames(), QStringLiteral("Studio and Kitchen"));
    EXPECT_EQ(presenter.symbolName(), QStringLiteral("airplay.audio"));
}

} // namespace playing_on_widget_presenter_test
