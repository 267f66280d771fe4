#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The small square picture of a station or album row in the settings: the cover
// filling the square when there is one, else the initials on the theme's panel
// gradient in its ink, redrawn when the theme changes. Rounded, faintly outlined.
class StationThumbItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(StationThumb)
    // Reset (undefined): no picture, the initials.
    Q_PROPERTY(QImage image READ image WRITE setImage RESET resetImage NOTIFY changed)
    Q_PROPERTY(QString initials READ initials WRITE setInitials NOTIFY changed)

public:
    explicit StationThumbItem(QQuickItem* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    void resetImage() { setImage(QImage()); }
    QString initials() const { return m_initials; }
    void setInitials(const QString& initials);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    QImage m_image;
    QString m_initials;
};
