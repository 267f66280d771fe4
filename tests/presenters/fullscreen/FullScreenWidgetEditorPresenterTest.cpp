/*
 * Tests the widget editor presenter. It shows an "n of 4" count, one tile per widget with a status
 * and an enabled flag, and a hint. A tile click places its widget in the chosen corner. The
 * fixture supplies the settings, the state and start(), which seeds a stored map written as
 * corner=widget pairs. Its second argument gives a corner for the next tile click to fill. The
 * presenter is built lazily, so seeding always happens before it first reads the map.
 */
#include "presenters/fullscreen/widgets/FullScreenWidgetEditorPresenter.h"

#include "WidgetEditorFixture.h"

#include <QSignalSpy>

namespace full_screen_widget_editor_presenter_test {

class WidgetEditorPresenterTest : public WidgetEditorFixture {
protected:
    FullScreenWidgetEditorPresenter& editor()
    {
        if (!presenter)
            presenter = std::make_unique<FullScreenWidgetEditorPresenter>(*settings, state, environment.appearance());
        return *presenter;
    }
    // Each tile as "title: status" with "(off)" when it takes no click.
    QStringList tiles()
    {
        QStringList shown;
        for (const QVariant& t : editor().tileList()) {
            const auto* tile = t.value<WidgetTilePresenter*>();
            // Every tile is checked to be drawn at full opacity when enabled and at 0.42 when it
            // takes no click.
            EXPECT_DOUBLE_EQ(tile->opacity(), tile->enabled() ? 1 : 0.42);
            shown << tile->title() + QStringLiteral(": ") + tile->status()
                    + (tile->enabled() ? QString() : QStringLiteral(" (off)"));
        }
        return shown;
    }

    std::unique_ptr<FullScreenWidgetEditorPresenter> presenter;
};

struct EditorTiles {
    const char* name;
    // Space-separated corner=widget pairs, in the fixture's form.
    const char* stored;
    const char* count;
    QStringList tiles;
};

class EditorTilesTable : public WidgetEditorPresenterTest, public ::testing::WithParamInterface<EditorTiles> {};

TEST_P(EditorTilesTable, CountAndTilesFollowTheMap)
{
    start(QString::fromLatin1(GetParam().stored));
    EXPECT_EQ(editor().count(), QString::fromLatin1(GetParam().count));
    EXPECT_EQ(tiles(), GetParam().tiles);
}

// Tile order is Up Next, Clock, Sleep Timer, Next Alarm, Playing On, Stats. A placed widget reads
// "On screen" and is off. Once all four corners are full, the unplaced widgets read "No free
// corner" and are off too. The count is of corners, so a clock in two corners gives "2 of 4".
INSTANTIATE_TEST_SUITE_P(
    Editor, EditorTilesTable,
    ::testing::Values(
        EditorTiles{"NothingPlaced", "", "0 of 4",
                    {"Up Next: Add", "Clock: Add", "Sleep Timer: Add", "Next Alarm: Add", "Playing On: Add",
                     "Stats: Add"}},
        EditorTiles{"TheClockPlaced", "topLeading=clock", "1 of 4",
                    {"Up Next: Add", "Clock: On screen (off)", "Sleep Timer: Add", "Next Alarm: Add",
                     "Playing On: Add", "Stats: Add"}},
        EditorTiles{"EveryCornerFull", "topLeading=clock topTrailing=stats bottomLeading=alarm bottomTrailing=upNext",
                    "4 of 4",
                    {"Up Next: On screen (off)", "Clock: On screen (off)", "Sleep Timer: No free corner (off)",
                     "Next Alarm: On screen (off)", "Playing On: No free corner (off)", "Stats: On screen (off)"}},
        EditorTiles{"OneWidgetInTwoCorners", "topLeading=clock bottomTrailing=clock", "2 of 4",
                    {"Up Next: Add", "Clock: On screen (off)", "Sleep Timer: Add", "Next Alarm: Add",
                     "Playing On: Add", "Stats: Add"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetEditorPresenterTest, RemovingFromAFullMapFreesTheOtherTilesAndTheHintFollows)
{
    start(QStringLiteral("topLeading=clock topTrailing=stats bottomLeading=alarm bottomTrailing=upNext"));
    QSignalSpy changed(&editor(), &FullScreenWidgetEditorPresenter::changed);
    EXPECT_EQ(editor().hint(), QStringLiteral("Every corner has one. Remove one to add another."));
    // Removing Stats leaves one corner free, so Sleep Timer, Playing On and Stats can be added
    // again.
    removeCornerWidget(FullScreenCorner::TopTrailing, state, *settings);
    EXPECT_EQ(editor().count(), QStringLiteral("3 of 4"));
    EXPECT_EQ(tiles(), QStringList({"Up Next: On screen (off)", "Clock: On screen (off)", "Sleep Timer: Add",
                                    "Next Alarm: On screen (off)", "Playing On: Add", "Stats: Add"}));
    // At least one change signal is required, since one removal may emit more than one.
    EXPECT_GE(changed.count(), 1);

    // A click on the freed corner, then a tile: the widget lands there.
    editorCornerClicked(FullScreenCorner::TopTrailing, state, *settings);
    EXPECT_EQ(editor().hint(), QStringLiteral("Goes in the top right corner."));
    // Index 4 is the Playing On tile in the fixed tile order.
    editor().tiles()[4]->click();
    EXPECT_EQ(settings->widgets().value(FullScreenCorner::TopTrailing), FullScreenWidget::PlayingOn);
    EXPECT_EQ(editor().count(), QStringLiteral("4 of 4"));
}

TEST_F(WidgetEditorPresenterTest, DoneEndsEditingAndKeepsTheMapAsEdited)
{
    start(QString(), FullScreenCorner::BottomLeading);
    editor().tiles()[1]->click();
    // The tile click has already stored the map; done only ends editing.
    editor().done();
    EXPECT_FALSE(state.editing());
    EXPECT_EQ(settings->widgets(), mapOf(QStringLiteral("bottomLeading=clock")));
    // The stored dictionary equals the settings' map in serialised form.
    EXPECT_EQ(stored(), cornerWidgetsDictionary(settings->widgets()));
}

} // namespace full_screen_widget_editor_presenter_test
