#include "music/MusicScripts.h"
#include "music/simulated/MusicFolder.h"
#include "music/simulated/SimulatedMusicApp.h"
#include "platform/time/VirtualTime.h"

#include "RecordingOutput.h"

#include "support/AudioFileMaker.h"
#include "support/HostileFile.h"
#include "support/TestEnvironment.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>

#include <cstdio>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace music_folder_test {

using AudioFileMaker::writeFile;

// Counts the files the scan asks TagLib to open.
class CountingReader final : public TagReader {
public:
    std::optional<TrackTags> read(const QString& path) override
    {
        ++reads;
        return real.read(path);
    }
    QByteArray frontCover(const QString& path) override { return real.frontCover(path); }
    QStringList extensions() const override
    {
        ++extensionsAsked;
        return real.extensions();
    }

    std::atomic<int> reads = 0;
    mutable std::atomic<int> extensionsAsked = 0;
    TagLibReader real;
};

// Takes the folder away while the scan reads its first file.
class VanishingReader final : public TagReader {
public:
    explicit VanishingReader(QString folder) : m_folder(std::move(folder)) {}
    std::optional<TrackTags> read(const QString& path) override
    {
        if (!m_gone)
            m_gone = QDir(m_folder).removeRecursively();
        return m_real.read(path);
    }
    QByteArray frontCover(const QString& path) override { return m_real.frontCover(path); }
    QStringList extensions() const override { return m_real.extensions(); }

private:
    QString m_folder;
    bool m_gone = false;
    TagLibReader m_real;
};

const QByteArray pngCover = QByteArray::fromHex("89504e470d0a1a0a") + QByteArray("cover-embedded");
const QByteArray jpegBeside = QByteArray::fromHex("ffd8ffe0") + QByteArray("cover-beside");
const QString oddName = QStringLiteral("broken \"x\"\nname.mp3");

// A small music folder, with a file outside it that its playlist names.
class MusicFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("music/Jazz FM/sub")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("outside")));
        const QByteArray wav = AudioFileMaker::wavBytes(2.0);
        ASSERT_TRUE(writeFile(music(QStringLiteral("Jazz FM/a.wav")), wav));
        ASSERT_TRUE(AudioFileMaker::writeTags(music(QStringLiteral("Jazz FM/a.wav")),
                                              {{QStringLiteral("TITLE"), QStringLiteral("Blue")},
                                               {QStringLiteral("ARTIST"), QStringLiteral("Ann")},
                                               {QStringLiteral("ALBUM"), QStringLiteral("Night")},
                                               {QStringLiteral("ALBUMARTIST"), QStringLiteral("Various")},
                                               {QStringLiteral("COMPILATION"), QStringLiteral("1")},
                                               {QStringLiteral("DISCNUMBER"), QStringLiteral("1")},
                                               {QStringLiteral("TRACKNUMBER"), QStringLiteral("2")}},
                                              pngCover));
        ASSERT_TRUE(AudioFileMaker::encode(music(QStringLiteral("Jazz FM/a.wav")), music(QStringLiteral("Jazz FM/sub/b.flac"))));
        ASSERT_TRUE(AudioFileMaker::writeTags(music(QStringLiteral("Jazz FM/sub/b.flac")),
                                              {{QStringLiteral("TITLE"), QStringLiteral("Green")},
                                               {QStringLiteral("ARTIST"), QString(100 * 1024, QLatin1Char('x'))},
                                               {QStringLiteral("DISCNUMBER"), QStringLiteral("2/2")},
                                               {QStringLiteral("TRACKNUMBER"), QStringLiteral("5/9")}}));
        ASSERT_TRUE(writeFile(music(QStringLiteral("Jazz FM/sub/Cover.JPG")), jpegBeside));
        ASSERT_TRUE(AudioFileMaker::encode(music(QStringLiteral("Jazz FM/a.wav")), music(QStringLiteral("c.mp3"))));
        ASSERT_TRUE(writeFile(root.filePath(QStringLiteral("outside/o.wav")), wav));
        ASSERT_TRUE(writeFile(root.filePath(QStringLiteral("outside/bad.mp3")), QByteArray(512, '\0')));
        ASSERT_TRUE(writeFile(music(oddName), QByteArray(4096, '\x55')));
        ASSERT_TRUE(writeFile(music(QStringLiteral("empty.flac")), {}));
        ASSERT_TRUE(writeFile(music(QStringLiteral("notes.txt")), "not music"));
        ASSERT_TRUE(QFile::link(QStringLiteral(".."), music(QStringLiteral("Jazz FM/loop"))));
        ASSERT_TRUE(writeFile(music(QStringLiteral("Mix.m3u8")),
                              "#EXTM3U\n#EXTINF:2,Ann - Blue\nc.mp3\r\n" + QFile::encodeName(music(QStringLiteral("Jazz FM/a.wav")))
                                  + "\nmissing.mp3\nMix.m3u8\nJazz FM\n../outside/o.wav\n/nowhere/x.mp3\n../outside/bad.mp3\n\n"));
    }

    // QTemporaryDir goes by text, which can't name what is no UTF-8: the tree goes by its bytes.
    void TearDown() override
    {
        ::nftw(QFile::encodeName(root.path()).constData(),
               [](const char* path, const struct stat*, int, FTW*) {
                   ::remove(path);
                   return 0;  // on with the rest
               },
               16,
               FTW_DEPTH | FTW_PHYS);
    }

    QString music(const QString& relative = {}) const
    {
        return relative.isEmpty() ? root.filePath(QStringLiteral("music"))
                                  : root.filePath(QStringLiteral("music/") + relative);
    }
    QString cacheFile() const { return root.filePath(QStringLiteral("data/tags.cache")); }
    // A path by its bytes, which may be no UTF-8: below the music folder, or below the test's root.
    QByteArray rawMusic(const char* relative) const { return QFile::encodeName(music()) + '/' + relative; }
    QByteArray rawRoot(const char* relative) const { return QFile::encodeName(root.path()) + '/' + relative; }
    static bool writeRaw(const QByteArray& path, const QByteArray& bytes)
    {
        FILE* raw = ::fopen(path.constData(), "wb");
        const bool written = raw && ::fwrite(bytes.constData(), 1, size_t(bytes.size()), raw) == size_t(bytes.size());
        return raw && ::fclose(raw) == 0 && written;
    }

    MusicLibrary scan(const std::shared_ptr<TagReader>& reader = std::make_shared<TagLibReader>())
    {
        lines.clear();
        MusicFolder folder(music(), cacheFile(), reader, [this](const QString& line) { lines.append(line); });
        return folder.scan();
    }

    static const MusicTrack* named(const MusicLibrary& library, const QString& name)
    {
        for (const MusicTrack& track : library.tracks) {
            if (track.name == name)
                return &track;
        }
        return nullptr;
    }

    static QStringList names(const MusicLibrary& library, const QStringList& ids)
    {
        QStringList out;
        for (const QString& id : ids) {
            for (const MusicTrack& track : library.tracks) {
                if (track.id == id)
                    out.append(track.name);
            }
        }
        return out;
    }

    QTemporaryDir root;
    QStringList lines;
};

