/*
 * Drives the full-screen view's widget editor through clicks at two window sizes and checks the
 * view and the saved settings after each step. A fixture helper loads the view at the size
 * parameter. The helpers find items by object name, depth first, and click their centres,
 * rendering after each click so the next lookup sees the updated scene. Editing is switched on
 * through the controller's state, and the editor appears only after virtual time has run its fade.
 * Tests then read the widget map from settings, and once from the stored defaults.
 */
#include "FullScreenViewFixture.h"

#include "platform/screen/ReduceMotion.h"

#include <QQmlEngine>
#include <QTest>

#include <cmath>

namespace full_screen_widgets_test {

// The full-screen view at a size of the parameter's, over a controller of its own,
// widgets edited and placed by clicks. Any QML warning fails (the fixture's).
class FullScreenWidgetsTest : public FullScreenViewFixture, public ::testing::WithParamInterface<QSize> {
protected:
    // ASSERT_NO_FATAL_FAILURE here only returns from this helper, so each caller wraps it again to
    // stop the test when loading fails.
    void showFullScreen() { ASSERT_NO_FATAL_FAILURE(loadFullScreenView(GetParam())); }
    FullScreenState& state() { return controller->state(); }

    // Cells are found by the object name "corner-" plus the corner, e.g. "corner-topLeading".
    QQuickItem* cell(const char* corner) { return find(QStringLiteral("corner-") + QLatin1String(corner)); }
    // An item by name within another.
    static QQuickItem* within(QQuickItem* item, const char* name)
    {
        // A null parent gives null, so nested lookups such as within(cell(...), "caption") pass a
        // missing cell along instead of dereferencing it.
        if (!item)
            return nullptr;
        // Pre-order, depth first: a child that matches is returned before its own descendants, and
        // an earlier sibling's whole subtree is searched before the next sibling.
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == QLatin1String(name))
                return child;
            if (QQuickItem* found = within(child, name))
                return found;
        }
        return nullptr;
    }
    QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); }
    QString caption(const char* corner) { return textOf(within(cell(corner), "caption")); }
    void clickOn(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        // Both checks run before the click, because a click on a hidden or disabled item would
        // land on whatever lies under its centre and pass unnoticed.
        ASSERT_TRUE(item->isVisible() && item->isEnabled()) << item->objectName().toStdString();
        click(centreOf(item));
        // Rendering after the click lets the next find or property read see the scene as the click
        // left it.
        render();
    }
    // Cells take clicks on their inner "cellButton", not on the cell item itself.
    void clickCell(const char* corner) { clickOn(within(cell(corner), "cellButton")); }
    void clickTile(const char* widget) { clickOn(find(QStringLiteral("tile-") + QLatin1String(widget))); }
    QString tileStatus(const char* widget)
    {
        return textOf(within(find(QStringLiteral("tile-") + QLatin1String(widget)), "status"));
    }

};

