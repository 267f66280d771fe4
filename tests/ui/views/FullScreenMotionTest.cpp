// Full screen's transitions stepped 30 ms at a time on the virtual clock, Qt Quick's
// animations with it, the item tree read at each step: under Reduce Motion nothing
// moves, grows or turns, only fades, and the tuning needle stands at the middle;
// with motion, the same steps see the transitions that move, so the probe is live.
// Any QML warning fails (the fixture's).

#include "FullScreenViewFixture.h"
#include "VirtualAnimationDriver.h"

#include "platform/screen/ReduceMotion.h"
#include "presenters/player/TuningScalePresenter.h"
#include "radio/DialMotion.h"
#include "radio/Radio.h"
#include "radio/StationArt.h"
#include "radio/StationList.h"
#include "ui/views/TuningScaleItem.h"

#include <QHash>

#include <functional>

namespace full_screen_motion_test {

// Where each shown item is drawn: its rectangle in the scene, moved, scaled and
// turned as its ancestors and itself are.
using Places = QHash<const QQuickItem*, QRectF>;

void collectPlaces(const QQuickItem* item, Places& places)
{
    if (!item->isVisible())
        return;
    places.insert(item, item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
    for (const QQuickItem* child : item->childItems())
        collectPlaces(child, places);
}

// The items shown at both moments that stand elsewhere at the second.
QStringList moved(const Places& before, const Places& after)
{
    QStringList found;
    for (auto it = after.begin(); it != after.end(); ++it) {
        const auto was = before.constFind(it.key());
        if (was == before.end())
            continue;
        const QRectF a = *was;
        const QRectF b = it.value();
        if (std::abs(a.x() - b.x()) > 0.01 || std::abs(a.y() - b.y()) > 0.01 || std::abs(a.width() - b.width()) > 0.01
            || std::abs(a.height() - b.height()) > 0.01) {
            const QString name = it.key()->objectName().isEmpty()
                ? QString::fromLatin1(it.key()->metaObject()->className())
                : it.key()->objectName();
            found << QStringLiteral("%1 (%2, %3 %4×%5 → %6, %7 %8×%9)")
                         .arg(name)
                         .arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
                         .arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
        }
    }
    return found;
}

struct Change {
    const char* name;
    std::function<void()> make;
    bool movesWithMotion;  // moves something when motion is not reduced
};

class FullScreenMotionTest : public FullScreenViewFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool still() const { return GetParam(); }
    FullScreenState& state() { return controller->state(); }

    // After `change`, the clock stepped 30 ms at a time for a second: what moved
    // between two steps, and where the tuning needle stood at each.
    QStringList stepThrough(const std::function<void()>& change, QList<double>& needle)
    {
        change();
        animations.step(0);
        render();
        Places last;
        collectPlaces(view->rootObject(), last);
        QStringList moves;
        for (int i = 0; i < 34; ++i) {
            animations.step(0.03);
            render();
            Places now;
            collectPlaces(view->rootObject(), now);
            moves << moved(last, now);
            last = now;
            if (auto* scale = qobject_cast<TuningScaleItem*>(find(QStringLiteral("fullScreenTuningScale")))) {
                // What the scale's frame timer does at each frame.
                scale->presenter()->frame();
                needle << scale->presenter()->needlePosition();
            }
        }
        return moves;
    }

    VirtualAnimationDriver animations{time};
};

TEST_P(FullScreenMotionTest, UnderReduceMotionTransitionsOnlyFadeAndTheNeedleStandsStill)
{
    environment.defaults().setValueIn(Defaults::globalDomain, ReduceMotion::key, still());
    radio->stationList().setDials({{QStringLiteral("a"), QStringLiteral("Morning"), {}, std::nullopt},
                                   {QStringLiteral("b"), QStringLiteral("Evening"), {}, std::nullopt}});
    radio->stationList().setDialID(QStringLiteral("a"));
    radio->lineup().setFocused(2);
    radio->dialMotion().setPos(2);
    time.advance(1);  // the preview settles on its song before its art stands in
    radio->stationArt().setPreviewArtwork(QImage(40, 40, QImage::Format_RGB32));
    state().showControls();
    ASSERT_NO_FATAL_FAILURE(loadFullScreenView(QSize(1440, 900)));

    // In order, each from where the one before left full screen.
    const std::vector<Change> changes = {
        {"a widget comes to the lower left: the covers rise",
         [&] { settings.setWidgets({{FullScreenCorner::BottomLeading, FullScreenWidget::Stats}}); }, true},
        {"the dial list opens", [&] { state().setDialsOpen(true); }, true},
        {"the dial list closes", [&] { state().setDialsOpen(false); }, true},
        {"the editor opens", [&] { state().setEditing(true); }, true},
        {"the editor closes", [&] { state().setEditing(false); }, true},
        {"the controls hide: the lifted widget settles",
         [&] {
             state().showControls();
             time.advance(FullScreenState::hideAfter);
         },
         true},
        {"the controls show: the widget lifts", [&] { state().showControls(); }, true},
        {"the covers swap", [&] { fullScreenScene->song()->clickSmallCover(); }, false},
        {"the widget goes: the covers settle", [&] { settings.setWidgets({}); }, true},
        {"a station tunes",
         [&] {
             radio->tuner().setTunedID(radio->lineup().focusedStation().id);
             radio->tuner().setIsOn(true);
             radio->tuner().setStatus(QStringLiteral("Tuning…"));
         },
         false},
    };
    QList<double> needle;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const QStringList moves = stepThrough(change.make, needle);
        if (still())
            EXPECT_TRUE(moves.isEmpty()) << moves.join(QStringLiteral("\n")).toStdString();
        else
            EXPECT_EQ(!moves.isEmpty(), change.movesWithMotion) << moves.join(QStringLiteral("\n")).toStdString();
    }
    ASSERT_TRUE(radio->tuner().isTuning());
    ASSERT_FALSE(needle.isEmpty()) << "the tuning scale shows";
    if (still())
        EXPECT_EQ(needle, QList<double>(needle.size(), 0.5)) << "the needle stands in the middle";
    else
        EXPECT_NE(needle.first(), needle.last()) << "the needle wanders";
}

INSTANTIATE_TEST_SUITE_P(Motion, FullScreenMotionTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ReduceMotion" : "Motion"; });

} // namespace full_screen_motion_test
