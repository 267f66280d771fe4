#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A picture that fills its item (aspect kept, overflow cut), clipped to a rounded
// rectangle, at a colour saturation. Null pictures draw nothing.
class PictureItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(Picture)
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY changed)
    Q_PROPERTY(double saturation READ saturation WRITE setSaturation NOTIFY changed)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)

public:
    explicit PictureItem(QQuickItem* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    double saturation() const { return m_saturation; }
    void setSaturation(double saturation);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    bool empty() const { return m_image.isNull(); }

    void paint(QPainter* painter) override;

    // Draws a picture over rect as the item does: scaled to fill, centred, cut to
    // the rounded rectangle.
    static void paintFilled(QPainter& painter, const QRectF& rect, const QImage& picture, double cornerRadius);

Q_SIGNALS:
    void changed();

private:
    QImage m_image;
    double m_saturation = 1;
    double m_cornerRadius = 0;
    // The picture at the current saturation, made again only when either changes.
    QImage m_shown;
};
