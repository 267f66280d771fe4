// A cover's picture comes as a card made off the main thread at the pixels it is drawn
// at; until it comes the station shows what it showed before (its previous card as it
// is, never scaled, or its initials), and another station never shows the last one's.

#include "presenters/player/ShownCover.h"

#include "presenters/player/CoverCards.h"
#include "platform/time/VirtualTime.h"

#include <QImage>

#include <gtest/gtest.h>

namespace shown_cover_test {

using Content = ShownCover::Content;

QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

StationCoverPresenter::Cover pictureCover(const QImage& picture, const QString& initials)
{
    return {Content::Picture, picture, initials};
}

// A whole cover laid out at 40 points and drawn at `drawn` pixels.
CoverCard look(int drawn, double ratio = 1, int step = CoverCard::saturationSteps)
{
    CoverCard card;
    card.layout = QSizeF(40, 40);
    card.drawn = QSize(drawn, drawn);
    card.ratio = ratio;
    card.step = step;
    card.cornerRadius = 4;
    return card;
}

QRgb middle(const QImage& card)
{
    return card.pixel(card.width() / 2, card.height() / 2);
}

class ShownCoverTest : public ::testing::Test {
protected:
    ShownCoverTest()
    {
        time.install();
        QObject::connect(&cards, &CoverCards::cardMade, &cards, [this] { ++made; });
    }

