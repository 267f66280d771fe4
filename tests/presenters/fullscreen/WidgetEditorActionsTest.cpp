/*
 * Checks the widget editor's rules for clicks on tiles, corners and remove buttons, and its hint
 * text. WidgetEditorFixture starts from a stored corner map and selection, feeds click steps
 * through act, and records each write to the store. Each table row is a parameterised case named
 * after its rule. A row either expects its final map in the store or expects no write at all,
 * shown by the junk entry the stored dictionary still holds. Further tests check that a move is
 * stored and signalled as two changes, which maps count as live, and each tile's symbol and
 * summary.
 */
#include "presenters/fullscreen/widgets/WidgetEditorActions.h"

#include "WidgetEditorFixture.h"
#include "look/SystemSymbols.h"

namespace widget_editor_actions_test {

// One click scenario. Maps are written as corner=widget pairs separated by spaces, and each step
// is an action word followed by its target.
struct EditorClicks {
    const char* name;
    const char* stored;
    const char* selected;  // "" for none
    QStringList steps;
    const char* expected;
    const char* selectedAfter;
    bool writes;  // false: the stored dictionary is untouched (its junk entry stays)
};

class EditorClicksTable : public WidgetEditorFixture, public ::testing::WithParamInterface<EditorClicks> {};

TEST_P(EditorClicksTable, LeaveTheMapTheSelectionAndTheStoreAsTheRulesSay)
{
    // The steps go through act in order, then the map, the selection and the store are each
    // checked.
    const EditorClicks& row = GetParam();
    start(QString::fromLatin1(row.stored), selectionOf(row.selected));
    for (const QString& step : row.steps)
        act(step);
    const CornerWidgets expected = mapOf(QString::fromLatin1(row.expected));
    EXPECT_EQ(settings->widgets(), expected);
    EXPECT_EQ(state.selected(), selectionOf(row.selectedAfter));
    // When the rules change the map, the store must hold exactly the dictionary form of the final
    // map.
    if (row.writes) {
        EXPECT_EQ(stored(), cornerWidgetsDictionary(expected)) << "each change is stored as made";
    } else {
        EXPECT_TRUE(writes.isEmpty());
        EXPECT_TRUE(stored().contains(junkKey)) << "nothing was written";
    }
}

// Tiles fill the first free corner in corner order, and a selected empty corner takes the next
// tile. A widget already placed ignores its tile. A placed widget followed by an empty corner
// moves it. Clicking the same corner twice selects, then deselects. A remove clears the selection
// and writes only if the corner held something.
INSTANTIATE_TEST_SUITE_P(
    Clicks, EditorClicksTable,
    ::testing::Values(
        EditorClicks{"TilesFillTheCornersInOrder", "", "",
                     {"tile stats", "tile clock", "tile upNext", "tile alarm"},
                     "topLeading=stats topTrailing=clock bottomLeading=upNext bottomTrailing=alarm", "", true},
        EditorClicks{"ASelectedEmptyCornerTakesTheTile", "", "", {"corner bottomLeading", "tile clock"},
                     "bottomLeading=clock", "", true},
        EditorClicks{"ASelectedPlacedCornerSendsTheTileToTheFirstFree", "topLeading=upNext", "topLeading",
                     {"tile clock"}, "topLeading=upNext topTrailing=clock", "", true},
        EditorClicks{"APlacedWidgetsTileDoesNothingEvenWithAFreeCornerSelected", "topLeading=clock",
                     "bottomTrailing", {"tile clock"}, "topLeading=clock", "bottomTrailing", false},
        EditorClicks{"NoFreeCornerNoTile",
                     "topLeading=stats topTrailing=clock bottomLeading=upNext bottomTrailing=alarm", "",
                     {"tile playingOn"},
                     "topLeading=stats topTrailing=clock bottomLeading=upNext bottomTrailing=alarm", "", false},
        EditorClicks{"AMoveToAnEmptyCorner", "topLeading=clock", "", {"corner topLeading", "corner bottomTrailing"},
                     "bottomTrailing=clock", "", true},
        EditorClicks{"AnEmptyCornerTwiceSelectsThenDeselects", "", "",
                     {"corner bottomLeading", "corner bottomLeading"}, "", "", false},
        EditorClicks{"AnotherEmptyCornerTakesTheSelection", "", "bottomLeading", {"corner topTrailing"}, "",
                     "topTrailing", false},
        EditorClicks{"APlacedWidgetTwiceSelectsThenDeselects", "topLeading=clock", "",
                     {"corner topLeading", "corner topLeading"}, "topLeading=clock", "", false},
        EditorClicks{"AnotherPlacedWidgetIsSelectedInstead", "topLeading=clock topTrailing=stats", "topLeading",
                     {"corner topTrailing"}, "topLeading=clock topTrailing=stats", "topTrailing", false},
        EditorClicks{"ARemoveClearsTheSelection", "topLeading=clock topTrailing=stats", "topLeading",
                     {"remove topTrailing"}, "topLeading=clock", "", true},
        EditorClicks{"RemovingTheOnlyWidgetStoresAnEmptyDictionary", "bottomLeading=alarm", "",
                     {"remove bottomLeading"}, "", "", true},
        EditorClicks{"RemovingFromAnEmptyCornerStoresNothing", "topLeading=clock", "bottomLeading",
                     {"remove bottomLeading"}, "topLeading=clock", "", false},
        EditorClicks{"OneWidgetInTwoCornersRemovedFromOneStaysInTheOther",
                     "topLeading=clock bottomTrailing=clock", "", {"tile clock", "remove bottomTrailing"},
                     "topLeading=clock", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetEditorFixture, AMoveIsTwoChangesEachStoredAndTold)
{
    // The clock at top left is selected, so clicking the empty bottom-right corner moves it there.
    start(QStringLiteral("topLeading=clock topTrailing=stats"), FullScreenCorner::TopLeading);
    QList<CornerWidgets> told;
    QObject::connect(settings.get(), &FullScreenSettings::widgetsChanged, settings.get(),
                     [&] { told << settings->widgets(); });
    act(QStringLiteral("corner bottomTrailing"));
    const CornerWidgets between = mapOf(QStringLiteral("topTrailing=stats"));
    const CornerWidgets after = mapOf(QStringLiteral("topTrailing=stats bottomTrailing=clock"));
    // The move is a removal then a placement. The signal fires twice, first with the clock gone
    // and then with it in its new corner, and each state is written.
    EXPECT_EQ(told, (QList<CornerWidgets>{between, after}));
    EXPECT_EQ(writes, (QList<QVariantMap>{cornerWidgetsDictionary(between), cornerWidgetsDictionary(after)}));
    // The selection is cleared once the move is done.
    EXPECT_EQ(state.selected(), std::nullopt);
}

struct EditorHint {
    const char* name;
    const char* stored;
    const char* selected;
    const char* hint;
};

class EditorHintTable : public WidgetEditorFixture, public ::testing::WithParamInterface<EditorHint> {};

TEST_P(EditorHintTable, SaysWhatTheNextClickDoes)
{
    // The hint depends only on the stored map and the selection.
    start(QString::fromLatin1(GetParam().stored), selectionOf(GetParam().selected));
    EXPECT_EQ(editorHint(state, *settings), QString::fromUtf8(GetParam().hint));
}

// With nothing selected, the hint gives first-free-corner advice until all four corners are full.
// A selected placed widget is named by its display name, so alarm reads Next Alarm. A selected
// empty corner is named in words, bottomTrailing as bottom right, even when the other corners are
// full.
INSTANTIATE_TEST_SUITE_P(
    Hints, EditorHintTable,
    ::testing::Values(
        EditorHint{"NothingPlaced", "", "",
                   "Click a widget to put it in the first free corner, or pick a corner first."},
        EditorHint{"ThreePlaced", "topLeading=clock topTrailing=stats bottomLeading=alarm", "",
                   "Click a widget to put it in the first free corner, or pick a corner first."},
        EditorHint{"AllFourPlaced", "topLeading=clock topTrailing=stats bottomLeading=alarm bottomTrailing=upNext",
                   "", "Every corner has one. Remove one to add another."},
        EditorHint{"APlacedWidgetSelected", "bottomTrailing=alarm", "bottomTrailing",
                   "Click a free corner to move Next Alarm there."},
        EditorHint{"AnEmptyCornerSelected", "", "bottomTrailing", "Goes in the bottom right corner."},
        EditorHint{"AnEmptyCornerSelectedWithTheOthersFull",
                   "topLeading=clock topTrailing=stats bottomLeading=alarm", "bottomTrailing",
                   "Goes in the bottom right corner."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CornerWidgetRules, LiveWidgetsAreEditingOrAWidgetInABottomCorner)
{
    // Widgets count as live while editing, or when any widget sits in a bottom corner. Top corners
    // alone do not count.
    EXPECT_FALSE(hasLiveWidgets(mapOf(QStringLiteral("topLeading=clock topTrailing=stats")), false));
    EXPECT_TRUE(hasLiveWidgets({}, true));
    EXPECT_TRUE(hasLiveWidgets(mapOf(QStringLiteral("bottomLeading=clock")), false));
    EXPECT_TRUE(hasLiveWidgets(mapOf(QStringLiteral("bottomTrailing=stats")), false));
}

TEST(CornerWidgetRules, EveryTileHasASymbolAndNamesThisComputerAsThisDesktopDoes)
{
    // Every widget in allWidgets must have a symbol the system knows, and no summary may contain
    // the checked word.
    for (FullScreenWidget widget : allWidgets) {
        EXPECT_TRUE(hasSystemSymbol(widgetSymbol(widget))) << widgetSymbol(widget).toStdString();
        EXPECT_FALSE(widgetSummary(widget).contains(QStringLiteral("Mac"))) << widgetSummary(widget).toStdString();
    }
    // The PlayingOn summary speaks of this computer.
    EXPECT_EQ(widgetSummary(FullScreenWidget::PlayingOn),
              QStringLiteral("The speakers playing right now, this computer too. Click to pick others"));
}

} // namespace widget_editor_actions_test
