#pragma once

#include <QImage>
#include <QObject>
#include <QtQml/qqml.h>

// Qt types the presenters hand to the views that no QML module declares. QML only
// passes them on (a presenter's picture to a picture item), so they have no name there.
struct QImageForeign {
    Q_GADGET
    QML_FOREIGN(QImage)
    QML_ANONYMOUS
};