TEST_F(MusicFolderTest, ReadsTracksTagsPlaylistsAndCoversAndReportsEachCauseOnce)
{
    const MusicLibrary library = scan();

    QStringList trackNames;
    for (const MusicTrack& track : library.tracks)
        trackNames.append(track.name);
    // The folder's files in name order, then the outside file its playlist names.
    EXPECT_EQ(trackNames, QStringList({QStringLiteral("Blue"), QStringLiteral("Green"), QStringLiteral("c"),
                                       QStringLiteral("o")}));

    const MusicTrack* blue = named(library, QStringLiteral("Blue"));
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->artist, QStringLiteral("Ann"));
    EXPECT_EQ(blue->album, QStringLiteral("Night"));
    EXPECT_EQ(blue->albumArtist, QStringLiteral("Various"));
    EXPECT_TRUE(blue->compilation);
    EXPECT_EQ(blue->disc, 1);
    EXPECT_EQ(blue->number, 2);
    EXPECT_NEAR(blue->duration, 2.0, 0.01);
    EXPECT_EQ(blue->file, music(QStringLiteral("Jazz FM/a.wav")));
    EXPECT_EQ(blue->id, MusicFolder::persistentID("track", QStringLiteral("Jazz FM/a.wav")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{16}$")).match(blue->id).hasMatch());

    const MusicTrack* green = named(library, QStringLiteral("Green"));
    ASSERT_TRUE(green);
    EXPECT_EQ(green->disc, 2);
    EXPECT_EQ(green->number, 5);
    EXPECT_EQ(green->artist.size(), TagLibReader::longestText);  // a 100 kB tag is cut
    const MusicTrack* c = named(library, QStringLiteral("c"));
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->duration, 2.0, 0.25);  // MP3 frames pad the end a little

    // Covers: embedded, else a cover file beside (any letter case), else none.
    TagLibReader reader;
    EXPECT_EQ(musicTrackArtwork(*blue, reader), pngCover);
    EXPECT_EQ(musicTrackArtwork(*green, reader), jpegBeside);
    EXPECT_TRUE(musicTrackArtwork(*c, reader).isEmpty());

    ASSERT_EQ(library.playlists.size(), 2);
    EXPECT_EQ(library.playlists[0].name, QStringLiteral("Jazz FM"));
    EXPECT_EQ(library.playlists[0].id, MusicFolder::persistentID("folder", QStringLiteral("Jazz FM")));
    EXPECT_EQ(names(library, library.playlists[0].trackIDs), QStringList({QStringLiteral("Blue"), QStringLiteral("Green")}));
    EXPECT_EQ(library.playlists[1].name, QStringLiteral("Mix"));
    EXPECT_EQ(names(library, library.playlists[1].trackIDs),
              QStringList({QStringLiteral("c"), QStringLiteral("Blue"), QStringLiteral("o")}));

    // One line per cause, with its count and a first name spelled on one line.
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('\n')).toStdString();
    const auto lineWith = [this](const QString& part) {
        return std::count_if(lines.cbegin(), lines.cend(), [&part](const QString& line) { return line.contains(part); });
    };
    EXPECT_EQ(lineWith(QStringLiteral("no audio file TagLib can read × 2")), 1);
    EXPECT_EQ(lineWith(QStringLiteral("\"broken \\\"x\\\"\\nname.mp3\"")), 1);
    EXPECT_EQ(lineWith(QStringLiteral("links to a folder already read × 1")), 1);
    EXPECT_EQ(lineWith(QStringLiteral("naming no audio file in the folder × 3")), 1);
    EXPECT_EQ(lineWith(QStringLiteral("outside the folder × 2")), 1);
    for (const QString& line : std::as_const(lines))
        EXPECT_FALSE(line.contains(QLatin1Char('\n')));
}