TEST_P(FullScreenWidgetsTest, ClicksAddMoveAndRemoveWidgetsAndDoneLeaves)
{
    ASSERT_NO_FATAL_FAILURE(showFullScreen());
    EXPECT_EQ(find(QStringLiteral("widgetEditor")), nullptr) << "the editor exists only while editing";
    state().setEditing(true);
    // The editor is checked only after one full editorSeconds of virtual time followed by a
    // render.
    time.advance(FullScreenScene::editorSeconds);
    render();
    ASSERT_NE(find(QStringLiteral("widgetEditor")), nullptr);
    EXPECT_EQ(textOf(find(QStringLiteral("count"))), QStringLiteral("0 of 4"));
    EXPECT_EQ(caption("topLeading"), QStringLiteral("TOP LEFT"));
    EXPECT_EQ(caption("bottomTrailing"), QStringLiteral("BOTTOM RIGHT"));
    EXPECT_DOUBLE_EQ(cell("bottomTrailing")->height(), 136 * k());
    EXPECT_DOUBLE_EQ(cell("topLeading")->width(), 400 * k());

    // Add: a tile goes to the first free corner.
    clickTile("stats");
    // With an empty map the first free corner is TopLeading, so Stats lands there and the count
    // goes from 0 to 1 of 4.
    EXPECT_EQ(settings.widgets(), CornerWidgets({{FullScreenCorner::TopLeading, FullScreenWidget::Stats}}));
    EXPECT_EQ(textOf(find(QStringLiteral("count"))), QStringLiteral("1 of 4"));
    EXPECT_EQ(tileStatus("stats"), QStringLiteral("On screen"));
    EXPECT_TRUE(within(cell("topLeading"), "removeButton")->isVisible());

    // Add to a corner picked first.
    clickCell("bottomTrailing");
    // Picking a free corner first changes its caption and makes the hint name it, and the next
    // tile click fills that corner instead of the first free one.
    EXPECT_EQ(caption("bottomTrailing"), QStringLiteral("PICK A WIDGET"));
    EXPECT_EQ(textOf(find(QStringLiteral("hint"))), QStringLiteral("Goes in the bottom right corner."));
    clickTile("clock");
    EXPECT_EQ(settings.widgets().value(FullScreenCorner::BottomTrailing), FullScreenWidget::Clock);

    // Move: the placed widget, then a free corner.
    clickCell("topLeading");
    // Clicking an occupied cell selects its widget, and every free corner then offers itself as a
    // target.
    EXPECT_EQ(caption("topTrailing"), QStringLiteral("MOVE HERE"));
    EXPECT_EQ(caption("bottomLeading"), QStringLiteral("MOVE HERE"));
    clickCell("bottomLeading");
    // The second click moves Stats from topLeading to bottomLeading, clears the selection and
    // gives the vacated cell back its caption.
    EXPECT_EQ(settings.widgets(), CornerWidgets({{FullScreenCorner::BottomLeading, FullScreenWidget::Stats},
                                                 {FullScreenCorner::BottomTrailing, FullScreenWidget::Clock}}));
    EXPECT_EQ(state().selected(), std::nullopt);
    EXPECT_EQ(caption("topLeading"), QStringLiteral("TOP LEFT"));

    // Remove, on the button that straddles the cell's corner.
    QQuickItem* remove = within(cell("bottomTrailing"), "removeButton");
    ASSERT_NE(remove, nullptr);
    // A negative x relative to its parent places the button partly past the cell's left edge.
    EXPECT_DOUBLE_EQ(remove->x(), -12 * k());
    clickOn(remove);
    EXPECT_EQ(settings.widgets(), CornerWidgets({{FullScreenCorner::BottomLeading, FullScreenWidget::Stats}}));
    // After removal the button stays in the tree but is hidden, so within() still finds it.
    EXPECT_FALSE(within(cell("bottomTrailing"), "removeButton")->isVisible());
    // The stored defaults mirror the map as corner names to widget names, and bottomLeading →
    // stats is the only entry left.
    EXPECT_EQ(*environment.defaults().dictionaryValue(cornerWidgetsKey),
              QVariantMap({{QStringLiteral("bottomLeading"), QStringLiteral("stats")}}));

    // Done ends editing at once, but the editor stays in the tree until editorSeconds of virtual
    // time pass and a render runs.
    clickOn(find(QStringLiteral("done")));
    EXPECT_FALSE(state().editing());
    // The editor goes once its fade ends.
    EXPECT_NE(find(QStringLiteral("widgetEditor")), nullptr) << "it fades out";
    time.advance(FullScreenScene::editorSeconds);
    render();
    EXPECT_EQ(find(QStringLiteral("widgetEditor")), nullptr);
    EXPECT_TRUE(within(cell("bottomLeading"), "widget")->isVisible()) << "the widget shows outside the editor";
}

