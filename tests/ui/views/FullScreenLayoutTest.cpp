// Full screen laid out at three screen sizes, read off the item tree: the song block
// centred and clear of the lower corners, every widget inside its corner's box, the
// title's cross-fade and the editor's transition caught halfway on the virtual
// clock their presenters run on. Any QML warning fails (the fixture's).

#include "FullScreenViewFixture.h"

#include "look/SystemSymbols.h"
#include "platform/screen/ReduceMotion.h"
#include "ui/views/SoftShadowItem.h"
#include "radio/Radio.h"
#include "radio/DialMotion.h"
#include "radio/StationArt.h"
#include "radio/StationList.h"
#include "presenters/fullscreen/widgets/CornerCellPresenter.h"

#include <algorithm>
#include <cmath>

namespace full_screen_layout_test {

// A long, unbroken text: 200 characters.
QString longText(const QString& word)
{
    QString text;
    while (text.size() < 200)
        text += word + u' ';
    return text.left(200);
}

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// What an item draws on screen: its own rectangle and its shown descendants',
// without the soft shadows, which spread past their shapes by design.
QRectF drawnRect(const QQuickItem* item)
{
    QRectF drawn;
    if (item->width() > 0 && item->height() > 0)
        drawn = sceneRect(item);
    for (const QQuickItem* child : item->childItems()) {
        if (child->isVisible() && !qobject_cast<const SoftShadowItem*>(child))
            drawn |= drawnRect(child);
    }
    return drawn;
}

// Nothing drawn lies inside anything.
bool inside(const QRectF& inner, const QRectF& outer)
{
    return inner.isNull() || outer.adjusted(-1, -1, 1, 1).contains(inner);
}

std::string describe(const QRectF& r)
{
    return QStringLiteral("(%1, %2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

const std::array<FullScreenCorner, 4> corners = allCorners;

class FullScreenLayoutTest : public FullScreenViewFixture, public ::testing::WithParamInterface<QSize> {
protected:
    FullScreenState& state() { return controller->state(); }
    void showFullScreen() { ASSERT_NO_FATAL_FAILURE(loadFullScreenView(GetParam())); }
    QQuickItem* cell(FullScreenCorner corner) { return find(QStringLiteral("corner-") + cornerText(corner)); }
    double screenCentre() const { return GetParam().width() / 2.0; }

    // Station 1 under the needle, its songs and name 200 characters long, previewed.
    void longSongsUnderTheNeedle()
    {
        radio->lineup().changeStation(1, [](Station& station) {
            station.name = longText(QStringLiteral("Station"));
            for (QString& title : station.trackNames)
                title = longText(QStringLiteral("Title"));
        });
        radio->lineup().setFocused(1);
        radio->dialMotion().setPos(1);
    }
    void alarmOn(bool on)
    {
        sleepAlarm->settings().setAlarmDays({1, 2, 3, 4, 5, 6, 7});
        sleepAlarm->settings().setAlarmTime(QDateTime(QDate(2026, 7, 15), QTime(7, 30)));
        sleepAlarm->settings().setAlarmOn(on);
    }
};

TEST_P(FullScreenLayoutTest, TheSongBlockIsCentredAndKeepsClearOfTheLowerCornersAndTheDialList)
{
    longSongsUnderTheNeedle();
    radio->stationList().setDials({{QStringLiteral("a"), longText(QStringLiteral("Morning")), {}, std::nullopt},
                     {QStringLiteral("b"), QStringLiteral("Evening"), {}, std::nullopt}});
    radio->stationList().setDialID(QStringLiteral("a"));
    alarmOn(true);
    settings.setWidgets({{FullScreenCorner::BottomLeading, FullScreenWidget::Alarm},
                         {FullScreenCorner::BottomTrailing, FullScreenWidget::PlayingOn}});
    state().showControls();
    ASSERT_NO_FATAL_FAILURE(showFullScreen());
    ASSERT_TRUE(radio->tuner().isPreviewing());
    QQuickItem* block = find(QStringLiteral("songBlockRow"));
    ASSERT_NE(block, nullptr);
    const auto checkBlock = [&](const char* situation, const QList<QQuickItem*>& obstacles) {
        SCOPED_TRACE(situation);
        render();
        const QRectF rect = sceneRect(block);
        EXPECT_NEAR(rect.center().x(), screenCentre(), 1.0);
        EXPECT_GT(rect.width(), 68 * k()) << "the texts keep some room";
        for (QQuickItem* obstacle : obstacles) {
            ASSERT_NE(obstacle, nullptr);
            EXPECT_FALSE(rect.intersects(sceneRect(obstacle)))
                << obstacle->objectName().toStdString() << " " << describe(sceneRect(obstacle)) << " and the block "
                << describe(rect);
        }
    };
    // The lifted alarm card and the speakers beside the long song lines.
    checkBlock("widgets lifted over the controls", {cell(FullScreenCorner::BottomLeading),
                                                    cell(FullScreenCorner::BottomTrailing)});
    ASSERT_EQ(find(QStringLiteral("firstLine"))->property("text").toString(), longText(QStringLiteral("Title")));

    // No widgets: the whole width between the margins, still centred.
    settings.setWidgets({});
    checkBlock("no widgets", {});
    EXPECT_LE(sceneRect(block).width(), GetParam().width() - 160 * k() + 1);

    // The dial list open, with a long dial name: it keeps to the lower left corner.
    state().setDialsOpen(true);
    checkBlock("the dial list open", {find(QStringLiteral("dialList"))});
    EXPECT_LE(sceneRect(find(QStringLiteral("dialList"))).right(), (72 + 400) * k() + 1);
}

// Each widget in all four corners at once (a hand-written map may hold one twice),
// quiet (no timer, the alarm off) and busy (a timer running, the alarm set), with the
// controls up, hidden and in the editor: each stays inside its box, lifted or not.
TEST_P(FullScreenLayoutTest, EveryWidgetStaysInsideItsBoxInEveryCornerLiveHiddenAndEdited)
{
    longSongsUnderTheNeedle();
    ASSERT_NO_FATAL_FAILURE(showFullScreen());
    const auto shown = [](QQuickItem* item) { return item && item->isVisible(); };
    for (const bool busy : {false, true}) {
        alarmOn(busy);
        if (busy)
            sleepAlarm->startSleep(15);
        for (const FullScreenWidget widget : allWidgets) {
            CornerWidgets everywhere;
            for (const FullScreenCorner corner : corners)
                everywhere.insert(corner, widget);
            settings.setWidgets(everywhere);
            for (const char* look : {"live", "hidden", "edited"}) {
                const bool edited = look == std::string_view("edited");
                state().setEditing(edited);
                state().showControls();
                if (look == std::string_view("hidden"))
                    time.advance(FullScreenState::hideAfter);
                render();
                for (const FullScreenCorner corner : corners) {
                    SCOPED_TRACE(widgetText(widget).toStdString() + " " + cornerText(corner).toStdString() + " "
                                 + look + (busy ? " busy" : " quiet"));
                    QQuickItem* box = findIn(cell(corner), edited ? QStringLiteral("editedWidget")
                                                                   : QStringLiteral("widget"));
                    ASSERT_NE(box, nullptr);
                    QQuickItem* placed = findIn(box, QStringLiteral("placedWidget"));
                    ASSERT_NE(placed, nullptr);
                    const QRectF drawn = drawnRect(placed);
                    EXPECT_TRUE(inside(drawn, sceneRect(box))) << describe(drawn) << " in " << describe(sceneRect(box));
                    EXPECT_TRUE(inside(drawn, sceneRect(cell(corner))));

                    // The pills fit their symbol and text, the text within the capsule.
                    for (const char* name : {"sleepPill", "alarmPill"}) {
                        QQuickItem* pill = findIn(placed, QString::fromLatin1(name));
                        if (!shown(pill))
                            continue;
                        QQuickItem* text = findIn(pill, QStringLiteral("pillText"));
                        const double symbol = systemSymbolSide(20 * k());
                        EXPECT_NEAR(pill->width(), (20 + 12 + 24) * k() + symbol + text->implicitWidth(), 1.0) << name;
                        EXPECT_TRUE(inside(sceneRect(text), sceneRect(pill))) << name;
                    }
                    // The speakers' symbol comes first in every corner.
                    if (widget == FullScreenWidget::PlayingOn) {
                        EXPECT_LT(sceneRect(findIn(placed, QStringLiteral("speakerSymbol"))).x(),
                                  sceneRect(findIn(placed, QStringLiteral("speakerNames"))).x());
                    }
                    // Without a timer the editor shows what the sleep timer would do.
                    if (widget == FullScreenWidget::SleepTimer && edited && !busy) {
                        EXPECT_EQ(findIn(placed, QStringLiteral("placeholderTitle"))->property("text").toString(),
                                  QStringLiteral("Sleep Timer"));
                        EXPECT_EQ(findIn(placed, QStringLiteral("placeholderSummary"))->property("text").toString(),
                                  QStringLiteral("Shows while a timer runs. Click to start or stop one"));
                    }
                }
            }
        }
    }
}

// Two dials, a widget in every corner, the controls up: the list of dials, open,
// meets no widget that shows. The lifted bottom-left one under it hides while the
// list is open and comes back once it closes.
TEST_P(FullScreenLayoutTest, TheOpenDialListMeetsNoWidgetThatShows)
{
    radio->stationList().setDials({{QStringLiteral("a"), QStringLiteral("Morning"), {}, std::nullopt},
                                   {QStringLiteral("b"), QStringLiteral("Evening"), {}, std::nullopt}});
    radio->stationList().setDialID(QStringLiteral("a"));
    alarmOn(true);
    settings.setWidgets({{FullScreenCorner::TopLeading, FullScreenWidget::Clock},
                         {FullScreenCorner::TopTrailing, FullScreenWidget::PlayingOn},
                         {FullScreenCorner::BottomLeading, FullScreenWidget::Stats},
                         {FullScreenCorner::BottomTrailing, FullScreenWidget::Alarm}});
    state().showControls();
    ASSERT_NO_FATAL_FAILURE(showFullScreen());
    QQuickItem* list = find(QStringLiteral("dialList"));
    ASSERT_NE(list, nullptr);
    // The fades run in real time: wait until the list and every corner rest where
    // they go, however busy the machine.
    const auto atRest = [&] {
        render();
        if (list->opacity() != (state().dialsOpen() ? 1.0 : 0.0))
            return false;
        for (const FullScreenCorner corner : corners) {
            const auto* presenter = cell(corner)->property("cell").value<CornerCellPresenter*>();
            if (cell(corner)->opacity() != presenter->opacity())
                return false;
        }
        return true;
    };

    state().setDialsOpen(true);
    ASSERT_TRUE(QTest::qWaitFor(atRest, 20000)) << "the list and the corners never came to rest";
    const QRectF open = sceneRect(list);
    ASSERT_FALSE(open.isEmpty());
    for (const FullScreenCorner corner : corners) {
        SCOPED_TRACE(cornerText(corner).toStdString());
        if (cell(corner)->opacity() == 0)
            continue;
        const QRectF drawn = drawnRect(findIn(cell(corner), QStringLiteral("placedWidget")));
        EXPECT_FALSE(drawn.intersects(open)) << describe(drawn) << " under the list " << describe(open);
    }
    EXPECT_EQ(cell(FullScreenCorner::BottomLeading)->opacity(), 0.0) << "the widget under the list hides";
    EXPECT_EQ(cell(FullScreenCorner::BottomTrailing)->opacity(), 1.0);

    state().setDialsOpen(false);
    ASSERT_TRUE(QTest::qWaitFor(atRest, 20000)) << "the list and the corners never came to rest";
    EXPECT_EQ(cell(FullScreenCorner::BottomLeading)->opacity(), 1.0) << "back once the list closed";
}

TEST_P(FullScreenLayoutTest, HalfwayThroughTheTitlesCrossFadeBothTextsAreCentred)
{
    ASSERT_NO_FATAL_FAILURE(showFullScreen());
    // A short name and a song line that fits: one line of text each, no scrolling.
    radio->lineup().setFocused(2);
    radio->dialMotion().setPos(2);
    render();
    time.advance(1);  // the preview settles on its song before its art stands in
    radio->stationArt().setPreviewArtwork(QImage(40, 40, QImage::Format_RGB32));
    render();
    QQuickItem* title = find(QStringLiteral("title"));
    ASSERT_NE(title, nullptr);
    const QString station = radio->lineup().focusedStation().name;
    ASSERT_EQ(title->property("text").toString(), station);

    fullScreenScene->song()->clickSmallCover();
    time.advance(FullScreenCoverSwap::clickSeconds / 2);
    render();
    ASSERT_NE(title->property("text").toString(), station) << "the song line replaces the station's name";
    const double centre = sceneRect(find(QStringLiteral("titleRow"))).center().x();
    EXPECT_NEAR(centre, screenCentre(), 1.0);
    QQuickItem* ghost = findIn(title, QStringLiteral("fadingTextGhost"));
    QQuickItem* current = findIn(title, QStringLiteral("fadingTextCurrent"));
    ASSERT_TRUE(ghost && current);
    EXPECT_EQ(ghost->property("text").toString(), station);
    EXPECT_GT(std::abs(sceneRect(ghost).width() - sceneRect(current).width()), 10) << "centring shows";
    for (QQuickItem* text : {ghost, current}) {
        const std::string name = text->objectName().toStdString();
        EXPECT_TRUE(text->isVisible()) << name;
        EXPECT_GT(text->opacity(), 0.0) << name;
        EXPECT_LT(text->opacity(), 1.0) << name;
        EXPECT_NEAR(sceneRect(text).center().x(), centre, 1.0) << name << " " << describe(sceneRect(text));
    }

    time.advance(FullScreenCoverSwap::clickSeconds);
    render();
    EXPECT_FALSE(ghost->isVisible()) << "the old text is gone once the fade ends";
    EXPECT_DOUBLE_EQ(current->opacity(), 1.0);
    EXPECT_NEAR(sceneRect(current).center().x(), centre, 1.0);
}

// How strongly an item is drawn: its opacity and its ancestors'.
double drawnOpacity(const QQuickItem* item)
{
    double opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// The shown items named `name` under `item`.
QList<QQuickItem*> shownNamed(QQuickItem* item, const QString& name)
{
    QList<QQuickItem*> found;
    if (!item || !item->isVisible())
        return found;
    if (item->objectName() == name)
        found << item;
    for (QQuickItem* child : item->childItems())
        found << shownNamed(child, name);
    return found;
}

// The covers swap every 3 s while the radio is live, between a short station name and
// a song line that fits: through each cross-fade every text drawn has its own on-air
// dot, 18k right of it, vertically centred and as strong as it, and its own shadow
// of what it draws.
TEST_P(FullScreenLayoutTest, EachTitleTextHasItsOnAirDotAndShadowThroughTheCrossFade)
{
    radio->lineup().setFocused(2);
    radio->dialMotion().setPos(2);
    radio->tuner().musicState().setLiveTitle(QStringLiteral("Copper Coast"));
    radio->tuner().musicState().setLiveArtist(QStringLiteral("Ada"));
    radio->tuner().setTunedID(playlistID(2));
    radio->tuner().setIsOn(true);
    radio->tuner().musicState().setMusicPlaying(true);
    radio->stationArt().setNowArtwork(QImage(40, 40, QImage::Format_RGB32));
    settings.setCoverSwapSeconds(3);
    ASSERT_NO_FATAL_FAILURE(showFullScreen());
    ASSERT_TRUE(fullScreenScene->song()->onAir());
    QQuickItem* title = find(QStringLiteral("title"));
    ASSERT_NE(title, nullptr);
    const QString station = radio->lineup().focusedStation().name;
    const QString songLine = QStringLiteral("Copper Coast \u2013 Ada");

    const double step = FullScreenCoverSwap::automaticSeconds / 4;
    time.advance(3);  // the first swap begins
    for (const QString& arriving : {songLine, station}) {
        SCOPED_TRACE(arriving.toStdString());
        ASSERT_EQ(title->property("text").toString(), arriving);
        for (const double share : {0.25, 0.5, 0.75}) {
            SCOPED_TRACE(std::to_string(share));
            time.advance(step);
            render();
            const QList<QQuickItem*> dots = shownNamed(find(QStringLiteral("titleRow")), QStringLiteral("fullScreenOnAirDot"));
            QList<QQuickItem*> texts;
            for (const char* name : {"fadingTextGhost", "fadingTextCurrent"}) {
                QQuickItem* text = findIn(title, QString::fromLatin1(name));
                if (text->isVisible() && drawnOpacity(text) > 0)
                    texts << text;
            }
            ASSERT_EQ(texts.size(), 2) << "both texts show halfway";
            EXPECT_EQ(dots.size(), texts.size()) << "one dot for each text drawn";
            for (QQuickItem* text : texts) {
                const QRectF drawn = sceneRect(text);
                const auto beside = std::find_if(dots.begin(), dots.end(), [&](QQuickItem* dot) {
                    const QRectF place = sceneRect(dot);
                    return std::abs(place.left() - (drawn.right() + 18 * k())) <= 1
                        && std::abs(place.center().y() - drawn.center().y()) <= 1;
                });
                ASSERT_NE(beside, dots.end()) << "no dot 18k right of " << text->property("text").toString().toStdString()
                                              << " " << describe(drawn);
                EXPECT_NEAR(drawnOpacity(*beside), drawnOpacity(text), 1e-9);
                QQuickItem* shadow = findIn(text, QStringLiteral("lineShadow"));
                ASSERT_TRUE(shadow && shadow->isVisible());
                EXPECT_EQ(shadow->property("text").toString(), text->property("text").toString());
            }
        }
        time.advance(3 - 3 * step);  // the next swap begins
    }
}

// A station name too long for the row is cut with "…"; its shadow is of the cut text,
// so nothing dark shows past the ellipsis.
TEST_P(FullScreenLayoutTest, ACutTitlesShadowIsOfTheCutText)
{
    longSongsUnderTheNeedle();
    ASSERT_NO_FATAL_FAILURE(showFullScreen());
    QQuickItem* title = find(QStringLiteral("title"));
    ASSERT_NE(title, nullptr);
    QQuickItem* drawn = findIn(title, QStringLiteral("fadingTextCurrent"));
    ASSERT_NE(drawn, nullptr);
    const QString cut = drawn->property("text").toString();
    ASSERT_TRUE(cut.endsWith(u'\u2026')) << cut.toStdString();
    EXPECT_TRUE(longText(QStringLiteral("Station")).startsWith(cut.chopped(1)));
    EXPECT_LE(drawn->implicitWidth(), title->property("maxWidth").toDouble() + 0.5) << "drawn whole, not cut again";
    const QRectF row = sceneRect(find(QStringLiteral("titleRow")));
    EXPECT_GE(sceneRect(drawn).left(), row.left() + 80 * k() - 1) << "within the row's margins";
    EXPECT_LE(sceneRect(drawn).right(), row.right() - 80 * k() + 1);
    QQuickItem* shadow = findIn(drawn, QStringLiteral("lineShadow"));
    ASSERT_TRUE(shadow && shadow->isVisible());
    EXPECT_EQ(shadow->property("text").toString(), cut);
}

TEST_P(FullScreenLayoutTest, TheEditorGrowsInAndOutWithTheDimmingAndOnlyFadesUnderReduceMotion)
{
    ASSERT_NO_FATAL_FAILURE(showFullScreen());
    EXPECT_EQ(find(QStringLiteral("widgetEditor")), nullptr) << "no editor before editing";
    const double half = FullScreenScene::editorSeconds / 2;
    for (const bool still : {false, true}) {
        SCOPED_TRACE(still ? "Reduce Motion" : "motion");
        environment.defaults().setValueIn(Defaults::globalDomain, ReduceMotion::key, still);
        for (const bool editing : {true, false}) {
            SCOPED_TRACE(editing ? "in" : "out");
            state().setEditing(editing);
            time.advance(half);
            render();
            QQuickItem* editor = find(QStringLiteral("widgetEditor"));
            ASSERT_NE(editor, nullptr) << "the editor shows while it comes and goes";
            EXPECT_GT(editor->opacity(), 0.0);
            EXPECT_LT(editor->opacity(), 1.0);
            if (still) {
                EXPECT_DOUBLE_EQ(editor->scale(), 1.0);
            } else {
                EXPECT_GT(editor->scale(), FullScreenScene::editorScaleFrom);
                EXPECT_LT(editor->scale(), 1.0);
            }
            EXPECT_DOUBLE_EQ(find(QStringLiteral("editDimming"))->opacity(), editor->opacity())
                << "the dimming comes and goes with it";
            EXPECT_EQ(editor->isEnabled(), editing) << "leaving, it takes no clicks";
            time.advance(FullScreenScene::editorSeconds);
            render();
            EXPECT_DOUBLE_EQ(editor->opacity(), editing ? 1.0 : 0.0);
            EXPECT_DOUBLE_EQ(editor->scale(), editing || still ? 1.0 : FullScreenScene::editorScaleFrom);
        }
        EXPECT_EQ(find(QStringLiteral("widgetEditor")), nullptr) << "gone once it has faded";
        EXPECT_EQ(find(QStringLiteral("editDimming")), nullptr) << "the dimming too";
    }
}

// The widget editor as the program opens it on a corner widget placed earlier: the
// view made in slices with the widget in it (what the widget makes later then comes
// a turn after its model asks for it), then edited; at a size and a corner of the
// parameter's, no timer running and the alarm off, so the sleep timer and the alarm
// draw their placeholders. Each kind of widget draws something there, inside the
// cell's margins and against the cell's corner.
class FullScreenEditedCornerTest : public FullScreenViewFixture,
                                   public ::testing::WithParamInterface<std::tuple<QSize, FullScreenCorner>> {};

TEST_P(FullScreenEditedCornerTest, EveryKindOfWidgetDrawsInsideItsCellAgainstTheCellsCorner)
{
    const auto [size, corner] = GetParam();
    const bool trailing = cornerIsTrailing(corner);
    const bool top = cornerIsTop(corner);
    for (const FullScreenWidget widget : allWidgets) {
        SCOPED_TRACE(widgetText(widget).toStdString());
        controller->state().setEditing(false);
        settings.setWidgets({{corner, widget}});
        ASSERT_NO_FATAL_FAILURE(loadIncubatedFullScreenView(size));
        controller->state().setEditing(true);
        ASSERT_NO_FATAL_FAILURE(settleIncubation());
        QQuickItem* cell = find(QStringLiteral("corner-") + cornerText(corner));
        QQuickItem* placed = findIn(findIn(cell, QStringLiteral("editedWidget")), QStringLiteral("placedWidget"));
        ASSERT_NE(placed, nullptr);
        const QRectF drawn = drawnRect(placed);
        // Within the cell's margins, 22 at the sides and 18 at the top and bottom.
        const QRectF box = sceneRect(cell).adjusted(22 * k(), 18 * k(), -22 * k(), -18 * k());
        ASSERT_FALSE(drawn.isEmpty()) << describe(drawn);
        EXPECT_TRUE(inside(drawn, box)) << describe(drawn) << " in " << describe(box);
        EXPECT_NEAR(trailing ? drawn.right() : drawn.left(), trailing ? box.right() : box.left(), 1.0)
            << describe(drawn) << " in " << describe(box);
        EXPECT_NEAR(top ? drawn.top() : drawn.bottom(), top ? box.top() : box.bottom(), 1.0)
            << describe(drawn) << " in " << describe(box);
        incubation.reset();
        closePlayer();
    }
}

INSTANTIATE_TEST_SUITE_P(SizesAndCorners, FullScreenEditedCornerTest,
                         ::testing::Combine(::testing::Values(QSize(1440, 900), QSize(1920, 1080), QSize(1024, 600)),
                                            ::testing::ValuesIn(allCorners)),
                         [](const auto& info) {
                             const QSize size = std::get<0>(info.param);
                             return std::to_string(size.width()) + "x" + std::to_string(size.height()) + "_"
                                    + cornerText(std::get<1>(info.param)).toStdString();
                         });

INSTANTIATE_TEST_SUITE_P(Sizes, FullScreenLayoutTest,
                         ::testing::Values(QSize(1440, 900), QSize(1920, 1080), QSize(1024, 600)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace full_screen_layout_test