TEST_F(MusicFolderTest, IdsStayAcrossRunsAndTheRenameOfAnotherFile)
{
    const MusicLibrary first = scan();
    ASSERT_TRUE(QFile::rename(music(QStringLiteral("c.mp3")), music(QStringLiteral("d.mp3"))));
    ASSERT_TRUE(QFile::remove(cacheFile()));
    const MusicLibrary second = scan();

    ASSERT_EQ(first.tracks.size(), second.tracks.size());
    EXPECT_EQ(named(first, QStringLiteral("Blue"))->id, named(second, QStringLiteral("Blue"))->id);
    EXPECT_EQ(named(first, QStringLiteral("Green"))->id, named(second, QStringLiteral("Green"))->id);
    EXPECT_EQ(named(first, QStringLiteral("o"))->id, named(second, QStringLiteral("o"))->id);
    ASSERT_TRUE(named(second, QStringLiteral("d")));
    EXPECT_NE(named(second, QStringLiteral("d"))->id, named(first, QStringLiteral("c"))->id);
    for (int i = 0; i < first.playlists.size(); ++i)
        EXPECT_EQ(first.playlists[i].id, second.playlists[i].id);
}

TEST_F(MusicFolderTest, AsksTheReaderNothingBeforeItsFirstScan)
{
    // The folder is made at launch, on the main thread; TagLib's reader loads its
    // library when first asked, which is for the scan's thread to do.
    auto reader = std::make_shared<CountingReader>();
    MusicFolder folder(music(), cacheFile(), reader, [this](const QString& line) { lines.append(line); });
    EXPECT_EQ(reader->extensionsAsked, 0);
    EXPECT_EQ(reader->reads, 0);

    const MusicLibrary library = folder.scan();
    EXPECT_EQ(reader->extensionsAsked, 1);
    EXPECT_EQ(library.tracks.size(), 4);
}

TEST_F(MusicFolderTest, TheCacheSparesTagLibAllButNewAndChangedFiles)
{
    auto reader = std::make_shared<CountingReader>();
    const MusicLibrary cold = scan(reader);
    // Four tracks and the three files it can't read (one outside); the empty file is never opened.
    EXPECT_EQ(reader->reads, 6);
    EXPECT_TRUE(QFileInfo(cacheFile()).isFile());

    // A new run reads the cache file: nothing is opened, and the library is the same.
    reader->reads = 0;
    const MusicLibrary warm = scan(reader);
    EXPECT_EQ(reader->reads, 0);
    ASSERT_EQ(warm.tracks.size(), cold.tracks.size());
    for (int i = 0; i < cold.tracks.size(); ++i) {
        EXPECT_EQ(warm.tracks[i].name, cold.tracks[i].name);
        EXPECT_EQ(warm.tracks[i].id, cold.tracks[i].id);
        EXPECT_EQ(warm.tracks[i].duration, cold.tracks[i].duration);
    }
    EXPECT_EQ(lines.filter(QStringLiteral("no audio file TagLib can read × 2")).size(), 1)
        << "a known bad file is reported again at the next launch, from the cache";

    // A changed file is read again; one that can't be read now drops out.
    ASSERT_TRUE(AudioFileMaker::writeTags(music(QStringLiteral("c.mp3")), {{QStringLiteral("TITLE"), QStringLiteral("Sea")}}));
    reader->reads = 0;
    const MusicLibrary changed = scan(reader);
    EXPECT_EQ(reader->reads, 1);
    EXPECT_TRUE(named(changed, QStringLiteral("Sea")));

    // A cache that is not one costs a full read, never the library.
    ASSERT_TRUE(writeFile(cacheFile(), "{ half a fi"));
    reader->reads = 0;
    const MusicLibrary afresh = scan(reader);
    EXPECT_EQ(reader->reads, 6);
    EXPECT_EQ(afresh.tracks.size(), cold.tracks.size());
    EXPECT_EQ(lines.filter(QStringLiteral("tag cache")).size(), 1);
}

// A FIFO, a device, a folder or a huge file where the cache should be is refused
// at once with a line naming it: the folder is read afresh and a cache written again.
TEST_F(MusicFolderTest, WhatIsNoCacheFileIsRefusedAtOnceAndReplaced)
{
    auto reader = std::make_shared<CountingReader>();
    const qsizetype tracks = scan(reader).tracks.size();
    for (const HostileFile::Case& c : HostileFile::cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::remove(cacheFile()));
        ASSERT_TRUE(HostileFile::make(c.kind, cacheFile()));
        reader->reads = 0;
        EXPECT_EQ(scan(reader).tracks.size(), tracks);
        EXPECT_EQ(reader->reads, 6);
        const QStringList said = lines.filter(QStringLiteral("tag cache"));
        ASSERT_EQ(said.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(said.first().contains(QString::fromLatin1(c.reason))) << said.first().toStdString();
        EXPECT_TRUE(QFileInfo(cacheFile()).isFile() && !QFileInfo(cacheFile()).isSymLink());
    }
}

