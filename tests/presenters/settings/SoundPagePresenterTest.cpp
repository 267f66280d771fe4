/*
 * Tests the sound settings page presenter: its static text helpers, the volume and fade values it
 * reads from and writes to defaults, importing a chosen file as the switch sound, and the file
 * chooser. The fixture builds the presenter lazily in page() and routes its play and alert
 * callbacks into counters that the tests check. Resetting m_page makes the next page() read
 * defaults afresh. Imports finish asynchronously, so import() waits on the imported signal. The
 * destructor reloads the shared switch sound after each test.
 */
#include "presenters/settings/SoundPagePresenter.h"

#include "look/Appearance.h"
#include "platform/files/AppFolders.h"
#include "platform/files/Defaults.h"
#include "platform/screen/OpenFilePanel.h"
#include "radio/Radio.h"
#include "radio/SwitchSound.h"
#include "radio/Tuner.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sound_page_presenter_test {

// Resolves a file name under the "sound" folder of the test data.
QString fixture(const QString& name) { return testDataPath(QStringLiteral("sound/") + name); }

class SoundPagePresenterTest : public ::testing::Test {
protected:
    // The application folder must exist before an import can store its copy; one test replaces it
    // with a file on purpose.
    SoundPagePresenterTest() { AppFolders::ensureFolder(AppFolders::applicationFolder()); }
    ~SoundPagePresenterTest() override { SwitchSound::shared().reload(); }

    SoundPagePresenter& page()
    {
        // The presenter is built on first use, so a test can change defaults and reset m_page
        // before the presenter reads them.
        if (!m_page) {
            m_page = std::make_unique<SoundPagePresenter>(environment.remakeAppearance(), environment.defaults());
            m_page->playSound = [this] { ++plays; };
            // Each alert appends two entries, message then info, which is why a test compares
            // alerts with a two-item list.
            m_page->alert = [this](const QString& message, const QString& info) { alerts << message << info; };
        }
        return *m_page;
    }
    // A file outside the application folder, as the user would choose it.
    QString chosen(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(environment.root() + QStringLiteral("/chosen"));
        const QString path = environment.root() + QStringLiteral("/chosen/") + name;
        QFile file(path);
        // A failed write is reported, but the path is still returned so the test goes on.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        // An unreadable file gives an empty array, so a missing copy fails the isEmpty check.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool import(const QString& path)
    {
        // The spy is attached before importFile, so a signal emitted during the wait is not
        // missed.
        QSignalSpy imported(&page(), &SoundPagePresenter::imported);
        page().importFile(path);
        // Importing is still true straight after the call, which shows the work finishes later,
        // within the 20 s wait.
        EXPECT_TRUE(page().importing());
        EXPECT_TRUE(imported.wait(20000));
        EXPECT_FALSE(page().importing());
        // Takes the first argument of the first emission; if none arrived, value(0) yields an
        // invalid variant and the result is false.
        return imported.value(0).value(0).toBool();
    }

    TestEnvironment environment;
    std::unique_ptr<SoundPagePresenter> m_page;
    int plays = 0;
    QStringList alerts;
};

// German swaps the separators: 1.5 becomes "1,5 seconds" and 1500 becomes "1.500 seconds". 0 reads
// "Off", and values under a second are shown in milliseconds.
TEST(SoundPageTexts, FadeDurationsInTheUsersLocale)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates), german(QLocale::German, QLocale::Germany);
    const struct {
        double seconds;
        QString english, german;
    } cases[] = {
        {0, "Off", "Off"},
        {0.25, "250 ms", "250 ms"},
        {0.5, "500 ms", "500 ms"},
        {1, "1 second", "1 second"},
        {1.5, "1.5 seconds", "1,5 seconds"},
        {2, "2 seconds", "2 seconds"},
        {3, "3 seconds", "3 seconds"},
        {1500, "1,500 seconds", "1.500 seconds"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SoundPagePresenter::fadeDurationText(c.seconds, english), c.english) << c.seconds;
        EXPECT_EQ(SoundPagePresenter::fadeDurationText(c.seconds, german), c.german) << c.seconds;
    }
}

// Names of up to 18 characters stay whole. Longer ones keep 9 characters, an ellipsis and the last
// 8, so "a-name-of-26-characters.wv" becomes "a-name-of…cters.wv".
TEST(SoundPageTexts, LongNamesKeepTheirEndsWithoutSplittingACharacter)
{
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");  // one character of four code units
    const struct {
        QString name, shown;
    } cases[] = {
        {"", ""},
        {"exactly-18-chars.w", "exactly-18-chars.w"},
        {"a-name-of-26-characters.wv", "a-name-of…cters.wv"},
        {flag.repeated(19), flag.repeated(9) + u'…' + flag.repeated(8)},
        {QString(300, u'n') + ".wav", QString(9, u'n') + u'…' + "nnnn.wav"},
    };
    // The flag case shows that the cut counts whole characters, not code units: 19 flags become 9,
    // an ellipsis and 8.
    for (const auto& c : cases)
        EXPECT_EQ(SoundPagePresenter::shortName(c.name), c.shown) << c.name.toStdString();
}

