#include "FileDialogImagePanel.h"

#include <QFileDialog>
#include <QImageReader>
#include <QStringList>

namespace {

// "Images (*.png *.jpg …)" from the formats this Qt reads.
QString imageFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format).toLower());
    patterns.removeDuplicates();
    return QStringLiteral("Images (") + patterns.join(u' ') + u')';
}

} // namespace

void FileDialogImagePanel::chooseImageFile(const QString& message, Done done)
{
    auto* dialog = new QFileDialog(nullptr, message);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(imageFilter());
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