// A cache that lists more files than a person has is dropped with a line and made
// anew; one at the bound is used. The count is read before any entry, so the far
// over file stays small.
TEST_F(MusicFolderTest, ACacheOverItsBoundIsDroppedAndMadeAnew)
{
    auto reader = std::make_shared<CountingReader>();
    scan(reader);
    QFile written(cacheFile());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray real = written.readAll();
    written.close();
    // The header: the magic as a byte array (length and 15 bytes), the version, the count.
    constexpr qsizetype countAt = 4 + 15 + 4;
    qint64 realCount = 0;
    {
        QDataStream header(real.mid(countAt, 8));
        header >> realCount;
    }
    ASSERT_GT(realCount, 0);

    struct Case {
        const char* what;
        qint64 count;
        bool used;
    };
    const Case cases[] = {{"AtTheBound", MusicFolder::largestCacheCount, true},
                          {"OverByOne", MusicFolder::largestCacheCount + 1, false},
                          {"FarOver", 5'000'000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = real;
        {
            QDataStream patch(&bytes, QIODevice::ReadWrite);
            patch.setVersion(QDataStream::Qt_6_4);
            patch.device()->seek(countAt);
            patch << c.count;
            if (c.used) {
                patch.device()->seek(bytes.size());
                for (qint64 n = realCount; n < c.count; ++n)
                    patch << QStringLiteral("/nowhere/%1").arg(n) << qint64(1) << qint64(0) << false;
            }
        }
        ASSERT_TRUE(writeFile(cacheFile(), bytes));
        reader->reads = 0;
        EXPECT_EQ(scan(reader).tracks.size(), 4);
        const QStringList said = lines.filter(QStringLiteral("tag cache"));
        if (c.used) {
            EXPECT_EQ(reader->reads, 0);
            EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_EQ(reader->reads, 6);
            ASSERT_EQ(said.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(said.first().contains(QStringLiteral("more than the %1").arg(MusicFolder::largestCacheCount)))
                << said.first().toStdString();
        }
        // Made anew (or rewritten without the files not met): only the real entries.
        QFile anew(cacheFile());
        ASSERT_TRUE(anew.open(QIODevice::ReadOnly));
        QDataStream header(anew.read(countAt + 8).mid(countAt));
        qint64 count = 0;
        header >> count;
        EXPECT_EQ(count, realCount);
    }
}

// While Mivaro runs, its folder is read again and again: a cause of trouble is told
// once, and again only when the files it names change.
TEST_F(MusicFolderTest, RescansTellACauseOfTroubleOnlyWhenItChanged)
{
    MusicFolder folder(music(), cacheFile(), std::make_shared<TagLibReader>(), [this](const QString& line) { lines.append(line); });
    folder.scan();
    const qsizetype first = lines.size();
    ASSERT_EQ(first, 4) << lines.join(QLatin1Char('\n')).toStdString();
    folder.scan();
    folder.scan();
    EXPECT_EQ(lines.size(), first) << lines.join(QLatin1Char('\n')).toStdString();

    ASSERT_TRUE(writeFile(music(QStringLiteral("Jazz FM/also broken.flac")), "no audio"));
    folder.scan();
    folder.scan();
    ASSERT_EQ(lines.size(), first + 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.last().contains(QStringLiteral("TagLib can read × 3, the first ")));
    EXPECT_EQ(lines.last().count(QStringLiteral("\", \"")), 2) << "the first three names: " << lines.last().toStdString();
}

TEST_F(MusicFolderTest, AFolderThatVanishesOrCantBeReadGivesWhatWasThere)
{
    if (::geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(music(QStringLiteral("Jazz FM")), QFileDevice::Permissions()));
        const MusicLibrary library = scan();
        QFile::setPermissions(music(QStringLiteral("Jazz FM")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(named(library, QStringLiteral("Blue")));
        EXPECT_EQ(lines.filter(QStringLiteral("folders that can't be read × 1")).size(), 1);
    }
    MusicFolder folder(music(), cacheFile(), std::make_shared<TagLibReader>(), [this](const QString& line) { lines.append(line); });
    ASSERT_TRUE(QDir(music()).removeRecursively());
    const MusicLibrary gone = folder.scan();
    EXPECT_TRUE(gone.tracks.isEmpty());
    EXPECT_TRUE(gone.playlists.isEmpty());
}

// A folder that gives no music (a drive's mount point before the drive is mounted,
// a folder gone or not readable) says why once per state, and clears it when music is back.
TEST_F(MusicFolderTest, AFolderThatGivesNoMusicSaysWhyOncePerState)
{
    QStringList states;
    MusicFolder folder(music(), cacheFile(), std::make_shared<TagLibReader>(), [this](const QString& line) { lines.append(line); });
    folder.setStateReport([&states](const QString& line) { states.append(line); });
    const QString parked = root.filePath(QStringLiteral("parked"));
    const auto lineSaying = [this](const QString& fault) {
        return QStringLiteral("Mivaro: the music folder %1 %2; the simulated Music app runs with an empty library "
                              "until music is there")
            .arg(quotedForReport(music()), fault);
    };
    const QString empty = lineSaying(QStringLiteral("holds no song and no playlist"));
    const QString gone = lineSaying(QStringLiteral("can't be read (No such file or directory)"));
    struct Step {
        const char* what;
        std::function<bool()> change;
        QStringList statesAfter;  // told so far
    };
    const Step steps[] = {
        {"music there", [] { return true; }, {QString()}},
        {"the drive taken out", [&] { return QDir().rename(music(), parked) && QDir().mkdir(music()); },
         {QString(), empty}},
        {"rescanned, still empty", [] { return true; }, {QString(), empty}},
        {"the mount point gone", [&] { return QDir().rmdir(music()); }, {QString(), empty, gone}},
        {"mounted again", [&] { return QDir().rename(parked, music()); }, {QString(), empty, gone, QString()}},
        {"rescanned with music", [] { return true; }, {QString(), empty, gone, QString()}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(step.change());
        const MusicLibrary library = folder.scan();
        EXPECT_EQ(library.tracks.isEmpty(), !step.statesAfter.last().isEmpty());
        EXPECT_EQ(states, step.statesAfter);
    }
    EXPECT_EQ(lines.filter(QStringLiteral("; the simulated Music app runs with an empty library until")),
              (QStringList{empty, gone}))
        << "one line per state, none when music is back";
}

// Rights taken from the folder itself: the line says so, and the tags known are kept.
TEST_F(MusicFolderTest, AFolderThatCantBeReadKeepsItsTagsForLater)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    MusicFolder folder(music(), cacheFile(), std::make_shared<TagLibReader>(), [this](const QString& line) { lines.append(line); });
    folder.scan();
    const qint64 cached = QFileInfo(cacheFile()).size();
    ASSERT_TRUE(QFile::setPermissions(music(), QFileDevice::WriteOwner));
    const MusicLibrary locked = folder.scan();
    QFile::setPermissions(music(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(locked.tracks.isEmpty());
    EXPECT_EQ(lines.filter(QStringLiteral("can't be read (Permission denied)")).size(), 1)
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QFileInfo(cacheFile()).size(), cached);
}

TEST_F(MusicFolderTest, AFolderThatVanishesMidScanEndsTheScanWithWhatCouldBeRead)
{
    const MusicLibrary library = scan(std::make_shared<VanishingReader>(music()));
    QStringList names;
    for (const MusicTrack& track : library.tracks)
        names.append(track.name);
    // Every file met on the walk went before it could be read, the playlist file too.
    EXPECT_TRUE(names.isEmpty()) << names.join(QLatin1String(", ")).toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("no audio file TagLib can read × 5")).size(), 1)
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("playlist files that can't be read × 1")).size(), 1);
    EXPECT_TRUE(QFileInfo(cacheFile()).isFile()) << "the cache is written whole";
}

