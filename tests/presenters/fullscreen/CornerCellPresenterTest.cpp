/*
 * Tests the full-screen corner layer and its four cells. Bottom widgets either hide or rise while
 * the controls show, and each cell looks and reads differently while widgets are edited. Further
 * tests cover when the layer takes clicks, the order and sizes of the cells and their change
 * signals, and the reduce-motion flag. CornersTest builds the layer on first use from the
 * fixture's settings, state, motion and appearance, so each test calls start before touching
 * layer(). Two parameter tables drive the hide/rise checks and the edit-look checks, one named row
 * per case.
 */
#include "presenters/fullscreen/widgets/CornerCellPresenter.h"

#include "WidgetEditorFixture.h"
#include "platform/screen/ReduceMotion.h"
#include "presenters/fullscreen/widgets/FullScreenCornersPresenter.h"
#include "presenters/fullscreen/FullScreenLook.h"

#include <QSignalSpy>

namespace corner_cell_presenter_test {

class CornersTest : public WidgetEditorFixture {
protected:
    // Built once and kept in corners, so every later call returns the same presenter and a spy
    // connected to it sees all later changes.
    FullScreenCornersPresenter& layer()
    {
        if (!corners)
            corners = std::make_unique<FullScreenCornersPresenter>(*settings, state, motion,
                                                                   environment.appearance());
        return *corners;
    }
    // Looks the corner name up through selectionOf and dereferences both the optional and the cell
    // pointer, so the name must be one of the corners the layer knows.
    CornerCellPresenter& cell(const char* corner) { return *layer().cell(*selectionOf(corner)); }
    // The controls hide as they do by themselves, 3 s after the last activity.
    void hideControls()
    {
        // Showing the controls first starts the hide delay from now; advancing by hideAfter then
        // lets it run out, and the assert stops the test if they are still shown.
        state.showControls();
        time.advance(FullScreenState::hideAfter);
        ASSERT_FALSE(state.controlsShown());
    }

