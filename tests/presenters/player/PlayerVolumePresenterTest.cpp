/*
 * Tests the volume control in two layers: first the pure VolumeLook functions, which turn a level
 * into a speaker symbol, help text, fill and drag position and choose whether the bar opens or
 * folds; then a PlayerVolumePresenter fed pointer, drag and hover events under virtual time. The
 * bar opens as soon as the speaker is hovered. It folds 0.34 to 0.36 s after the pointer leaves
 * both speaker and bar, unless the pointer returns or a drag holds it.
 */
#include "music/MusicVolume.h"
#include "presenters/player/PlayerHover.h"
#include "presenters/player/PlayerVolumePresenter.h"
#include "support/RadioFixture.h"

#include <gtest/gtest.h>

namespace player_volume_presenter_test {

TEST(PlayerVolumeLook, SymbolHelpAndBar)
{
    struct Case {
        double level;
        const char* symbol;
    };
    // The symbol's boundaries: 0 alone is muted, up to 0.33 shows one wave, 0.34 to 0.66 two and
    // 0.67 and above three; any level above 0 offers Mute and a full fill.
    const Case cases[] = {
        {0, "speaker.slash.fill"},   {0.01, "speaker.wave.1.fill"}, {0.33, "speaker.wave.1.fill"},
        {0.34, "speaker.wave.2.fill"}, {0.66, "speaker.wave.2.fill"}, {0.67, "speaker.wave.3.fill"},
        {1, "speaker.wave.3.fill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(VolumeLook::speakerSymbol(c.level), QLatin1String(c.symbol));
        EXPECT_EQ(VolumeLook::speakerHelp(c.level), c.level > 0 ? QStringLiteral("Mute") : QStringLiteral("Unmute"));
        EXPECT_EQ(VolumeLook::fillOpacity(c.level), c.level > 0 ? 1 : 0);
    }
    // A small level is a dot as wide as the bar is thick, not a sliver.
    EXPECT_EQ(VolumeLook::fillWidth(0.02, 56, VolumeLook::barThickness(false)), 6);
    // 0.02 of 56 is 1.12 pt, less than either thickness, so the fill takes the thickness instead:
    // 6 at rest, 8 for a held bar.
    EXPECT_EQ(VolumeLook::fillWidth(0.02, 56, VolumeLook::barThickness(true)), 8);
    EXPECT_EQ(VolumeLook::fillWidth(0.5, 56, 6), 28);
    // A drag point is clamped to the bar: 14 of 56 points is 0.25, while -10 and 90 give 0 and 1.
    EXPECT_EQ(VolumeLook::levelAt(-10, 56), 0);
    EXPECT_EQ(VolumeLook::levelAt(14, 56), 0.25);
    EXPECT_EQ(VolumeLook::levelAt(90, 56), 1);
    EXPECT_EQ(VolumeLook::barLeft(5), 19);
    EXPECT_EQ(VolumeLook::controlOpacity(false), 0.5);
}

TEST(PlayerVolumeLook, FoldSteps)
{
    using VolumeLook::FoldStep;
    struct Case {
        bool speaker, bar, drag, open;
        FoldStep step;
    };
    // Hovering the speaker opens a folded bar; an open bar stays while the pointer is on it or a
    // drag holds it; an open bar with nothing holding it folds later, and a folded one is left as
    // it is.
    const Case cases[] = {
        {true, false, false, false, FoldStep::Open},
        {false, true, false, true, FoldStep::Nothing},
        {false, false, true, true, FoldStep::Nothing},
        {false, false, false, true, FoldStep::FoldLater},
        {false, false, false, false, FoldStep::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        EXPECT_EQ(VolumeLook::foldStep(c.speaker, c.bar, c.drag, c.open), c.step);
    }
}

class PlayerVolumeFixture : public RadioFixture {
protected:
    PlayerVolumeFixture()
    {
        makeRadio();
        hover.setPlayer(true);
        presenter = std::make_unique<PlayerVolumePresenter>(hover, volume, environment.appearance());
    }
    bool open() { return presenter->barOpen(); }

    PlayerHover hover;
    MusicVolume volume{bridge};
    // Declared last, the presenter is destroyed before the hover and volume it was built from.
    std::unique_ptr<PlayerVolumePresenter> presenter;
};

TEST_F(PlayerVolumeFixture, BarOpensAtOnceAndFoldsLaterUnlessThePointerReturns)
{
    PlayerVolumePresenter& p = *presenter;
    p.setOverBar(true);  // the folded bar takes no pointer
    EXPECT_FALSE(open());
    p.setOverSpeaker(true);
    EXPECT_TRUE(open());
    p.setOverBar(true);
    p.setOverSpeaker(false);
    p.setOverSpeaker(true);
    p.setOverBar(false);
    time.advance(1);
    EXPECT_TRUE(open());

    p.setOverSpeaker(false);
    time.advance(0.3);
    EXPECT_TRUE(open());
    p.setOverBar(true);  // back in time: the pending fold is cancelled
    time.advance(1);
    EXPECT_TRUE(open());
    EXPECT_FALSE(p.foldPending());

    p.setOverBar(false);
    time.advance(0.34);
    EXPECT_TRUE(open());
    time.advance(0.02);
    EXPECT_FALSE(open());
}

TEST_F(PlayerVolumeFixture, DragHoldsTheBarAndSetsTheLevel)
{
    PlayerVolumePresenter& p = *presenter;
    p.setOverSpeaker(true);
    p.setOverBar(true);
    p.setOverSpeaker(false);
    // 14 points along the bar sets 0.25, the share levelAt gives for 14 of 56, and the bar
    // thickens to 8 while held.
    p.dragTo(14);
    EXPECT_TRUE(p.dragging());
    EXPECT_EQ(p.barThickness(), 8);
    EXPECT_DOUBLE_EQ(volume.level(), 0.25);
    p.setOverBar(false);  // the pointer leaves the bar mid-drag
    time.advance(1);
    EXPECT_TRUE(open());
    // Drags past either end clamp the level to 1 and 0, and at 0 the speaker shows muted with no
    // fill.
    p.dragTo(200);
    EXPECT_EQ(volume.level(), 1);
    p.dragTo(-30);
    EXPECT_EQ(volume.level(), 0);
    EXPECT_EQ(p.symbol(), QStringLiteral("speaker.slash.fill"));
    EXPECT_EQ(p.fillOpacity(), 0);
    p.endDrag();
    EXPECT_FALSE(p.dragging());
    time.advance(0.34);
    EXPECT_TRUE(open());
    time.advance(0.02);
    EXPECT_FALSE(open());
}

TEST_F(PlayerVolumeFixture, LeavingThePlayerOrTheScreenFoldsTheBar)
{
    PlayerVolumePresenter& p = *presenter;
    EXPECT_EQ(p.opacity(), 0.5);  // Music's volume not read yet
    EXPECT_TRUE(p.shown());
    p.setOverSpeaker(true);
    hover.setPlayer(false);
    EXPECT_FALSE(p.shown());
    EXPECT_TRUE(open());
    time.advance(0.36);
    EXPECT_FALSE(open());

    hover.setPlayer(true);
    p.setOverSpeaker(true);
    p.setOverSpeaker(false);
    EXPECT_TRUE(p.foldPending());
    // disappeared folds the bar at once and drops the pending fold instead of waiting for it.
    p.disappeared();
    EXPECT_FALSE(open());
    EXPECT_FALSE(p.foldPending());
}

} // namespace player_volume_presenter_test