// Names in Latin-1, as old collections have them, are bytes that no text holds: such
// files are read through links of Mivaro's own, with a readable title and an id of
// their own.
TEST_F(MusicFolderTest, NamesThatAreNoUtf8AreReadThroughLinksOfTheirOwn)
{
    const auto at = [this](const char* name) { return rawMusic(name); };
    const QByteArray wav = AudioFileMaker::wavBytes(1.0);
    ASSERT_EQ(::mkdir(at("Bad \xff FM").constData(), 0755), 0);
    ASSERT_TRUE(writeRaw(at("Bad \xff FM/song.wav"), wav));
    ASSERT_TRUE(writeRaw(at("\xe9t\xe9.wav"), wav));
    ASSERT_TRUE(writeRaw(at("\xe8t\xe8.wav"), wav));
    ASSERT_TRUE(writeRaw(at("Old \xe9.m3u"), "song.wav\n"));
    // Tagged under a name of text, then given its Latin-1 name.
    const QString tagged = music(QStringLiteral("tagged.wav"));
    ASSERT_TRUE(writeFile(tagged, wav));
    ASSERT_TRUE(AudioFileMaker::writeTags(tagged, {{QStringLiteral("TITLE"), QStringLiteral("Caf\u00e9")}}));
    ASSERT_EQ(::rename(QFile::encodeName(tagged).constData(), at("Caf\xe9.wav").constData()), 0);

    const MusicLibrary library = scan();
    EXPECT_EQ(library.tracks.size(), 4 + 4) << "the other files are read as before";
    struct Case {
        const char* name;
        QString title;
        int count;  // tracks of that title
    };
    const Case cases[] = {
        {"untagged, in a folder whose name is no UTF-8", QStringLiteral("song"), 1},
        {"tagged", QStringLiteral("Caf\u00e9"), 1},
        {"untagged: the name with its bad bytes replaced, twice", QStringLiteral("\uFFFDt\uFFFD"), 2},
    };
    QSet<QString> ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int count = 0;
        for (const MusicTrack& track : library.tracks) {
            if (track.name != c.title)
                continue;
            ++count;
            ids.insert(track.id);
            QFile file(track.file);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << track.file.toStdString();
            EXPECT_GE(file.size(), wav.size());
            EXPECT_NEAR(track.duration, 1.0, 0.01);
        }
        EXPECT_EQ(count, c.count);
    }
    EXPECT_EQ(ids.size(), 4) << "names told apart by their bytes have ids of their own";
    const auto playlist = std::find_if(library.playlists.cbegin(), library.playlists.cend(),
                                       [](const MusicPlaylist& p) { return p.name == QStringLiteral("Bad \uFFFD FM"); });
    ASSERT_NE(playlist, library.playlists.cend());
    EXPECT_EQ(names(library, playlist->trackIDs), QStringList{"song"});
    EXPECT_TRUE(lines.filter(QStringLiteral("aren't UTF-8")).isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
    // The playlist file under a Latin-1 name is read: its entry names nothing beside it.
    // Its entry is met before the three of the other playlist.
    EXPECT_EQ(lines.filter(QStringLiteral("naming no audio file in the folder × 4, the first \"song.wav\"")).size(), 1)
        << lines.join(QLatin1Char('\n')).toStdString();

    // The next scan finds the same ids; the link of a file gone goes with it.
    ASSERT_EQ(::unlink(at("\xe8t\xe8.wav").constData()), 0);
    const MusicLibrary again = scan();
    QSet<QString> idsAgain;
    for (const MusicTrack& track : again.tracks)
        idsAgain.insert(track.id);
    EXPECT_EQ(idsAgain.size(), 4 + 3);
    EXPECT_EQ(QSet<QString>(ids).intersect(idsAgain).size(), 3);
    EXPECT_EQ(QDir(root.filePath(QStringLiteral("data/Music Folder Names"))).entryList(QDir::Files | QDir::System).size(), 3);
}

