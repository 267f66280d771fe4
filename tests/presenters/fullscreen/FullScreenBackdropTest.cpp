// Full screen's backdrop as a state machine on virtual time: what shows, when, and
// whether it fades in, as songs, "off" and "hold" come one after another.

#include "presenters/fullscreen/FullScreenBackdrop.h"

#include "platform/time/VirtualTime.h"

#include <QColor>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

namespace full_screen_backdrop_test {

using Want = FullScreenBackdrop::Want;

// A tiny picture of one colour; different colours give unequal images, which is all the tests
// compare.
QImage picture(QRgb colour)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class BackdropSequence : public testing::Test {
protected:
    BackdropSequence()
    {
        // Every shown event is logged by key, with " (fades in)" added when it fades, so tests
        // compare whole sequences.
        time.install();
        QObject::connect(&backdrop, &FullScreenBackdrop::shown, &backdrop, [this](const QString& key, bool fades) {
            shown.append(key + (fades ? QStringLiteral(" (fades in)") : QString()));
        });
    }

    // A Want is the song key, its art and a fallback picture, in that order.
    static Want song(const QString& key, const QImage& art = {}, const QImage& fallback = {})
    {
        return {key, art, fallback};
    }

    // A song with art on screen, the first picture: no fade.
    void startWith(const QImage& art)
    {
        // The first picture always cuts in; clearing the log leaves only what happens after it.
        backdrop.setWant(song(QStringLiteral("A|One"), art));
        time.advance(0);
        shown.clear();
    }

    VirtualTime time;
    FullScreenBackdrop backdrop;
    QStringList shown;
    const QImage artA = picture(qRgb(200, 0, 0));
    const QImage artB = picture(qRgb(0, 200, 0));
    const QImage cover = picture(qRgb(0, 0, 200));
};

TEST_F(BackdropSequence, FirstPictureShowsAtOnceWithoutFading)
{
    // after −1 means the picture shows during setWant itself; otherwise the key stays empty until
    // that much time passes. A key ending in "~" is what the machine shows when the song's own art
    // is not on screen.
    const struct {
        const char* name;
        Want want;
        double after;  // seconds until it shows
        const char* key;
        QImage over;
    } cases[] = {
        {"art", song(QStringLiteral("A|One"), picture(1)), -1, "A|One", picture(1)},
        {"off", song(QStringLiteral("off")), 0, "off", QImage()},
        {"a song without art", song(QStringLiteral("A|One"), {}, picture(2)), 0, "A|One~", picture(2)},
        {"hold with a fallback", song(QStringLiteral("hold"), {}, picture(3)), -1, "start~", picture(3)},
        {"hold without one", song(QStringLiteral("hold")), -1, "start~", QImage()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh backdrop per case, so there is no earlier picture to fade from and exactly one
        // cut is expected.
        FullScreenBackdrop fresh;
        QStringList fades;
        QObject::connect(&fresh, &FullScreenBackdrop::shown, &fresh,
                         [&](const QString&, bool fade) { fades.append(fade ? "fade" : "cut"); });
        fresh.setWant(c.want);
        if (c.after >= 0) {
            EXPECT_EQ(fresh.overKey(), QString()) << "shows on the next turn";
            time.advance(c.after);
        }
        EXPECT_EQ(fresh.overKey(), QString::fromUtf8(c.key));
        EXPECT_EQ(fresh.over(), c.over);
        EXPECT_EQ(fresh.overOpacity(), 1.0);
        EXPECT_EQ(fresh.overOpacitySeconds(), 0.0);
        EXPECT_FALSE(fresh.fading());
        EXPECT_EQ(fades, QStringList{"cut"});
        EXPECT_FALSE(fresh.waiting());
    }
}

TEST_F(BackdropSequence, NewArtCrossFadesOverTheNextTurnAndEndsAfterTheFade)
{
    startWith(artA);
    // New art over shown art starts the fade inside setWant: old picture under, new over at
    // opacity 0, generation 1.
    backdrop.setWant(song(QStringLiteral("B|Two"), artB));
    EXPECT_EQ(shown, QStringList{"B|Two (fades in)"});
    EXPECT_EQ(backdrop.under(), artA);
    EXPECT_EQ(backdrop.over(), artB);
    EXPECT_TRUE(backdrop.fading());
    EXPECT_EQ(backdrop.overOpacity(), 0.0);
    EXPECT_EQ(backdrop.overOpacitySeconds(), 0.0) << "the new picture starts hidden, not fading out";
    EXPECT_EQ(backdrop.generation(), 1u);

    // On the next turn the target opacity becomes 1, with fadeSeconds as its animation time. The
    // fade still runs at 1.19 s and is over at 1.21 s, with the under picture dropped.
    time.advance(0);
    EXPECT_EQ(backdrop.overOpacity(), 1.0);
    EXPECT_EQ(backdrop.overOpacitySeconds(), FullScreenBackdrop::fadeSeconds);
    time.advance(1.19);
    EXPECT_TRUE(backdrop.fading());
    time.advance(0.02);
    EXPECT_FALSE(backdrop.fading());
    EXPECT_TRUE(backdrop.under().isNull());
    EXPECT_EQ(backdrop.over(), artB);
}

TEST_F(BackdropSequence, SongWithoutArtKeepsTheOldPictureThenFadesToItsFallback)
{
    startWith(artA);
    // A song without art waits first. At 1.19 s the old art is still over and nothing was shown;
    // at 1.21 s the fallback fades in under the "~" key.
    backdrop.setWant(song(QStringLiteral("B|Two"), {}, cover));
    time.advance(1.19);
    EXPECT_EQ(backdrop.over(), artA);
    EXPECT_TRUE(shown.isEmpty());
    time.advance(0.02);
    EXPECT_EQ(shown, QStringList{"B|Two~ (fades in)"});
    EXPECT_EQ(backdrop.over(), cover);

    // Asked again, with still no art: nothing, whether or not the change key changed.
    backdrop.setWant(song(QStringLiteral("B|Two"), {}, picture(9)));
    // Neither a repeated setWant nor a direct apply with the same key and still no art shows
    // anything new or replaces the shown fallback.
    backdrop.apply(song(QStringLiteral("B|Two"), {}, picture(9)), false);
    time.advance(3);
    EXPECT_EQ(shown, QStringList{"B|Two~ (fades in)"});
    EXPECT_EQ(backdrop.over(), cover);

    // The art arriving later fades in over the fallback.
    backdrop.setWant(song(QStringLiteral("B|Two"), artB, cover));
    EXPECT_EQ(shown, (QStringList{"B|Two~ (fades in)", "B|Two (fades in)"}));
    EXPECT_EQ(backdrop.over(), artB);
}

TEST_F(BackdropSequence, ArtArrivingWithinTheWaitNeverShowsTheFallback)
{
    startWith(artA);
    backdrop.setWant(song(QStringLiteral("B|Two"), {}, cover));
    // Art arriving 1 s into the wait, before the fallback's turn, fades in directly, and the
    // fallback is never shown.
    time.advance(1);
    backdrop.setWant(song(QStringLiteral("B|Two"), artB, cover));
    time.advance(5);
    EXPECT_EQ(shown, QStringList{"B|Two (fades in)"});
    EXPECT_EQ(backdrop.over(), artB);
}

TEST_F(BackdropSequence, SameKeyWithAnotherArtObjectKeepsThePicture)
{
    startWith(artA);
    // A copy has the same pixels but a new cache key, so the change keys differ. The backdrop
    // still keeps the shown picture because the song key is the same.
    const QImage samePixels = artA.copy();
    ASSERT_NE(FullScreenBackdrop::changeKey(song(QStringLiteral("A|One"), samePixels)),
              FullScreenBackdrop::changeKey(song(QStringLiteral("A|One"), artA)));
    backdrop.setWant(song(QStringLiteral("A|One"), samePixels));
    time.advance(3);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(backdrop.over().cacheKey(), artA.cacheKey());
}

TEST_F(BackdropSequence, OffWaitsHalfASecondAndOnlyANewRequestThatIsNoHoldCancelsIt)
{
    // "off" waits half a second before showing. The next request comes 0.3 s in, and the check
    // runs at 0.3 + 0.19 + 0.02 = 0.51 s. Only a song cancels "off"; a hold or another "off" lets
    // it show.
    const struct {
        const char* name;
        Want next;  // 0.3 s after "off"
        QStringList shown;
    } cases[] = {
        {"a song with art", song(QStringLiteral("B|Two"), picture(5)), {"B|Two (fades in)"}},
        {"hold", song(QStringLiteral("hold"), {}, picture(6)), {"off (fades in)"}},
        {"nothing", song(QStringLiteral("off")), {"off (fades in)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FullScreenBackdrop fresh;
        QStringList seen;
        QObject::connect(&fresh, &FullScreenBackdrop::shown, &fresh, [&](const QString& key, bool fades) {
            seen.append(key + (fades ? QStringLiteral(" (fades in)") : QString()));
        });
        fresh.setWant(song(QStringLiteral("A|One"), artA));
        seen.clear();
        fresh.setWant(song(QStringLiteral("off")));
        time.advance(0.3);
        fresh.setWant(c.next);
        time.advance(0.19);
        time.advance(0.02);
        EXPECT_EQ(seen, c.shown);
        // "off" shows no image, so over is null.
        if (c.shown.first().startsWith(u"off")) {
            EXPECT_TRUE(fresh.over().isNull()) << "the paper gradient";
        }
    }
}

TEST_F(BackdropSequence, HoldLeavesAPendingFallbackToShow)
{
    startWith(artA);
    // The hold arrives 0.5 s into the fallback's wait and leaves it pending. At 0.5 + 0.71 = 1.21
    // s the fallback shows as it would have anyway.
    backdrop.setWant(song(QStringLiteral("B|Two"), {}, cover));
    time.advance(0.5);
    backdrop.setWant(song(QStringLiteral("hold"), {}, picture(7)));
    EXPECT_TRUE(backdrop.waiting());
    time.advance(0.71);
    EXPECT_EQ(shown, QStringList{"B|Two~ (fades in)"});
    EXPECT_EQ(backdrop.over(), cover);
    // A hold once something shows changes nothing.
    backdrop.setWant(song(QStringLiteral("hold"), {}, picture(8)));
    time.advance(5);
    EXPECT_EQ(backdrop.over(), cover);
}

TEST_F(BackdropSequence, NewerFadeOvertakesTheOlderOne)
{
    // C arrives 0.3 s into B's fade. B moves under, A is dropped, and C starts at opacity 0 as
    // generation 2.
    startWith(artA);
    backdrop.setWant(song(QStringLiteral("B|Two"), artB));
    time.advance(0.3);
    const QImage artC = picture(qRgb(9, 9, 9));
    backdrop.setWant(song(QStringLiteral("C|Three"), artC));
    // The half-faded picture goes under; the older under is dropped.
    EXPECT_EQ(backdrop.under(), artB);
    EXPECT_EQ(backdrop.over(), artC);
    EXPECT_EQ(backdrop.overOpacity(), 0.0);
    EXPECT_EQ(backdrop.generation(), 2u);
    // The first fade's end (1.2 s after its start) leaves the second running.
    time.advance(0.95);
    EXPECT_TRUE(backdrop.fading());
    EXPECT_EQ(backdrop.under(), artB);
    EXPECT_EQ(backdrop.overOpacity(), 1.0);
    time.advance(0.3);
    EXPECT_FALSE(backdrop.fading());
    EXPECT_TRUE(backdrop.under().isNull());
}

TEST_F(BackdropSequence, SongWithNeitherArtNorFallbackFadesToThePaper)
{
    startWith(artA);
    // No art and no fallback: after the wait the "~" key fades in with a null picture over the old
    // art, which stays under while fading.
    backdrop.setWant(song(QStringLiteral("B|Two")));
    time.advance(1.21);
    EXPECT_EQ(shown, QStringList{"B|Two~ (fades in)"});
    EXPECT_TRUE(backdrop.over().isNull());
    EXPECT_EQ(backdrop.under(), artA);
}

TEST(BackdropChangeKey, NamesTheKeyAndTheArtsIdentity)
{
    // The change key is the song key, "#", and then the art's cache key, or "-" when there is no
    // art; the fallback never enters it.
    const QImage art = picture(1);
    EXPECT_EQ(FullScreenBackdrop::changeKey({QStringLiteral("A|One"), {}, picture(2)}), QStringLiteral("A|One#-"));
    EXPECT_EQ(FullScreenBackdrop::changeKey({QStringLiteral("A|One"), art, {}}),
              QStringLiteral("A|One#") + QString::number(art.cacheKey()));
    // The fallback plays no part.
    EXPECT_EQ(FullScreenBackdrop::changeKey({QStringLiteral("off"), {}, picture(3)}),
              FullScreenBackdrop::changeKey({QStringLiteral("off"), {}, {}}));
}

} // namespace full_screen_backdrop_test
