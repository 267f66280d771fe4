/*
 * Uninstalls a destroyed panel from the shared slot, and lists the MIME types Qt's image reader
 * supports as strings.
 */
#include "platform/screen/OpenFilePanel.h"

#include <QImageReader>

OpenFilePanel::~OpenFilePanel()
{
    SharedInstance<OpenFilePanel>::uninstall(*this);
}

QStringList OpenFilePanel::imageTypes()
{
    QStringList types;
    for (const QByteArray& type : QImageReader::supportedMimeTypes())
        types.append(QString::fromLatin1(type));
    return types;
}