// A playlist file under a name that is no UTF-8, the entries naming such files (by
// their own bytes, whatever the playlist's text) and the cover beside such a file
// are found as those of any other name.
TEST_F(MusicFolderTest, PlaylistsEntriesAndCoversUnderNamesThatAreNoUtf8AreReadByTheirBytes)
{
    const QByteArray wav = AudioFileMaker::wavBytes(1.0);
    const QByteArray jpegFolder = QByteArray::fromHex("ffd8ffe0") + QByteArray("folder-beside");
    ASSERT_EQ(::mkdir(rawMusic("Bad \xff FM").constData(), 0755), 0);
    ASSERT_EQ(::mkdir(rawRoot("outside/\xe0").constData(), 0755), 0);
    ASSERT_TRUE(writeRaw(rawMusic("Bad \xff FM/song.wav"), wav));
    ASSERT_TRUE(writeRaw(rawMusic("Bad \xff FM/Cover.JPG"), jpegBeside));
    ASSERT_TRUE(writeRaw(rawMusic("\xe9t\xe9.wav"), wav));
    ASSERT_TRUE(writeRaw(rawRoot("outside/\xe0/loin.wav"), wav));
    ASSERT_TRUE(writeRaw(rawRoot("outside/\xe0/folder.jpg"), jpegFolder));
    // An .m3u8 whose own name and folder are no UTF-8, its entries relative to that folder.
    ASSERT_TRUE(writeRaw(rawMusic("Bad \xff FM/List \xe9.m3u8"),
                         "song.wav\n../\xe9t\xe9.wav\n../Jazz FM/a.wav\n../../outside/\xe0/loin.wav\n"));
    // An .m3u in Latin-1 under a Latin-1 name: its entries' bytes are the files' names.
    ASSERT_TRUE(writeRaw(rawMusic("Old \xe9.m3u"), "#EXTM3U\r\n\xe9t\xe9.wav\r\nBad \xff FM/song.wav\r\nnone \xe9.wav\r\n"
                                                   + rawRoot("outside/\xe0/loin.wav") + "\r\n"));

    const MusicLibrary library = scan();
    EXPECT_EQ(library.tracks.size(), 4 + 3) << "each file is one track, however many playlists name it";
    const QString ete = QStringLiteral("\uFFFDt\uFFFD");
    struct PlaylistCase {
        QString name;
        QStringList titles;
    };
    const PlaylistCase playlists[] = {
        {QStringLiteral("List \uFFFD"), {"song", ete, "Blue", "loin"}},
        {QStringLiteral("Old \uFFFD"), {ete, "song", "loin"}},
    };
    for (const PlaylistCase& c : playlists) {
        SCOPED_TRACE(c.name.toStdString());
        const auto playlist = std::find_if(library.playlists.cbegin(), library.playlists.cend(),
                                           [&c](const MusicPlaylist& p) { return p.name == c.name; });
        ASSERT_NE(playlist, library.playlists.cend());
        EXPECT_EQ(names(library, playlist->trackIDs), c.titles);
    }
    // The one entry naming nothing is met before the three of the other playlist.
    EXPECT_EQ(lines.filter(QStringLiteral("naming no audio file in the folder × 4, the first \"none \u00e9.wav\"")).size(), 1)
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("aren't UTF-8")).isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();

    struct CoverCase {
        const char* title;
        QByteArray cover;
    };
    const CoverCase covers[] = {
        {"song", jpegBeside},   // in a folder whose name is no UTF-8, in another letter case
        {"loin", jpegFolder},   // outside the folder, taken in by a playlist
        {"\xef\xbf\xbdt\xef\xbf\xbd", {}},  // none beside it
    };
    for (const CoverCase& c : covers) {
        SCOPED_TRACE(c.title);
        const MusicTrack* track = named(library, QString::fromUtf8(c.title));
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(musicTrackArtwork(*track), c.cover);
    }
}

