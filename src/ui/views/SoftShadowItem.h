#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <functional>

// A soft shadow, blurred in C++: a rounded rectangle (a circle when the radius is half
// the side), or a line of text when `text` is set, in `color`, blurred by `blur`
// points. The item stands `2 × blur` beyond the shape on every side, so the blur has
// room; the view places it so. Made again only when what it draws changes, and shown
// as a picture node over that image: the renderer draws it as it is, with no buffer
// of the item's own to fill and copy into at each change.
class SoftShadowItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SoftShadow)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY changed)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY changed)
    Q_PROPERTY(double spread READ spread NOTIFY spreadChanged)

public:
    explicit SoftShadowItem(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double blur() const { return m_blur; }
    void setBlur(double blur);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    QString text() const { return m_text; }
    void setText(const QString& text);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    // How far the item reaches beyond the shape on each side.
    double spread() const { return std::max(m_blur, 0.0) * 2; }

    // The shadow of a shape or text filling `points` less the blur's margin, at a pixel
    // ratio. Null for an empty size.
    static QImage make(QSizeF points, double ratio, const QColor& color, double blur, double radius,
                       const QString& text, const QFont& font);

    // Blurs the shadow now unless it is made, so a first frame only draws it.
    void makeAhead();
    // The same with the blur on a worker, for a window made ahead: then() runs on this
    // thread once the shadow is made (or is no longer wanted as it was asked for).
    void makeAhead(std::function<void()> then);
    // The shadow as made, null until it is: a new one each time it is made.
    QImage shadow() const { return m_shadow; }

Q_SIGNALS:
    void changed();
    // Only the blur moves the spread: a size change must not, or margins set from it would loop.
    void spreadChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    void remake();
    // make()'s two parts: the shape or text, unblurred, then its blur.
    static QImage drawn(QSizeF points, double ratio, const QColor& color, double blur, double radius,
                        const QString& text, const QFont& font);
    static QImage blurred(const QImage& drawn, double blur, double ratio);

    QColor m_color = Qt::black;
    double m_blur = 0;
    double m_radius = 0;
    QString m_text;
    QFont m_font;
    QImage m_shadow;
    // The shadow was made again since the node took it.
    bool m_shadowChanged = false;
    // Counts the changes of what it draws: a blur made off the thread for an earlier one is dropped.
    quint64 m_made = 0;
};
