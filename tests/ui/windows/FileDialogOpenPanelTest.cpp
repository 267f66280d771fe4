/*
 * Checks the open-file panel, which keeps one QFileDialog as a top-level window and reuses it for
 * every chooseFile request. Each request's Done callback gets its answer once: a path when the
 * dialog is accepted, nullopt when it is rejected or a newer request takes the dialog over. The
 * fixture finds the dialog among the top-level widgets, records answers in order, makes empty
 * files in a temporary folder and waits for the dialog's file-system model to list them. The
 * dialog's folder model watches nothing and lists its folders again each time the dialog opens.
 */
#include "ui/windows/FileDialogOpenPanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace file_dialog_open_panel_test {

class FileDialogOpenPanelTest : public ::testing::Test {
protected:
    FileDialogOpenPanelTest()
    {
        // The dialog writes Qt's file dialog settings as it goes: here, not in the user's folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    }

    static QFileDialog* dialog()
    {
        // The first file dialog among the top-level widgets, or nullptr; the tests expect the
        // panel to make only one.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* fileDialog = qobject_cast<QFileDialog*>(widget))
                return fileDialog;
        return nullptr;
    }

    // Dereferences dialog(), so it may be used only while a dialog exists.
    static QLineEdit* nameField() { return dialog()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

    OpenFilePanel::Done record()
    {
        // Appends every answer, nullopt for a cancel, so answers.size() counts how many times
        // requests were answered.
        return [this](std::optional<QString> path) { answers.push_back(std::move(path)); };
    }

    // A file in the folder (or a folder in it), made empty.
    QString makeFile(const QString& name)
    {
        // Makes the name's parent folder first: "typed" for "typed/a.wav", the folder itself for
        // "a.wav". The file is created empty and closed when QFile goes, and its absolute path is
        // returned.
        QDir(folder.path()).mkpath(QFileInfo(name).path());
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(file.fileName());
        return file.fileName();
    }

    // Once the dialog's folder model lists `count` entries in the folder (or a folder in it).
    bool waitForListed(int count, const QString& name = QString())
    {
        auto* folders = dialog()->findChild<QFileSystemModel*>();
        const QString path = name.isEmpty() ? folder.path() : folder.filePath(name);
        // Rows under the folder's index in the model; listing comes from the model's own thread,
        // so the check is polled.
        const bool listed = QTest::qWaitFor([&] { return folders->rowCount(folders->index(path)) == count; }, 20000);
        // A failure is recorded here, and false lets the caller stop with ASSERT.
        if (!listed)
            ADD_FAILURE() << "waited 20 s for the dialog to list " << count << " entries in " << qPrintable(path);
        return listed;
    }

    // Looked up by extension alone, so no file has to exist.
    const QString wav = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.wav"), QMimeDatabase::MatchExtension).name();
    QTemporaryDir settingsFolder;
    QTemporaryDir folder;
    std::vector<std::optional<QString>> answers;
    // Declared last, so it is destroyed before the temporary folders are removed.
    FileDialogOpenPanel panel;
};

TEST_F(FileDialogOpenPanelTest, OneDialogAnswersEachRequestOnceAndIsOnlyHiddenBetweenThem)
{
    const QString chosen = makeFile(QStringLiteral("clunk.wav"));
    panel.chooseFile(QStringLiteral("Choose a short sound"), {wav}, record());
    const QPointer<QFileDialog> first = dialog();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Choose a short sound"));
    EXPECT_TRUE(first->nameFilters().join(u' ').contains(QStringLiteral("*.wav")));

    nameField()->setText(chosen);
    // Typing a name opens the field's completion list, a window of its own.
    QWidget* completions = nameField()->completer()->popup();
    completions->show();
    // Called through the meta-object, as the dialog's own OK button would be.
    QMetaObject::invokeMethod(first, "accept");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], chosen);
    // The QPointer shows the dialog was only hidden, not deleted.
    ASSERT_TRUE(first) << "the dialog went with its answer";
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(completions->isVisible()) << "the name's completion list stayed open over the window";

    // The next request, of other types, in the same dialog: no file of the last one named.
    panel.chooseFile(QStringLiteral("Choose a cover"), {QStringLiteral("image/png")}, record());
    // The same dialog object, retitled, with the last name cleared.
    EXPECT_EQ(dialog(), first.data());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Choose a cover"));
    EXPECT_TRUE(nameField()->text().isEmpty());
    first->reject();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], std::nullopt);
}

TEST_F(FileDialogOpenPanelTest, ARequestWhileTheDialogIsOpenTakesItOverAndTheEarlierOneIsCancelled)
{
    const QString chosen = makeFile(QStringLiteral("clunk.wav"));
    // Starts as a non-null value, so the check below shows the callback really ran with nullopt.
    std::optional<QString> earlier = QStringLiteral("no answer");
    panel.chooseFile(QStringLiteral("Choose a cover"), {QStringLiteral("image/png")},
                     [&](std::optional<QString> path) { earlier = std::move(path); });
    panel.chooseFile(QStringLiteral("Choose a short sound"), {wav}, record());
    // The earlier request is cancelled at once, before the new one gets any answer.
    EXPECT_EQ(earlier, std::nullopt);
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Choose a short sound"));

    nameField()->setText(chosen);
    QMetaObject::invokeMethod(dialog(), "accept");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], chosen);
}

TEST_F(FileDialogOpenPanelTest, TheDialogWatchesNoFolderAndListsEveryFolderItListedAfreshWhenItOpensAgain)
{
    makeFile(QStringLiteral("a.wav"));
    makeFile(QStringLiteral("typed/a.wav"));
    panel.chooseFile(QStringLiteral("Choose a short sound"), {wav}, record());
    const QString before = folder.filePath(QStringLiteral("before"));
    ASSERT_TRUE(QDir().mkpath(before));
    // "before" is visited first, then the folder, so "before" lies one step back in the dialog's
    // history.
    dialog()->setDirectory(before);
    dialog()->setDirectory(folder.path());
    auto* folders = dialog()->findChild<QFileSystemModel*>();
    // A folder listed without being opened, as the name field's completion lists one.
    folders->fetchMore(folders->index(folder.filePath(QStringLiteral("typed"))));
    // a.wav, typed and before.
    ASSERT_TRUE(waitForListed(3));
    ASSERT_TRUE(waitForListed(1, QStringLiteral("typed")));
    EXPECT_TRUE(folders->testOption(QFileSystemModel::DontWatchForChanges));
    dialog()->reject();

    // Unseen until it opens again.
    makeFile(QStringLiteral("b.wav"));
    makeFile(QStringLiteral("typed/b.wav"));
    // Files made while the dialog was hidden appear only now that it opens again: 4 entries with
    // b.wav.
    panel.chooseFile(QStringLiteral("Choose a short sound"), {wav}, record());
    EXPECT_EQ(QDir(dialog()->directory()).absolutePath(), QDir(folder.path()).absolutePath());
    EXPECT_TRUE(waitForListed(4));
    // The folders listed again are no visits: one step back is where it was before.
    dialog()->findChild<QToolButton*>(QStringLiteral("backButton"))->click();
    // The relisting adds no history, so one step back is still "before".
    EXPECT_EQ(dialog()->directory().absolutePath(), before);
    dialog()->setDirectory(folder.filePath(QStringLiteral("typed")));
    // "typed" is listed again too, now with a.wav and b.wav.
    EXPECT_TRUE(waitForListed(2, QStringLiteral("typed")));
    dialog()->reject();
}

} // namespace file_dialog_open_panel_test