    VirtualTime time;
    CoverCards cards;
    int made = 0;
    const QImage green = filled(QSize(480, 480), 0xff20a040);
    const QImage red = filled(QSize(480, 480), 0xffc02020);
};

TEST_F(ShownCoverTest, APictureShowsOnceItsCardIsMadeAtTheDrawnPixels)
{
    ShownCover cover;
    ASSERT_TRUE(cover.want(QStringLiteral("a"), pictureCover(green, QStringLiteral("GR"))));
    EXPECT_FALSE(cover.want(QStringLiteral("a"), pictureCover(green, QStringLiteral("GR")))) << "the same again";

    // Not made yet: the station's placeholder, its initials, and the card asked for once.
    ShownCover::Shown shown = cover.shown(cards, look(40));
    EXPECT_EQ(shown.content, Content::Initials);
    EXPECT_EQ(shown.initials, QStringLiteral("GR"));
    EXPECT_TRUE(cover.waiting());
    cover.shown(cards, look(40));
    time.advance(0);
    EXPECT_EQ(made, 1) << "asked twice while it was made, made once";

    shown = cover.shown(cards, look(40));
    ASSERT_EQ(shown.content, Content::Picture);
    EXPECT_FALSE(cover.waiting());
    EXPECT_EQ(shown.card.size(), QSize(40, 40));
    EXPECT_EQ(middle(shown.card), 0xff20a040u);

    // At twice the pixels per point: a card of twice the pixels, copied one to one at
    // the item's points.
    cover.shown(cards, look(80, 2));
    time.advance(0);
    shown = cover.shown(cards, look(80, 2));
    EXPECT_EQ(shown.card.size(), QSize(80, 80));
    EXPECT_EQ(shown.card.devicePixelRatio(), 2);
}

// The strip's side covers change size and saturation on every frame of a turn: the
// card of the new size or step is asked for, and the one drawn last shows meanwhile as
// it is, at its own pixels, rather than scaled as the cover paints.
TEST_F(ShownCoverTest, AnotherSizeOrStepIsAskedForAndTheLastCardShowsUnscaled)
{
    ShownCover cover;
    cover.want(QStringLiteral("a"), pictureCover(green, QStringLiteral("GR")));
    cover.shown(cards, look(40));
    time.advance(0);
    const QImage at40 = cover.shown(cards, look(40)).card;
    ASSERT_EQ(at40.size(), QSize(40, 40));

    struct Case {
        const char* what;
        CoverCard look;
        QRgb middle;
    };
    for (const Case& c : {Case{"smaller", look(20), 0xff20a040}, Case{"grey", look(20, 1, 0), 0}}) {
        const int madeBefore = made;
        const ShownCover::Shown before = cover.shown(cards, c.look);
        EXPECT_EQ(before.card.cacheKey(), cover.shown(cards, c.look).card.cacheKey()) << c.what;
        EXPECT_NE(before.card.size(), QSize()) << c.what;
        EXPECT_TRUE(cover.waiting()) << c.what;
        time.advance(0);
        EXPECT_EQ(made, madeBefore + 1) << c.what;
        const ShownCover::Shown after = cover.shown(cards, c.look);
        EXPECT_EQ(after.card.size(), QSize(20, 20)) << c.what;
        EXPECT_FALSE(cover.waiting()) << c.what;
        if (c.middle != 0)
            EXPECT_EQ(middle(after.card), c.middle) << c.what;
        else
            EXPECT_EQ(qRed(middle(after.card)), qGreen(middle(after.card))) << c.what << ": grey";
    }
    // The first card came first: nothing scaled it meanwhile.
    EXPECT_EQ(cover.shown(cards, look(40)).card.cacheKey(), at40.cacheKey());
}

TEST_F(ShownCoverTest, ANewPictureShowsThePreviousOneUntilItsCardIsMade)
{
    ShownCover cover;
    cover.want(QStringLiteral("a"), pictureCover(green, QStringLiteral("GR")));
    cover.shown(cards, look(40));
    time.advance(0);
    const QImage greenCard = cover.shown(cards, look(40)).card;

    EXPECT_TRUE(cover.want(QStringLiteral("a"), pictureCover(red, QStringLiteral("GR"))));
    EXPECT_EQ(cover.shown(cards, look(40)).card.cacheKey(), greenCard.cacheKey());
    time.advance(0);
    EXPECT_EQ(middle(cover.shown(cards, look(40)).card), 0xffc02020u);
}

TEST_F(ShownCoverTest, AnotherStationShowsItsOwnInitialsNotTheLastOnesFace)
{
    ShownCover cover;
    cover.want(QStringLiteral("a"), pictureCover(green, QStringLiteral("GR")));
    cover.shown(cards, look(40));
    time.advance(0);
    ASSERT_EQ(cover.shown(cards, look(40)).content, Content::Picture);

    cover.want(QStringLiteral("b"), pictureCover(red, QStringLiteral("RD")));
    const ShownCover::Shown waiting = cover.shown(cards, look(40));
    EXPECT_EQ(waiting.content, Content::Initials);
    EXPECT_EQ(waiting.initials, QStringLiteral("RD"));
    time.advance(0);
    EXPECT_EQ(middle(cover.shown(cards, look(40)).card), 0xffc02020u);
}

TEST_F(ShownCoverTest, ThePowerCoverAndTheInitialsShowAtOnce)
{
    ShownCover cover;
    cover.want(QStringLiteral("a"), pictureCover(green, QStringLiteral("GR")));
    cover.shown(cards, look(40));
    time.advance(0);
    ASSERT_EQ(cover.shown(cards, look(40)).content, Content::Picture);

    cover.want(QStringLiteral("a"), {Content::Initials, QImage(), QStringLiteral("GR")});
    EXPECT_EQ(cover.shown(cards, look(40)).content, Content::Initials);
    EXPECT_FALSE(cover.waiting());
    cover.want(QString(), {});
    EXPECT_EQ(cover.shown(cards, look(40)).content, Content::Power);
    EXPECT_FALSE(cover.waiting());
    EXPECT_FALSE(cards.making());
}

// A cover keeps the card it draws: the shared cards may drop it (a screen of full
// screen's tiles holds more than they keep), and a repaint then copies the cover's own
// rather than asking for it again, in a loop of tiles pushing each other out.
TEST_F(ShownCoverTest, ACoverKeepsItsCardWhateverTheSharedCardsDrop)
{
    ShownCover cover;
    cover.want(QStringLiteral("a"), pictureCover(green, QStringLiteral("GR")));
    cover.shown(cards, look(40));
    time.advance(0);
    const QImage card = cover.shown(cards, look(40)).card;
    // More than the cards keep, of other pictures.
    const int side = 512;
    for (int n = 0; n * side * side * 4 / 1024 <= CoverCards::keptKilobytes; ++n) {
        CoverCard big = look(side);
        cards.card(filled(QSize(8, 8), qRgb(n, 0, 0)), big);
    }
    time.advance(0);
    const int madeBefore = made;
    EXPECT_EQ(cover.shown(cards, look(40)).card.cacheKey(), card.cacheKey());
    EXPECT_FALSE(cards.making());
    time.advance(0);
    EXPECT_EQ(made, madeBefore);
}

// Nothing is made of nothing: a null picture or a cover of no size.
TEST_F(ShownCoverTest, NoCardOfANullPictureOrOfNoSize)
{
    EXPECT_TRUE(cards.card(QImage(), look(40)).isNull());
    EXPECT_TRUE(cards.card(green, look(0)).isNull());
    CoverCard allShadow = look(40);
    allShadow.shadowOffset = 40;
    EXPECT_TRUE(cards.card(green, allShadow).isNull());
    EXPECT_FALSE(cards.making());
    time.advance(0);
    EXPECT_EQ(made, 0);
}

// A picture of another shape fills the square: cut evenly, not squeezed.
TEST(CoverCard, APictureOfAnotherShapeFillsTheSquare)
{
    QImage wide(300, 100, QImage::Format_ARGB32_Premultiplied);
    wide.fill(0xff0000ff);
    // A red middle third: filling the square keeps it alone, its blue sides cut off.
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            wide.setPixel(x, y, 0xffff0000);
    CoverCard card = look(40);
    card.cornerRadius = 0;
    const QImage made = card.make(wide);
    ASSERT_EQ(made.size(), QSize(40, 40));
    for (const QPoint at : {QPoint(1, 20), QPoint(20, 20), QPoint(38, 20), QPoint(20, 1), QPoint(20, 38)})
        EXPECT_EQ(made.pixel(at), 0xffff0000u) << at.x() << "," << at.y();
}

} // namespace shown_cover_test