    // Reads the environment's defaults, which ReduceMotionIsToldWhenItTurns changes to flip the
    // flag.
    ReduceMotion motion{&environment.defaults()};
    std::unique_ptr<FullScreenCornersPresenter> corners;
};

// One row: stored is the corner map as text, corner the cell checked, editing and controlsShown
// the state set up, and opacity and lift what that cell must report.
struct OverTheControls {
    const char* name;
    const char* stored;
    const char* corner;
    bool editing;
    bool controlsShown;
    double opacity;
    double lift;
};

class OverTheControlsTable : public CornersTest, public ::testing::WithParamInterface<OverTheControls> {};

TEST_P(OverTheControlsTable, BottomWidgetsRiseOrHideWhileTheControlsShow)
{
    const OverTheControls& row = GetParam();
    // No selection; the row decides whether editing is on from the start.
    start(QString::fromLatin1(row.stored), std::nullopt, row.editing);
    if (!row.controlsShown)
        hideControls();
    const CornerCellPresenter& c = cell(row.corner);
    // A cell is live only while the controls show and widgets are not being edited.
    EXPECT_EQ(c.live(), row.controlsShown && !row.editing);
    EXPECT_DOUBLE_EQ(c.opacity(), row.opacity);
    EXPECT_DOUBLE_EQ(c.lift(), row.lift);
}

// Clock and up-next at the bottom fade to opacity 0 under the controls; stats and alarm stay
// visible and lift by 84 instead. Top corners, empty cells and any cell while editing keep opacity
// 1 and no lift.
INSTANTIATE_TEST_SUITE_P(
    Cells, OverTheControlsTable,
    ::testing::Values(
        OverTheControls{"AClockBottomLeftHidesOverTheControls", "bottomLeading=clock", "bottomLeading", false,
                        true, 0, 0},
        OverTheControls{"AClockBottomLeftShowsWithoutThem", "bottomLeading=clock", "bottomLeading", false, false,
                        1, 0},
        OverTheControls{"UpNextBottomRightHides", "bottomTrailing=upNext", "bottomTrailing", false, true, 0, 0},
        OverTheControls{"StatsBottomRightRises", "bottomTrailing=stats", "bottomTrailing", false, true, 1, 84},
        OverTheControls{"StatsBottomRightRestsWithoutThem", "bottomTrailing=stats", "bottomTrailing", false, false,
                        1, 0},
        OverTheControls{"AnAlarmBottomLeftRises", "bottomLeading=alarm", "bottomLeading", false, true, 1, 84},
        OverTheControls{"TopCornersNeverMove", "topLeading=clock topTrailing=stats", "topTrailing", false, true, 1,
                        0},
        OverTheControls{"TopClockStays", "topLeading=clock", "topLeading", false, true, 1, 0},
        OverTheControls{"EditingNeitherHidesNorLifts", "bottomLeading=clock bottomTrailing=stats",
                        "bottomTrailing", true, true, 1, 0},
        OverTheControls{"AnEmptyCornerStays", "", "bottomTrailing", false, true, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One edit-mode row: stored map, selected corner ("" for none), the corner checked, and its
// expected caption, fill and border (keys into the test's colour map), border width, dash, help
// and remove help.
struct EditCell {
    const char* name;
    const char* stored;
    const char* selected;
    const char* corner;
    const char* caption;
    const char* fill;  // "accent", "clear" or "white"
    const char* border;  // "accent", "accent 0.8" or "white"
    double borderWidth;
    bool dashed;
    const char* help;
    const char* removeHelp;
};

class EditCellTable : public CornersTest, public ::testing::WithParamInterface<EditCell> {};

TEST_P(EditCellTable, SaysWhatAClickOnItDoes)
{
    const EditCell& row = GetParam();
    start(QString::fromLatin1(row.stored), selectionOf(row.selected));
    const CornerCellPresenter& c = cell(row.corner);
    // The colour names used by the table map to real colours here; map::at throws on a name that
    // is not listed, so a mistyped row fails instead of comparing against a default colour.
    const RGB accent = fullScreenAccent(environment.appearance());
    const std::map<std::string, QColor> colours{
        {"accent", accent.color()},           {"accent 0.12", accent.color(0.12)},
        {"accent 0.8", accent.color(0.8)},    {"clear", Qt::transparent},
        {"white 0.06", QColor::fromRgbF(1, 1, 1, 0.06f)}, {"white 0.42", QColor::fromRgbF(1, 1, 1, 0.42f)},
    };
    // The caption is compared only for cells with no widget placed; the table leaves it empty for
    // placed cells.
    if (!c.placed()) {
        EXPECT_EQ(c.caption(), QString::fromLatin1(row.caption));
    }
    EXPECT_EQ(c.fill(), colours.at(row.fill));
    EXPECT_EQ(c.border(), colours.at(row.border));
    EXPECT_DOUBLE_EQ(c.borderWidth(), row.borderWidth);
    EXPECT_EQ(c.dashed(), row.dashed);
    EXPECT_EQ(c.help(), QString::fromLatin1(row.help));
    EXPECT_EQ(c.removeHelp(), QString::fromLatin1(row.removeHelp));
}

const char* const pickHelp = "Click, then pick a widget for this corner";
const char* const moveHelp = "Click, then a free corner, to move it";

// Unselected empty cells name their corner with a dashed border of width 2. A selected empty cell
// asks for a widget at width 2.5. While a placed widget is selected, every empty corner offers
// itself as a move target. Placed cells use width 1.5, the move help, and a remove help that names
// the widget.
INSTANTIATE_TEST_SUITE_P(
    Cells, EditCellTable,
    ::testing::Values(
        EditCell{"AnEmptyCornerNamesItself", "", "", "topLeading", "TOP LEFT", "clear", "white 0.42", 2, true,
                 pickHelp, ""},
        EditCell{"AnotherEmptyCornerNamesItself", "", "topTrailing", "bottomTrailing", "BOTTOM RIGHT", "clear",
                 "white 0.42", 2, true, pickHelp, ""},
        EditCell{"ASelectedEmptyCornerAsksForAWidget", "", "bottomLeading", "bottomLeading", "PICK A WIDGET",
                 "accent 0.12", "accent", 2.5, false, pickHelp, ""},
        EditCell{"EveryEmptyCornerIsAMoveTarget", "topLeading=clock", "topLeading", "bottomTrailing", "MOVE HERE",
                 "clear", "accent 0.8", 2, true, pickHelp, ""},
        EditCell{"ASelectedWidget", "topLeading=clock", "topLeading", "topLeading", "", "accent 0.12", "accent",
                 2.5, false, moveHelp, "Remove Clock"},
        EditCell{"APlacedWidget", "bottomTrailing=alarm", "", "bottomTrailing", "", "white 0.06", "white 0.42",
                 1.5, false, moveHelp, "Remove Next Alarm"},
        EditCell{"APlacedWidgetWhileAnotherMoves", "topLeading=clock bottomTrailing=alarm", "topLeading",
                 "bottomTrailing", "", "white 0.06", "white 0.42", 1.5, false, moveHelp, "Remove Next Alarm"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CornersTest, TheLayerTakesClicksOnlyWhileTheControlsShowOrWidgetsAreEdited)
{
    // Starts with the controls shown and no editing. The layer takes clicks, lets them through
    // once the controls hide, and takes them again for editing, which is at least two
    // notifications.
    start(QString(), std::nullopt, false);
    QSignalSpy told(&layer(), &FullScreenCornersPresenter::takesClicksChanged);
    EXPECT_TRUE(layer().takesClicks());
    hideControls();
    EXPECT_FALSE(layer().takesClicks()) << "clicks pass through to full screen";
    state.setEditing(true);
    EXPECT_TRUE(layer().takesClicks());
    EXPECT_GE(told.count(), 2);
    time.advance(60);
    EXPECT_TRUE(layer().takesClicks()) << "the controls stay while editing";
}

TEST_F(CornersTest, CellsAreTheFourCornersInOrderAndFollowTheMapTheSelectionAndTheLook)
{
    start(QString());
    QStringList corners;
    // cellList hands out QVariants that wrap CornerCellPresenter pointers.
    for (const QVariant& c : layer().cellList())
        corners << c.value<CornerCellPresenter*>()->corner();
    EXPECT_EQ(corners, QStringList({"topLeading", "topTrailing", "bottomLeading", "bottomTrailing"}));
    // Top cells are 164 high, bottom cells 136.
    EXPECT_EQ(cell("topLeading").boxHeight(), 164);
    EXPECT_EQ(cell("bottomTrailing").boxHeight(), 136);

    CornerCellPresenter& c = cell("bottomTrailing");
    QSignalSpy changed(&c, &CornerCellPresenter::changed);
    // Clicking an empty cell selects it with one change; placing a clock on it through the
    // fixture's act fires at least one more.
    c.click();
    EXPECT_TRUE(c.selected());
    EXPECT_EQ(changed.count(), 1);
    act(QStringLiteral("tile clock"));
    EXPECT_EQ(c.widget(), QStringLiteral("clock"));
    EXPECT_GE(changed.count(), 2);
    const int before = changed.count();
    // A new day theme changes the accent colour, which the cell reports as another change.
    environment.appearance().setDayTheme(ThemeStyle::Custom);
    EXPECT_GT(changed.count(), before) << "the accent follows the look";
    // Removing the widget empties both the cell and the stored widget map.
    c.remove();
    EXPECT_EQ(c.widget(), QString());
    EXPECT_TRUE(settings->widgets().isEmpty());
}

TEST_F(CornersTest, ReduceMotionIsToldWhenItTurns)
{
    start(QString());
    QSignalSpy told(&layer(), &FullScreenCornersPresenter::reduceMotionChanged);
    EXPECT_FALSE(layer().reduceMotion());
    // Writing the reduce-motion key into the global domain flips the layer's flag and signals
    // exactly once.
    environment.defaults().setValueIn(Defaults::globalDomain, ReduceMotion::key, true);
    EXPECT_TRUE(layer().reduceMotion());
    EXPECT_EQ(told.count(), 1);
}

} // namespace corner_cell_presenter_test
