#pragma once

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A small picture stretched over the whole item with smooth filtering by the
// renderer, not by painting: full screen's backdrop is made small (blurred this much
// it holds no detail) and shown screen-wide without a full-size copy.
class StretchedPictureItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(StretchedPicture)
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)

public:
    explicit StretchedPictureItem(QQuickItem* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);

Q_SIGNALS:
    void imageChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    QImage m_image;
    bool m_imageChanged = false;
};