TEST_F(MusicFolderTest, ALibraryReadARescanMinuteAfterTheLastBringsChangesAndThePlayerCarriesOn)
{
    VirtualTime time;
    time.install();
    RecordingOutput output;
    SharedInstance<TrackOutput>::Scope outputInstalled(output);
    std::atomic<int> scans = 0;
    auto folder = std::make_shared<MusicFolder>(music(), cacheFile(), std::make_shared<TagLibReader>(),
                                                [](const QString&) {});
    const auto scan = [folder, &scans] {
        ++scans;
        return folder->scan();
    };
    SimulatedMusicApp app(scan, scan);
    const auto trackCount = [&app, &time] {
        const std::optional<qint32> count = app.run(MusicScripts::trackCount).reply.int32Value();
        time.advance(0);  // lets a rescan it started finish
        return count.value_or(-1);
    };
    EXPECT_EQ(trackCount(), 4);
    const QString c = MusicFolder::persistentID("track", QStringLiteral("c.mp3"));
    ASSERT_TRUE(app.userPlays(c));
    time.advance(1);
    app.userPauses();
    time.advance(0);
    EXPECT_EQ(output.take(), QStringList({"warm decoders a.wav b.flac c.mp3", "volume 0.50", "load c.mp3",
                                          "seek 0.00", "play", "pause"}));

    ASSERT_TRUE(writeFile(music(QStringLiteral("Jazz FM/new.wav")), AudioFileMaker::wavBytes(1)));
    time.advance(50);
    EXPECT_EQ(trackCount(), 4);
    EXPECT_EQ(scans, 1) << "not a minute yet";
    time.advance(10);
    EXPECT_EQ(trackCount(), 4) << "the read that starts a rescan answers from the library it has";
    EXPECT_EQ(scans, 2);
    EXPECT_EQ(trackCount(), 5);
    EXPECT_EQ(scans, 2);
    SimulatedMusicApp::PlayerStatus player = app.player();
    EXPECT_EQ(player.state, SimulatedMusicApp::PlayerState::Paused);
    EXPECT_EQ(player.trackID, c);
    EXPECT_DOUBLE_EQ(player.position, 1.0);
    app.userResumes();
    time.advance(0.5);
    EXPECT_DOUBLE_EQ(app.player().position, 1.5);
    app.userPauses();
    time.advance(0);
    EXPECT_EQ(output.take(), QStringList({"play", "pause"})) << "the new library changed nothing that is heard";

    // The track in the player goes from the folder: the player stops.
    ASSERT_TRUE(QFile::remove(music(QStringLiteral("c.mp3"))));
    time.advance(60);
    trackCount();
    EXPECT_EQ(trackCount(), 4);
    EXPECT_EQ(app.player().state, SimulatedMusicApp::PlayerState::Stopped);
    EXPECT_EQ(output.take(), QStringList({"stop"}));
}

TEST(MusicFolderPlaylistFile, AnM3uInLatin1AndAnM3u8InUtf8NameTheSameSong)
{
    QTemporaryDir root;
    const QString cafe = QStringLiteral("Caf\u00e9.wav");
    ASSERT_TRUE(writeFile(root.filePath(cafe), AudioFileMaker::wavBytes(1)));
    ASSERT_TRUE(writeFile(root.filePath(QStringLiteral("Old.m3u")), "#EXTM3U\r\n" + cafe.toLatin1() + "\r\n"));
    ASSERT_TRUE(writeFile(root.filePath(QStringLiteral("New.m3u8")), cafe.toUtf8() + "\n"));
    QStringList lines;
    const MusicLibrary library = MusicFolder(root.path(), root.filePath(QStringLiteral("tags.cache")),
                                             std::make_shared<TagLibReader>(),
                                             [&lines](const QString& line) { lines.append(line); })
                                     .scan();
    ASSERT_EQ(library.tracks.size(), 1);
    ASSERT_EQ(library.playlists.size(), 2);
    for (const MusicPlaylist& playlist : library.playlists)
        EXPECT_EQ(playlist.trackIDs, QStringList({library.tracks[0].id})) << playlist.name.toStdString();
    EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
}

struct SourceCase {
    const char* name;
    const char* folderVariable;   // "dir": the test's folder, "none": a path to nothing
    const char* libraryVariable;
    const char* setting;
    const char* expectFolder;     // "dir" or ""
    bool expectFile;
    int expectLines;
    const char* expectMissing = "";  // "none": the folder named that the demo stands in for
};

class MusicLibrarySourceTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(MusicLibrarySourceTest, TheEnvironmentWinsAndANonFolderGivesOneLineAndTheDemo)
{
    const SourceCase& c = GetParam();
    TestEnvironment environment;
    QTemporaryDir dir;
    const auto resolve = [&dir](const char* value) {
        const QString text = QString::fromLatin1(value);
        if (text == QLatin1String("dir"))
            return dir.path();
        if (text == QLatin1String("none"))
            return dir.filePath(QStringLiteral("nothing"));
        return text;
    };
    const QByteArray oldFolder = qgetenv("MIVARO_MUSIC_FOLDER");
    const QByteArray oldLibrary = qgetenv("MIVARO_MUSIC_LIBRARY");
    qputenv("MIVARO_MUSIC_FOLDER", QFile::encodeName(resolve(c.folderVariable)));
    qputenv("MIVARO_MUSIC_LIBRARY", QFile::encodeName(resolve(c.libraryVariable)));
    if (*c.setting)
        environment.defaults().setString(QStringLiteral("musicFolder"), resolve(c.setting));

    QStringList lines;
    const MusicLibrarySource source =
        MusicLibrarySource::fromEnvironment([&lines](const QString& line) { lines.append(line); });
    qputenv("MIVARO_MUSIC_FOLDER", oldFolder);
    qputenv("MIVARO_MUSIC_LIBRARY", oldLibrary);

    EXPECT_EQ(source.folder, resolve(c.expectFolder));
    EXPECT_EQ(!source.file.isEmpty(), c.expectFile);
    EXPECT_EQ(lines.size(), c.expectLines);
    EXPECT_EQ(source.missingFolder, resolve(c.expectMissing));
    EXPECT_EQ(source.isUsersFolder(), std::string(c.name) == "nothing") << "nothing named: the user's own folder";
}

