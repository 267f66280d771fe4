#include "FileDialogOpenPanel.h"

#include <QFileDialog>
#include <QMimeDatabase>
#include <QStringList>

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
    auto* dialog = new QFileDialog(nullptr, message);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(nameFilter(mimeTypes));
    // Modal for the application, like a panel run modally, but without a nested
    // event loop: the answer comes through finished.
    dialog->setWindowModality(Qt::ApplicationModal);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty())
            done(files.first());
        else
            done(std::nullopt);
    });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
