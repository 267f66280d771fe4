/*
 * Tests AutostartEntry, the LoginItem that registers the program by writing a desktop entry file
 * into an autostart folder, with everything kept under a temporary directory. The fixture makes
 * entries for one folder and one program path, and put stages whatever file was there before. The
 * tests cover writing and removing the entry, an entry left under an earlier file name, files that
 * are not ours or are broken, a folder that cannot be made, and the escaping of the Exec value,
 * which is checked by reading it back the way a launcher would.
 */
#include "platform/desktop/LoginItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace login_item_test {

class AutostartEntryTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    // The folder does not exist until put or setRegistered makes it; it goes with the temporary
    // root when the fixture ends.
    QString folder = root.path() + QStringLiteral("/autostart");
    QString program = QStringLiteral("/opt/Mivaro/bin/mivaro");

    AutostartEntry entry() const { return AutostartEntry(folder, program); }
    // The default name is the entry's own file name, so put stages what the entry will find at its
    // path.
    void put(const QByteArray& bytes, const QString& name = QStringLiteral("com.tolvanhurst.mivaro.desktop")) const
    {
        // mkpath comes first because the autostart folder may not exist yet.
        QDir().mkpath(folder);
        QFile file(folder + u'/' + name);
        // An ASSERT inside a void helper returns from put only; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(AutostartEntryTest, RegisteringWritesTheEntryAndUnregisteringRemovesIt)
{
    AutostartEntry item = entry();
    EXPECT_EQ(item.status(), LoginItem::Status::NotRegistered);
    // setRegistered returns an optional failure message, so an empty result means success.
    EXPECT_FALSE(item.setRegistered(true));
    EXPECT_EQ(item.status(), LoginItem::Status::Enabled);
    QFile file(item.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    // The newlines on either side make this match a whole Exec line, not a prefix of a longer
    // value.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=/opt/Mivaro/bin/mivaro\n")));
    file.close();
    EXPECT_FALSE(item.setRegistered(false));
    EXPECT_FALSE(QFile::exists(item.path()));
    EXPECT_EQ(item.status(), LoginItem::Status::NotRegistered);
}

TEST_F(AutostartEntryTest, TheEntryIsNamedAsTheLauncherEntryAndAnEarlierOneOfOursGoesWithTheNextChange)
{
    EXPECT_EQ(QFileInfo(entry().path()).fileName(), QStringLiteral("com.tolvanhurst.mivaro.desktop"));
    const QString earlier = folder + QStringLiteral("/mivaro.desktop");
    const QByteArray ours = "[Desktop Entry]\nType=Application\nExec=/opt/Mivaro/bin/mivaro\n";
    // Each pass restages the earlier entry; both turning on and turning off must remove it and
    // leave only the new file, or no file.
    for (const bool on : {true, false}) {
        put(ours, QStringLiteral("mivaro.desktop"));
        AutostartEntry item = entry();
        EXPECT_EQ(item.status(), LoginItem::Status::Enabled) << "an earlier version's entry still starts Mivaro";
        EXPECT_FALSE(item.setRegistered(on));
        EXPECT_FALSE(QFileInfo::exists(earlier)) << on;
        EXPECT_EQ(QFileInfo::exists(item.path()), on);
        EXPECT_EQ(item.status(), on ? LoginItem::Status::Enabled : LoginItem::Status::NotRegistered);
    }
    // Another program's file of that name is not ours: it stays.
    put("[Desktop Entry]\nExec=/usr/bin/other\n", QStringLiteral("mivaro.desktop"));
    // Both calls succeed, yet the other program's file survives them.
    EXPECT_FALSE(entry().setRegistered(true));
    EXPECT_FALSE(entry().setRegistered(false));
    EXPECT_TRUE(QFileInfo::exists(earlier));
}

TEST_F(AutostartEntryTest, ABrokenEntryReadsOffAndIsSetAsideWhenTurnedOn)
{
    // Every case is a file at the entry's own path that must read as NotRegistered: missing the
    // section, another program's Exec, Hidden=true, unreadable bytes, or a directory.
    const struct {
        const char* name;
        QByteArray bytes;
        bool folder;
    } cases[] = {
        {"no desktop entry", "[Other]\nExec=/opt/Mivaro/bin/mivaro\n", false},
        {"another program", "[Desktop Entry]\nType=Application\nExec=/usr/bin/other\n", false},
        {"hidden", "[Desktop Entry]\nExec=/opt/Mivaro/bin/mivaro\nHidden=true\n", false},
        {"binary", QByteArray("\0\1\2\3", 4), false},
        {"a folder", {}, true},
    };
    for (const auto& c : cases) {
        // Clearing the folder removes the previous case's entry and its set-aside copy, so the
        // cases stay independent.
        QDir(folder).removeRecursively();
        if (c.folder)
            QDir().mkpath(folder + QStringLiteral("/com.tolvanhurst.mivaro.desktop"));
        else
            put(c.bytes);
        AutostartEntry item = entry();
        EXPECT_EQ(item.status(), LoginItem::Status::NotRegistered) << c.name;
        // Off leaves what is not ours alone.
        EXPECT_FALSE(item.setRegistered(false)) << c.name;
        EXPECT_TRUE(QFileInfo::exists(item.path())) << c.name;
        // Turning on keeps the old file under the path plus ".set-aside" and then writes our entry
        // in its place.
        EXPECT_FALSE(item.setRegistered(true)) << c.name;
        EXPECT_EQ(item.status(), LoginItem::Status::Enabled) << c.name;
        EXPECT_TRUE(QFileInfo::exists(item.path() + QStringLiteral(".set-aside"))) << c.name;
    }
}

TEST_F(AutostartEntryTest, AFolderThatCannotBeMadeGivesTheReason)
{
    // The config folder is a file: no autostart folder can be made in it.
    QFile blocker(root.path() + QStringLiteral("/config"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path runs through a regular file, so no folder can be created on it.
    AutostartEntry item(blocker.fileName() + QStringLiteral("/autostart"), program);
    const std::optional<QString> failure = item.setRegistered(true);
    // Failure is reported as a non-empty message rather than a bare flag, and the status stays
    // NotRegistered.
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_EQ(item.status(), LoginItem::Status::NotRegistered);
}

// The Exec value, read back as a launcher does (the value's escapes, then the
// quoting rules, then "%%"), gives the program's path whole.
QString launchedProgram(const QString& value)
{
    // First pass: undo the string escapes of the file's value, mapping \n and \t to control
    // characters and any other escaped character to itself. A lone backslash at the end is kept.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
        } else {
            unescaped += value[i];
        }
    }
    QString program;
    // A quoted value drops its opening and closing quotes, since the loop stops before the last
    // character, and takes each character after a backslash literally.
    if (unescaped.startsWith(u'"')) {
        for (qsizetype i = 1; i + 1 < unescaped.size(); ++i) {
            if (unescaped[i] == u'\\')
                ++i;
            program += unescaped[i];
        }
    } else {
        program = unescaped;
    }
    // "%%" becomes "%" last, after the quoting has been undone.
    return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

TEST(AutostartExecTest, ProgramPathsWithReservedCharactersStayWhole)
{
    for (const char* path : {"/usr/bin/mivaro", "/home/a b/Mivaro App/mivaro", "/tmp/it's \"here\"/mivaro",
                             "/tmp/$HOME/`x`/mivaro", "/tmp/100%/mivaro", "/tmp/back\\slash/mivaro",
                             "/tmp/tab\there/mivaro"}) {
        const QString program = QString::fromUtf8(path);
        const QString value = AutostartEntry::execValue(program);
        // The value must stay on one line of the file, so even a path with a tab or newline has to
        // be written with escapes.
        EXPECT_FALSE(value.contains(u'\n'));
        EXPECT_EQ(launchedProgram(value), program) << value.toStdString();
    }
    // A space forces the whole path into double quotes.
    EXPECT_EQ(AutostartEntry::execValue(QStringLiteral("/home/a b/mivaro")), QStringLiteral("\"/home/a b/mivaro\""));
    // Inside quotes "$" takes a backslash, and the string escaping then doubles that backslash, so
    // the file holds "/tmp/\\$x".
    EXPECT_EQ(AutostartEntry::execValue(QStringLiteral("/tmp/$x")), QStringLiteral("\"/tmp/\\\\$x\""));
    // With nothing to quote, only the percent sign is doubled.
    EXPECT_EQ(AutostartEntry::execValue(QStringLiteral("/tmp/5%")), QStringLiteral("/tmp/5%%"));
}

} // namespace login_item_test
