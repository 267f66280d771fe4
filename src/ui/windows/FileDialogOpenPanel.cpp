#include "FileDialogOpenPanel.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QSignalBlocker>
#include <QStringList>

#include <utility>

namespace {

// The folders below parent that the model has listed: the open one, those it
// was in before and those the name field's completion listed. Their parents are
// in the model too, listed or not.
void collectListed(const QFileSystemModel& folders, const QModelIndex& parent, QStringList& listed)
{
    for (int row = 0; row < folders.rowCount(parent); ++row) {
        const QModelIndex child = folders.index(row, 0, parent);
        if (!folders.isDir(child))
            continue;
        if (!folders.canFetchMore(child))
            listed.append(folders.filePath(child));
        collectListed(folders, child, listed);
    }
}

} // namespace

FileDialogOpenPanel::FileDialogOpenPanel() = default;

FileDialogOpenPanel::~FileDialogOpenPanel()
{
    m_done = nullptr;
    m_dialog.reset();
}

QString FileDialogOpenPanel::nameFilter(const QStringList& mimeTypes)
{
    const QMimeDatabase database;
    QStringList patterns;
    for (const QString& type : mimeTypes) {
        // File names are matched case by case here: "SOUND.WAV" is offered too.
        for (const QString& pattern : database.mimeTypeForName(type).globPatterns())
            patterns << pattern << pattern.toUpper();
    }
    patterns.removeDuplicates();
    return QStringLiteral("Supported Files (") + patterns.join(u' ') + u')';
}

void FileDialogOpenPanel::chooseFile(const QString& message, const QStringList& mimeTypes, Done done)
{
    const bool reopened = m_dialog != nullptr;
    if (!m_dialog) {
        m_dialog = std::make_unique<QFileDialog>(nullptr);
        m_dialog->setFileMode(QFileDialog::ExistingFile);
        m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
        // Modal for the application, like a panel run modally, but without a nested
        // event loop: the answer comes through finished.
        m_dialog->setWindowModality(Qt::ApplicationModal);
        QObject::connect(m_dialog.get(), &QFileDialog::finished, m_dialog.get(), [this](int result) { answer(result); });
    }
    Done earlier = std::exchange(m_done, std::move(done));
    m_dialog->setWindowTitle(message);
    m_dialog->setNameFilter(nameFilter(mimeTypes));
    // Opens in the folder it was left in, but with no file named yet: the last
    // request's file may be of a type this one does not take.
    if (auto* name = m_dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->clear();
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
    // The folder model of a dialog drawn by Qt; a desktop's own dialog has none.
    if (auto* folders = m_dialog->findChild<QFileSystemModel*>()) {
        folders->setOption(QFileSystemModel::DontWatchForChanges);
        if (reopened)
            listAfresh(*folders);
    }
    if (earlier)
        earlier(std::nullopt);
}

void FileDialogOpenPanel::listAfresh(QFileSystemModel& folders)
{
    // The model lists a folder again once it has been its root and is no longer:
    // each folder listed is made the root and left, quietly, so that the dialog's
    // back and forward steps stay as they were. The open one is listed now, the
    // others when they show.
    const QString folder = m_dialog->directory().absolutePath();
    QStringList listed;
    collectListed(folders, QModelIndex(), listed);
    {
        const QSignalBlocker quiet(&folders);
        for (const QString& path : std::as_const(listed))
            folders.setRootPath(path);
        folders.setRootPath(QString());
    }
    m_dialog->setDirectory(folder);
}

void FileDialogOpenPanel::answer(int result)
{
    // The name field's completion list is a window of its own: a dialog that is only
    // hidden would leave it open over the window it was asked from.
    if (auto* name = m_dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); name && name->completer())
        name->completer()->popup()->hide();
    const Done done = std::exchange(m_done, nullptr);
    if (!done)
        return;
    const QStringList files = m_dialog->selectedFiles();
    if (result == QDialog::Accepted && !files.isEmpty())
        done(files.first());
    else
        done(std::nullopt);
}