INSTANTIATE_TEST_SUITE_P(Sources, MusicLibrarySourceTest, ::testing::Values(
    SourceCase{"nothing", "", "", "", "", false, 0},
    SourceCase{"folderVariable", "dir", "", "", "dir", false, 0},
    SourceCase{"folderVariableBeatsLibraryAndSetting", "dir", "lib.json", "none", "dir", false, 0},
    SourceCase{"folderVariableNamingNothing", "none", "", "dir", "", false, 1, "none"},
    SourceCase{"libraryVariableBeatsSetting", "", "lib.json", "dir", "", true, 0},
    SourceCase{"setting", "", "", "dir", "dir", false, 0},
    SourceCase{"settingNamingNothing", "", "", "none", "", false, 1, "none"}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

// How many seconds of sound GStreamer decodes from the file, as the output plays it:
// every sample counted, into no device and as fast as it goes.
double decodedSeconds(const QString& path)
{
    gst_init(nullptr, nullptr);
    const QByteArray description = "filesrc location=\"" + QFile::encodeName(path)
        + "\" ! decodebin ! audioconvert ! audio/x-raw,format=S16LE,channels=1 ! fakesink name=out sync=false";
    GstElement* pipeline = gst_parse_launch(description.constData(), nullptr);
    if (!pipeline)
        return -1;
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    struct Count {
        quint64 bytes = 0;
        int rate = 0;
    } count;
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER,
                      [](GstPad* probed, GstPadProbeInfo* info, gpointer data) {
                          auto* counted = static_cast<Count*>(data);
                          counted->bytes += gst_buffer_get_size(GST_PAD_PROBE_INFO_BUFFER(info));
                          if (GstCaps* caps = gst_pad_get_current_caps(probed)) {
                              gst_structure_get_int(gst_caps_get_structure(caps, 0), "rate", &counted->rate);
                              gst_caps_unref(caps);
                          }
                          return GST_PAD_PROBE_OK;
                      },
                      &count, nullptr);
    gst_object_unref(pad);
    gst_object_unref(sink);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // A generous limit: a few seconds of sound decode in milliseconds.
    GstMessage* end = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ended = end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
    if (end)
        gst_message_unref(end);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ended && count.rate > 0 ? double(count.bytes / 2) / count.rate : -1;
}

struct Mp3Case {
    const char* name;
    QStringList lameOptions;
    bool gapless;  // LAME writes its tag of delay and padding
};

class Mp3LengthTest : public ::testing::TestWithParam<Mp3Case> {};

// An MP3's length is the sound the decoder plays: the song's clock ends with its
// sound, and the next song starts without the silence of the encoder's delay and
// padding. With LAME's tag that is the sound encoded, to the sample.
TEST_P(Mp3LengthTest, IsTheSoundTheDecoderPlays)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    const QString mp3 = dir.filePath(QStringLiteral("tone.mp3"));
    const double encoded = 3.3;  // seconds: not a whole number of frames
    ASSERT_TRUE(writeFile(wav, AudioFileMaker::wavBytes(encoded, 44100)));
    ASSERT_TRUE(AudioFileMaker::encode(wav, mp3, GetParam().lameOptions));
    const std::optional<TrackTags> tags = TagLibReader().read(mp3);
    ASSERT_TRUE(tags);
    const double decoded = decodedSeconds(mp3);
    ASSERT_GT(decoded, 0) << "GStreamer could not decode " << mp3.toStdString();
    EXPECT_NEAR(tags->duration, decoded, 0.0015);
    if (GetParam().gapless)
        EXPECT_NEAR(tags->duration, encoded, 0.0001);
    else
        EXPECT_GT(tags->duration, encoded + 0.02);  // the delay and padding are heard
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, Mp3LengthTest,
    ::testing::Values(Mp3Case{"ConstantBitrate", {QStringLiteral("-b"), QStringLiteral("192")}, true},
                      Mp3Case{"VariableBitrate", {QStringLiteral("-V"), QStringLiteral("2")}, true},
                      Mp3Case{"HalfRateFrames", {QStringLiteral("--resample"), QStringLiteral("22.05"), QStringLiteral("-b"), QStringLiteral("64")}, true},
                      Mp3Case{"NoLameTag", {QStringLiteral("-t"), QStringLiteral("-b"), QStringLiteral("192")}, false}),
    [](const ::testing::TestParamInfo<Mp3Case>& info) { return std::string(info.param.name); });

TEST(MusicLibraryFile, ATrackNamesItsFileRelativeToTheLibrary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("library.json")),
                          R"({"tracks": [{"id": "0A1B2C3D4E5F6071", "name": "A", "duration": 2, "file": "music/../a.wav"},
                                         {"id": "0A1B2C3D4E5F6072", "name": "B", "duration": 2}]})"));
    const MusicLibraryFileResult result = readMusicLibraryFile(dir.filePath(QStringLiteral("library.json")));
    ASSERT_TRUE(std::holds_alternative<MusicLibrary>(result));
    const MusicLibrary& library = std::get<MusicLibrary>(result);
    EXPECT_EQ(library.tracks[0].file, dir.filePath(QStringLiteral("a.wav")));
    EXPECT_TRUE(library.tracks[1].file.isEmpty());
}

} // namespace music_folder_test
