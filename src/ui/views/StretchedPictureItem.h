#pragma once

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A picture over the whole item: copied as it is when it has the item's size in
// pixels (full screen's backdrop is made so), else stretched with smooth filtering
// by the renderer (the last picture, while one for a new size is made).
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