TEST_P(FullScreenWidgetsTest, AFullMapDisablesTheFreeTilesAndAPlacedWidgetShowsItsPlaceholderAlignedToItsCorner)
{
    // All four corners are filled before the view loads, so no tile has a free corner to go to.
    settings.setWidgets({{FullScreenCorner::TopLeading, FullScreenWidget::Clock},
                         {FullScreenCorner::TopTrailing, FullScreenWidget::Stats},
                         {FullScreenCorner::BottomLeading, FullScreenWidget::UpNext},
                         {FullScreenCorner::BottomTrailing, FullScreenWidget::Alarm}});
    ASSERT_NO_FATAL_FAILURE(showFullScreen());
    state().setEditing(true);
    render();
    EXPECT_EQ(tileStatus("sleepTimer"), QStringLiteral("No free corner"));
    QQuickItem* tile = find(QStringLiteral("tile-sleepTimer"));
    // A raw click is used instead of clickOn, whose enabled check would fail, so the test can show
    // that the disabled tile ignores the click.
    click(centreOf(tile));
    EXPECT_EQ(settings.widgets().size(), 4) << "a disabled tile takes no click";
    EXPECT_EQ(settings.widgets().value(FullScreenCorner::TopLeading), FullScreenWidget::Clock);

    QQuickItem* edited = within(cell("bottomTrailing"), "editedWidget");
    ASSERT_NE(edited, nullptr);
    EXPECT_FALSE(edited->isEnabled()) << "the cell takes the clicks";
    // No alarm set: the alarm widget shows its kind's caption and description.
    ASSERT_NE(within(edited, "placeholderSummary"), nullptr);
    EXPECT_EQ(textOf(within(edited, "placeholderSummary")),
              QStringLiteral("Shows while an alarm is set. Click to turn it on or off"));
    // The bottom-right placeholder's text is right-aligned, following its corner.
    EXPECT_EQ(within(edited, "placeholderSummary")->property("horizontalAlignment").toInt(), int(Qt::AlignRight));
    EXPECT_EQ(textOf(within(edited, "placeholderTitle")), QStringLiteral("Next Alarm"));
    // A widget with something to show shows it in the editor too: the clock its time.
    EXPECT_NE(within(within(cell("topLeading"), "editedWidget"), "clockTime"), nullptr);
    // The clock's edited view holds its time item and no placeholder at all.
    EXPECT_EQ(within(within(cell("topLeading"), "editedWidget"), "placeholderSummary"), nullptr);

    // A click on a placed widget's cell selects it, never the widget inside.
    clickCell("bottomTrailing");
    EXPECT_EQ(state().selected(), FullScreenCorner::BottomTrailing);
    // The hint names the selected widget by its title, the same one its placeholder shows.
    EXPECT_EQ(textOf(find(QStringLiteral("hint"))), QStringLiteral("Click a free corner to move Next Alarm there."));
}

TEST_P(FullScreenWidgetsTest, OverTheControlsBottomWidgetsRiseOrHideAndWithThemHiddenClicksPassThrough)
{
    // Only the bottom corners are filled, the ones the controls can overlap.
    settings.setWidgets({{FullScreenCorner::BottomLeading, FullScreenWidget::Clock},
                         {FullScreenCorner::BottomTrailing, FullScreenWidget::Stats}});
    // Reduce Motion is on and the controls are shown before the view loads, so the first layout is
    // already lifted with no animation.
    environment.defaults().setValueIn(Defaults::globalDomain, ReduceMotion::key, true);
    state().showControls();
    ASSERT_NO_FATAL_FAILURE(showFullScreen());
    QQuickItem* layer = find(QStringLiteral("cornersLayer"));
    QQuickItem* stats = cell("bottomTrailing");
    QQuickItem* clock = cell("bottomLeading");
    // bottom is the stats cell's resting y: the layer's height less 2 * 44 * k() and less the
    // cell's own height. While the controls show, the cell stands 84 * k() above it.
    const double bottom = layer->height() - 2 * 44 * k() - stats->height();
    EXPECT_TRUE(layer->isEnabled());
    EXPECT_DOUBLE_EQ(stats->y(), bottom - 84 * k()) << "under Reduce Motion the lift jumps";

    // Advancing virtual time by hideAfter hides the controls, and the layer then disables so
    // clicks reach what lies beneath it.
    time.advance(FullScreenState::hideAfter);
    render();
    EXPECT_FALSE(state().controlsShown());
    EXPECT_FALSE(layer->isEnabled()) << "clicks pass through to full screen";
    EXPECT_DOUBLE_EQ(stats->y(), bottom);
    // The clock was faded out while the controls showed and now fades back in, because its opacity
    // animates even under Reduce Motion.
    EXPECT_LT(clock->opacity(), 1.0) << "the fade still runs";
    // QML animations run in real time: wait for the end, however busy the machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clock->opacity() == 1.0; }, 20000)) << clock->opacity();

    // With Reduce Motion off, showing the controls again animates the lift. Right after the
    // render, stats is still below its raised place, and the wait expects it to arrive while the
    // clock fades to 0.
    environment.defaults().setValueIn(Defaults::globalDomain, ReduceMotion::key, false);
    state().showControls();
    render();
    EXPECT_GT(stats->y(), bottom - 84 * k()) << "the lift eases in";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::abs(stats->y() - (bottom - 84 * k())) < 1e-6 && clock->opacity() == 0.0; }, 20000))
        << stats->y() << " " << clock->opacity();
}

// Every test runs at each size, and the name generator turns QSize(1440, 900) into "1440x900" for
// the test names.
INSTANTIATE_TEST_SUITE_P(Sizes, FullScreenWidgetsTest, ::testing::Values(QSize(1440, 900), QSize(960, 600)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace full_screen_widgets_test
