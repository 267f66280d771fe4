#pragma once

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One line of plain text drawn once into a picture of its own, which the renderer
// copies in every frame that repaints it. The software painter draws glyphs over
// 64 pixels as outlines, again in each frame that repaints them: a large clock
// repainted its figures at each step of full screen's backdrop cross-fade. Sized as
// a Text of the same font: as wide as its advance, as tall as the font, with the
// baseline at the ascent.
class TextPictureItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TextPicture)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit TextPictureItem(QQuickItem* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const QFont& font() const { return m_font; }
    void setFont(const QFont& font);
    const QColor& color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void textChanged();
    void fontChanged();
    void colorChanged();

private:
    void measure();

    QString m_text;
    QFont m_font;
    QColor m_color = Qt::black;
};
