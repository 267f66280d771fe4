#include "music/MusicScripts.h"
#include "music/simulated/AwaitedMusicFolder.h"
#include "music/simulated/MusicFolder.h"
#include "music/simulated/SimulatedMusicApp.h"
#include "platform/time/VirtualTime.h"

#include "RecordingOutput.h"

#include "support/AudioFileMaker.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

namespace awaited_music_folder_test {

using AudioFileMaker::writeFile;

// Counts the files a walk would open: a look for a song opens none.
class CountingReader final : public TagReader {
public:
    std::optional<TrackTags> read(const QString& path) override
    {
        ++reads;
        return m_real.read(path);
    }
    QByteArray frontCover(const QString& path) override { return m_real.frontCover(path); }
    QStringList extensions() const override { return m_real.extensions(); }

    std::atomic<int> reads = 0;

private:
    TagLibReader m_real;
};

bool isDemo(const MusicLibrary& library)
{
    return library.playlists == demoMusicLibrary().playlists && !library.tracks.isEmpty();
}

// What is in the folder when it is looked at, and whether it is read or the demo stands in.
struct SongCase {
    const char* what;
    QStringList files;   // made below the folder; none: the folder is not there
    bool folderMade;
    bool read;
};

class UsersMusicFolderHoldsASong : public ::testing::TestWithParam<SongCase> {};

TEST_P(UsersMusicFolderHoldsASong, OrTheDemoStandsIn)
{
    const SongCase& c = GetParam();
    TestEnvironment environment;
    const QString music = environment.musicFolder();
    if (c.folderMade) {
        ASSERT_TRUE(QDir().mkpath(music));
    }
    for (const QString& file : c.files) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(music + u'/' + file).absolutePath()));
        ASSERT_TRUE(writeFile(music + u'/' + file,
                              file.endsWith(QLatin1String(".wav")) ? AudioFileMaker::wavBytes(1) : QByteArray("x")));
    }
    const bool loop = QFile::link(QStringLiteral(".."), music + QStringLiteral("/loop"));
    Q_UNUSED(loop);
    auto reader = std::make_shared<CountingReader>();
    QStringList lines;
    AwaitedMusicFolder awaited(QString(), AwaitedMusicFolder::Kind::Users,
                               environment.dataHome() + QStringLiteral("/tags.cache"), reader,
                               [&lines](const QString& line) { lines.append(line); });
    EXPECT_EQ(MusicFolder::holdsSong(music, *reader), c.read);
    EXPECT_EQ(reader->reads, 0) << "a look for a song opens nothing";

    const MusicLibrary library = awaited.read();
    EXPECT_EQ(awaited.isRead(), c.read);
    EXPECT_EQ(isDemo(library), !c.read);
    if (c.read) {
        EXPECT_EQ(library.tracks.size(), c.files.filter(QStringLiteral(".wav")).size());
    } else {
        EXPECT_TRUE(lines.isEmpty()) << "a user's folder missing or without songs is no fault: "
                                     << lines.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UsersMusicFolderHoldsASong,
    ::testing::Values(SongCase{"Missing", {}, false, false},
                      SongCase{"Empty", {}, true, false},
                      SongCase{"NoAudio", {QStringLiteral("notes.txt"), QStringLiteral("Artist/cover.jpg")}, true, false},
                      SongCase{"SongDeepInArtistAlbum",
                               {QStringLiteral("readme.txt"), QStringLiteral("Ann/Night/01 Blue.wav")}, true, true},
                      SongCase{"SongAtTheTop", {QStringLiteral("a.wav")}, true, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(UsersMusicFolder, IsTheDesktopsAndNeverTheHomeFolderItself)
{
    TestEnvironment environment;
    EXPECT_EQ(MusicLibrarySource::usersMusicFolder(), environment.musicFolder());
    // user-dirs.dirs naming the home folder is the desktop's way of naming none.
    ASSERT_TRUE(nameUsersMusicFolder(environment.configHome(), QDir::homePath() + u'/'));
    EXPECT_EQ(MusicLibrarySource::usersMusicFolder(), QString());
}

// The app on an awaited folder, as the program makes it: the first load and every
// rescan read through it, and the listener hears when the folder's library replaces
// the demo's.
class AwaitedFolderApp : public ::testing::Test {
protected:
    void SetUp() override { time.install(); }

    std::unique_ptr<SimulatedMusicApp> makeApp(AwaitedMusicFolder::Kind kind, const QString& folder)
    {
        awaited = std::make_shared<AwaitedMusicFolder>(folder, kind, environment.dataHome() + QStringLiteral("/tags.cache"),
                                                       std::make_shared<TagLibReader>(),
                                                       [this](const QString& line) { lines.append(line); });
        auto app = std::make_unique<SimulatedMusicApp>([a = awaited] { return a->read(); },
                                                       [a = awaited] { return a->read(); });
        app->setLibraryReplacedListener([this, a = awaited] {
            ++replaced;
            readWhenReplaced = a->isRead();
        });
        return app;
    }

    // The playlists' names as a script finds them (a script reading the library runs
    // first); lets a rescan it started finish.
    QStringList playlistNames(SimulatedMusicApp& app)
    {
        ++scripts;
        const std::optional<qint32> count = app.run(MusicScripts::trackCount).reply.int32Value();
        EXPECT_TRUE(count.has_value());
        QStringList names;
        for (const MusicPlaylist& playlist : app.library().playlists)
            names.append(playlist.name);
        time.advance(0);
        return names;
    }

    bool addSong(const QString& path)
    {
        return QDir().mkpath(QFileInfo(path).absolutePath()) && writeFile(path, AudioFileMaker::wavBytes(1));
    }

    VirtualTime time;
    TestEnvironment environment;
    RecordingOutput output;
    SharedInstance<TrackOutput>::Scope outputInstalled{output};
    std::shared_ptr<AwaitedMusicFolder> awaited;
    QStringList lines;
    int replaced = 0;
    bool readWhenReplaced = false;
    int scripts = 0;
};

// A drive mounted after the start: the folder named is read at the first rescan that
// finds it, and read from then on, gone or not.
TEST_F(AwaitedFolderApp, ANamedFolderThatAppearsIsReadAtTheNextRescanAndStaysTheLibrary)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("Drive"));
    std::unique_ptr<SimulatedMusicApp> app = makeApp(AwaitedMusicFolder::Kind::Named, folder);
    EXPECT_TRUE(playlistNames(*app).contains(QStringLiteral("Jazz FM"))) << "the demo stands in";
    EXPECT_FALSE(awaited->isRead());

    ASSERT_TRUE(addSong(folder + QStringLiteral("/Ann/Night/a.wav")));
    time.advance(30);
    EXPECT_TRUE(playlistNames(*app).contains(QStringLiteral("Jazz FM"))) << "no rescan before a minute";
    time.advance(30);
    EXPECT_TRUE(playlistNames(*app).contains(QStringLiteral("Jazz FM")))
        << "the script that starts the rescan answers from the library it has";
    EXPECT_EQ(replaced, 1) << "told as the rescan ends, not a refresh later at the next script";
    EXPECT_TRUE(readWhenReplaced);
    EXPECT_EQ(playlistNames(*app), QStringList{QStringLiteral("Ann")});
    EXPECT_EQ(replaced, 1);

    // The drive taken out again: an empty folder, not the demo.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    time.advance(60);
    playlistNames(*app);
    EXPECT_EQ(playlistNames(*app), QStringList());
    ASSERT_TRUE(addSong(folder + QStringLiteral("/Ann/Night/a.wav")));
    time.advance(60);
    playlistNames(*app);
    EXPECT_EQ(playlistNames(*app), QStringList{QStringLiteral("Ann")});
    EXPECT_TRUE(awaited->isRead());
}

// The user's own folder, empty at the start, gets its first song during the run.
TEST_F(AwaitedFolderApp, TheUsersEmptyFolderIsReadOnceItHoldsASong)
{
    ASSERT_TRUE(QDir().mkpath(environment.musicFolder()));
    std::unique_ptr<SimulatedMusicApp> app = makeApp(AwaitedMusicFolder::Kind::Users, QString());
    EXPECT_TRUE(playlistNames(*app).contains(QStringLiteral("Jazz FM")));
    ASSERT_TRUE(QDir().mkpath(environment.musicFolder() + QStringLiteral("/Ann")));
    time.advance(60);
    playlistNames(*app);
    EXPECT_TRUE(playlistNames(*app).contains(QStringLiteral("Jazz FM"))) << "a folder without a song is not read";
    EXPECT_EQ(replaced, 0);

    ASSERT_TRUE(addSong(environment.musicFolder() + QStringLiteral("/Ann/Night/a.wav")));
    time.advance(60);
    playlistNames(*app);
    EXPECT_EQ(playlistNames(*app), QStringList{QStringLiteral("Ann")});
    EXPECT_EQ(replaced, 1);
    EXPECT_TRUE(lines.isEmpty()) << lines.join(u'\n').toStdString();
}

} // namespace awaited_music_folder_test
