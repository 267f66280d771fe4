/*
 * Tests how StationCoverPresenter picks a station's cover from the lineup and the appearance:
 * power for the placeholder or an unknown id, the auto picture when there is one, and initials
 * otherwise, with the initials carried next to a picture too. It also checks that the changed
 * signal fires for new stations, for a new cover style and when a picture decoded off the main
 * thread arrives.
 */
#include "presenters/player/StationCoverPresenter.h"

#include "radio/Lineup.h"
#include "radio/Radio.h"
#include "radio/Station.h"
#include "support/PictureBytes.h"
#include "support/RadioFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace station_cover_presenter_test {

class StationCoverPresenterTest : public RadioFixture {
protected:
    // Gives a station only an id, a name and an optional auto cover, so all its other covers stay
    // empty.
    static Station station(int n, const QString& name, const QImage& autoCover = {})
    {
        Station s;
        s.id = playlistID(n);
        s.name = name;
        s.autoCover = autoCover;
        return s;
    }
};

TEST_F(StationCoverPresenterTest, PowerPictureOrInitialsByStation)
{
    Radio& r = makeRadio();
    QImage mosaic(4, 4, QImage::Format_RGB32);
    mosaic.fill(Qt::red);
    // The placeholder comes first; station 1 has no picture and station 2 has the red mosaic.
    r.lineup().setStations({Station::placeholder(), station(1, QStringLiteral("Jazz FM")),
                            station(2, QStringLiteral("Late Night"), mosaic)});
    StationCoverPresenter covers(r.lineup(), environment.appearance());
    using Content = StationCoverPresenter::Content;

    EXPECT_EQ(covers.cover(Station::placeholder().id).content, Content::Power);
    // An id that no station has falls back to power.
    EXPECT_EQ(covers.cover(QStringLiteral("not on the dial")).content, Content::Power);
    const StationCoverPresenter::Cover initials = covers.cover(playlistID(1));
    EXPECT_EQ(initials.content, Content::Initials);
    // The initials take the first letters of Jazz and FM.
    EXPECT_EQ(initials.initials, QStringLiteral("JF"));
    EXPECT_TRUE(initials.picture.isNull());
    const StationCoverPresenter::Cover picture = covers.cover(playlistID(2));
    EXPECT_EQ(picture.content, Content::Picture);
    EXPECT_EQ(picture.picture, mosaic);
    EXPECT_EQ(picture.initials, QStringLiteral("LN")) << "what shows until its card is made";

    EXPECT_EQ(StationCoverPresenter::contentName(Content::Power), QStringLiteral("power"));
    EXPECT_EQ(StationCoverPresenter::contentName(Content::Picture), QStringLiteral("picture"));
    EXPECT_EQ(StationCoverPresenter::contentName(Content::Initials), QStringLiteral("initials"));
}

TEST_F(StationCoverPresenterTest, ChangesWithTheStationsAndTheCoverStyle)
{
    Radio& r = makeRadio();
    Appearance& look = environment.appearance();
    StationCoverPresenter covers(r.lineup(), look);
    QSignalSpy changed(&covers, &StationCoverPresenter::changed);
    r.lineup().setStations({Station::placeholder(), station(1, QStringLiteral("Jazz FM"))});
    // Setting the stations is reported once.
    EXPECT_EQ(changed.count(), 1);
    // Switches to whichever style is not current, so the style really changes and must be
    // reported.
    look.player().setCoverStyle(look.player().coverStyle() == CoverStyle::Mosaic ? CoverStyle::Custom : CoverStyle::Mosaic);
    EXPECT_EQ(changed.count(), 2);
}

// A picture is decoded off the main thread: meanwhile the cover is a picture still, with
// none yet, so that whoever draws it goes on showing what it showed (`ShownCover`),
// not the initials for a moment.
TEST_F(StationCoverPresenterTest, APictureBeingDecodedComesNullUntilItArrives)
{
    Radio& r = makeRadio();
    QList<QByteArray> artworks;
    for (const QColor colour : {Qt::red, Qt::green, Qt::blue, Qt::yellow}) {
        QImage artwork(300, 300, QImage::Format_RGB32);
        artwork.fill(colour);
        artworks.append(pngBytes(artwork));
    }
    Station late = station(2, QStringLiteral("Late Night"));
    // Four PNG artworks make a mosaic whose image is decoded off the main thread.
    late.autoCover = StationMosaic::fromArtworkBytes(artworks);
    r.lineup().setStations({Station::placeholder(), late});
    StationCoverPresenter covers(r.lineup(), environment.appearance());
    QSignalSpy changed(&covers, &StationCoverPresenter::changed);
    using Content = StationCoverPresenter::Content;

    const StationCoverPresenter::Cover before = covers.cover(playlistID(2));
    EXPECT_EQ(before.content, Content::Picture);
    EXPECT_TRUE(before.picture.isNull()) << "decoded off the main thread";
    EXPECT_EQ(before.initials, QStringLiteral("LN")) << "for a cover that showed no other station";
    // settle runs the pending work, so the decoded picture arrives and the presenter reports it.
    settle();
    EXPECT_GE(changed.count(), 1) << "told when the picture arrives";
    const StationCoverPresenter::Cover after = covers.cover(playlistID(2));
    EXPECT_EQ(after.content, Content::Picture);
    EXPECT_EQ(after.picture, late.autoCover.decodedImage());
}

} // namespace station_cover_presenter_test