// A missing value, text, or 7.0 reads as full volume and -1.0 as muted. 0.004 still shows 1 %, and
// 0.015 shows 2 %.
TEST_F(SoundPagePresenterTest, TheVolumeReadsAsPercentOrMutedAndIsWrittenOnlyWhenMoved)
{
    const struct {
        QVariant stored;
        double volume;
        QString text, symbol;
    } cases[] = {
        {{}, 1, "100 %", "speaker.wave.2"},
        {QStringLiteral("loud"), 1, "100 %", "speaker.wave.2"},
        {7.0, 1, "100 %", "speaker.wave.2"},
        {-1.0, 0, "Muted", "speaker.slash"},
        {0.004, 0.004, "1 %", "speaker.wave.2"},
        {0.015, 0.015, "2 %", "speaker.wave.2"},
        {0.5, 0.5, "50 %", "speaker.wave.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // Each stored form takes its own path into defaults: removed, written as a string, or
        // written as a double.
        if (!c.stored.isValid())
            environment.defaults().remove(SwitchSound::volumeKey);
        else if (c.stored.typeId() == QMetaType::QString)
            environment.defaults().setString(SwitchSound::volumeKey, c.stored.toString());
        else
            environment.defaults().setDouble(SwitchSound::volumeKey, c.stored.toDouble());
        m_page.reset();
        EXPECT_EQ(page().volume(), c.volume);
        EXPECT_EQ(page().volumeText(), c.text);
        EXPECT_EQ(page().volumeSymbol(), c.symbol);
    }

    // Its first value is not written; every change is, and letting go at 0 plays nothing.
    environment.defaults().remove(SwitchSound::volumeKey);
    m_page.reset();
    // Setting the value the page already holds writes nothing, so the key stays absent.
    page().setVolume(1);
    EXPECT_FALSE(environment.defaults().doubleValue(SwitchSound::volumeKey).has_value());
    page().setVolume(0);
    EXPECT_EQ(environment.defaults().doubleValue(SwitchSound::volumeKey), 0.0);
    page().volumeReleased();
    EXPECT_EQ(plays, 0);
    page().setVolume(0.3);
    // NaN is ignored, so 0.3 stays stored.
    page().setVolume(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(environment.defaults().doubleValue(SwitchSound::volumeKey), 0.3);
    // Letting go plays once at 0.3, where letting go at 0 played nothing.
    page().volumeReleased();
    EXPECT_EQ(plays, 1);
}

// A stored fade that matches a choice gives its index (0.25 gives 1, 3 gives 5) and NaN gives 0.
// Values such as 1.5 or 1e9 give -1.
TEST_F(SoundPagePresenterTest, AFadeNotAmongTheChoicesShowsNoneUntilOneIsPicked)
{
    const struct {
        double stored;
        int index;
    } cases[] = {
        {1.5, -1}, {0.25, 1}, {3, 5}, {std::nan(""), 0}, {1e9, -1},
    };
    for (const auto& c : cases) {
        environment.defaults().setDouble(Tuner::stationFadeSecondsKey, c.stored);
        m_page.reset();
        EXPECT_EQ(page().fadeIndex(), c.index) << c.stored;
    }
    environment.defaults().setDouble(Tuner::stationFadeSecondsKey, 1.5);
    m_page.reset();
    page().chooseFade(1);
    // Index 6 is out of range and ignored, leaving the choice at 1.
    page().chooseFade(6);
    EXPECT_EQ(page().fadeIndex(), 1);
    EXPECT_EQ(environment.defaults().doubleValue(Tuner::stationFadeSecondsKey), 0.25);
    // Tuner reads the same key, so the choice takes effect there too.
    EXPECT_EQ(Tuner::stationFadeSeconds(), 0.25);
}

TEST_F(SoundPagePresenterTest, AnImportedSoundIsChosenAndNamedWhileABadOneLeavesEverythingAsItWas)
{
    EXPECT_FALSE(page().ownSound());
    EXPECT_FALSE(page().hasOwnName());
    EXPECT_EQ(page().menuLabel(), QStringLiteral("Car Radio Clunk"));
    EXPECT_EQ(page().switchDetail(), QStringLiteral("A car radio's push-button clunk, or a file of your own."));

    const QString name = QStringLiteral("A Door Closing Softly At Night.AIFF");
    ASSERT_TRUE(import(chosen(name, bytesOf(fixture(QStringLiteral("tone.aiff"))))));
    EXPECT_TRUE(page().ownSound());
    EXPECT_EQ(page().ownName(), name);
    // The 35-character name is shortened by shortName for the menu.
    EXPECT_EQ(page().menuLabel(), QStringLiteral("A Door Cl…ght.AIFF"));
    EXPECT_EQ(page().switchDetail(), QStringLiteral("Your own sound, up to 3 seconds of it."));
    EXPECT_EQ(plays, 1);
    // The new buffer's 22050 rate is already in place when the single play is counted.
    EXPECT_EQ(SwitchSound::shared().buffer()->sampleRate, 22050);  // in place before it is heard
    EXPECT_TRUE(alerts.isEmpty());
    const QByteArray kept = bytesOf(AppFolders::applicationPath(QStringLiteral("switch.aiff")));
    ASSERT_FALSE(kept.isEmpty());

    // Text named like a sound: the alert names the file, and nothing changes.
    EXPECT_FALSE(import(chosen(QStringLiteral("notes.wav"), "just some text, not a sound at all")));
    EXPECT_EQ(alerts, (QStringList{"Mivaro can't use “notes.wav”",
                                   "Try another file, for example a WAV, AIFF, M4A or MP3. Your switch sound stays "
                                   "as it was."}));
    EXPECT_EQ(page().ownName(), name);
    EXPECT_TRUE(page().ownSound());
    // The stored copy keeps its earlier bytes, and no switch.wav is left beside it.
    EXPECT_EQ(bytesOf(AppFolders::applicationPath(QStringLiteral("switch.aiff"))), kept);
    EXPECT_FALSE(QFile::exists(AppFolders::applicationPath(QStringLiteral("switch.wav"))));
    EXPECT_EQ(plays, 1);

    // Back to the clunk and again to the own sound; once its file is gone the choice stays off.
    // Each choice is heard once its sound is decoded.
    const auto heard = [this](int times) { return QTest::qWaitFor([&] { return plays == times; }, 20000); };
    page().chooseOwnSound(false);
    EXPECT_FALSE(page().ownSound());
    EXPECT_EQ(environment.defaults().boolValue(SwitchSound::customKey), false);
    EXPECT_TRUE(heard(2)) << "no play after choosing the clunk";
    EXPECT_EQ(SwitchSound::shared().buffer()->sampleRate, SoundBuffer::synthesisRate);
    page().chooseOwnSound(true);
    EXPECT_TRUE(page().ownSound());
    EXPECT_TRUE(heard(3)) << "no play after choosing the own sound";
    EXPECT_EQ(SwitchSound::shared().buffer()->sampleRate, 22050);
    // With the stored copy gone, choosing the own sound turns itself off but still plays.
    QFile::remove(AppFolders::applicationPath(QStringLiteral("switch.aiff")));
    page().chooseOwnSound(true);
    EXPECT_FALSE(page().ownSound());
    EXPECT_TRUE(heard(4)) << "no play after the own file went";
    // appeared() re-reads state, and the own name is dropped once its file is gone.
    page().appeared();
    EXPECT_FALSE(page().hasOwnName());
}

TEST_F(SoundPagePresenterTest, AnApplicationFolderThatCannotBeWrittenRefusesTheImport)
{
    // A file where the folder should be: no one, not even root, writes into it.
    const QString folder = AppFolders::applicationFolder();
    // The folder is replaced by an empty file of the same path, so the copy cannot be written.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(import(chosen(QStringLiteral("tone.aiff"), bytesOf(fixture(QStringLiteral("tone.aiff"))))));
    EXPECT_EQ(alerts.value(0), QStringLiteral("Mivaro can't use “tone.aiff”"));
    EXPECT_FALSE(page().ownSound());
    EXPECT_FALSE(page().hasOwnName());
    EXPECT_FALSE(environment.defaults().stringValue(SwitchSound::nameKey).has_value());
    // Removes the blocking file; the next fixture's constructor recreates the folder.
    QFile::remove(folder);
}

// A chooser that records its message and types, then at once reports a cancel by passing no file.
class RecordingPanel final : public OpenFilePanel {
public:
    void chooseFile(const QString& message, const QStringList& types, Done done) override
    {
        asked << message;
        offered = types;
        done(std::nullopt);
    }
    QStringList asked, offered;
};

TEST_F(SoundPagePresenterTest, TheChooserAsksForTheSoundTypesAndACancelChangesNothing)
{
    RecordingPanel panel;
    // Installs the panel as the shared OpenFilePanel for this scope only.
    const SharedInstance<OpenFilePanel>::Scope installed(panel);
    page().chooseFile();
    EXPECT_EQ(panel.asked, QStringList{SoundPagePresenter::chooserMessage});
    EXPECT_EQ(panel.offered, SwitchSound::allowedTypes());
    // A cancel starts no import and raises no alert.
    EXPECT_FALSE(page().importing());
    EXPECT_TRUE(alerts.isEmpty());
}

} // namespace sound_page_presenter_test
