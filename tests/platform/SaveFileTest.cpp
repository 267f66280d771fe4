/*
 * Checks saveFile against a table of starting folders and against a full disk. On success the file
 * must hold exactly the new bytes, and on failure a non-empty reason must come back. In both cases
 * the folder afterwards must hold only the expected entries, so any leftover temporary file fails
 * the case. Each case gets its own temporary folder, seeded by the case's before function. The
 * full-disk test mounts a small tmpfs and therefore runs only as root.
 */
#include "platform/files/SaveFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <functional>

namespace save_file_test {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file gives marker text, so comparing it with the expected bytes fails instead
    // of matching an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool writePlain(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opened and every byte went out in the one write call.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct SaveCase {
    const char* name;
    QString path;                                     // inside the test's folder
    std::function<bool(const QString& root)> before;  // what is there already
    std::optional<QString> reason;                    // nothing: written; "": any reason
    QStringList after;                                // every entry below the folder, afterwards
};

// Lets gtest print a case by its name alone.
void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

class SaveFileTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveFileTest, WritesTheWholeFileOrSaysWhyNotAndLeavesNoTrace)
{
    const SaveCase& c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    if (c.before) {
        ASSERT_TRUE(c.before(root.path()));
    }
    const QString path = root.filePath(c.path);
    // The explicit length of 24 keeps the zero byte and what follows it; built from the literal
    // alone, the array would stop at the zero.
    const QByteArray bytes("new contents\0with a zero", 24);

    const std::optional<QString> reason = saveFile(path, bytes);

    if (!c.reason) {
        EXPECT_EQ(reason, std::nullopt) << reason.value_or(QString()).toStdString();
        EXPECT_EQ(readFile(path), bytes);
    } else {
        ASSERT_TRUE(reason.has_value());
        EXPECT_FALSE(reason->isEmpty());
        // An empty expected reason accepts any wording, as for a path that is a folder.
        if (!c.reason->isEmpty()) {
            EXPECT_EQ(*reason, *c.reason);
        }
    }
    QStringList entries;
    // Hidden entries are listed too, so a leftover dot-file would still show up.
    QDirIterator it(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(root.path()).relativeFilePath(it.next());
    entries.sort();
    EXPECT_EQ(entries, c.after) << "no temporary file stays behind";
}

// In folder_is_a_file, a plain file named x sits where the folder must go, so the save fails with
// that exact reason and x stays. In path_is_a_folder the folder and its content stay as they were.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveFileTest,
    ::testing::Values(
        SaveCase{"new_file", "a.txt", {}, std::nullopt, {"a.txt"}},
        SaveCase{"folder_missing_is_made", "x/a.txt", {}, std::nullopt, {"x", "x/a.txt"}},
        SaveCase{"longer_file_replaced_whole", "a.txt",
                 [](const QString& root) { return writePlain(root + "/a.txt", QByteArray(100, 'o')); },
                 std::nullopt, {"a.txt"}},
        SaveCase{"folder_is_a_file", "x/a.txt",
                 [](const QString& root) { return writePlain(root + "/x", "in the way"); },
                 QString("the folder could not be made"), {"x"}},
        SaveCase{"path_is_a_folder", "x",
                 [](const QString& root) { return QDir(root).mkpath("x/kept"); }, QString(), {"x", "x/kept"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A small file system of its own, filled up: the save says so in the user's words and
// the old file stays whole. Mounting needs root; elsewhere the test is skipped.
TEST(SaveFileOnAFullDisk, SaysTheDiskIsFullAndKeepsTheOldFile)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Because of the short-circuit, mount is tried only as root; any failure skips the test.
    if (geteuid() != 0 || ::mount("tmpfs", QFile::encodeName(root.path()).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    // Detaches the mount on every exit from the test, including failed assertions, so the
    // temporary folder can then be removed.
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(root.path())};

    const QString path = root.filePath("recap.png");
    ASSERT_TRUE(writePlain(path, "the old picture"));
    {
        // Unbuffered 4096-byte writes continue until one falls short, so the file system is full
        // before the save; the inner scope closes the filler first.
        QFile filler(root.filePath("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }

    // 32 KiB cannot fit in what is left, so the save must fail with this text meant for the user.
    EXPECT_EQ(saveFile(path, QByteArray(32 * 1024, 'p')), QString("The disk is full."));
    EXPECT_EQ(readFile(path), "the old picture");
    // Only the two files remain: whatever the save wrote is gone.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "recap.png"}));
}

} // namespace save_file_test
