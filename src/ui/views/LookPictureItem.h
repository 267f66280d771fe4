#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The Themes page's pictures, drawn from the look as it stands and redrawn on
// any change of it (also while the colour picker edits): a theme's miniature of
// the player, an app icon (or its placeholder when there is no picture), or the
// Custom colours' swatch.
class LookPictureItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(LookPicture)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY changed)
    // A ThemeStyle for a miniature, an AppIconStyle for an icon.
    Q_PROPERTY(int style READ style WRITE setStyle NOTIFY changed)
    // The Sky icon in the Custom colours.
    Q_PROPERTY(bool custom READ custom WRITE setCustom NOTIFY changed)
    // The placeholder's colour, the secondary text's.
    Q_PROPERTY(QColor placeholder READ placeholder WRITE setPlaceholder NOTIFY changed)
    // Whether the icon drawn is the placeholder (no image for its picture).
    Q_PROPERTY(bool showsPlaceholder READ showsPlaceholder NOTIFY changed)

public:
    enum class Kind { ThemeMiniature, AppIcon, CustomSwatch };
    Q_ENUM(Kind)

    explicit LookPictureItem(QQuickItem* parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    int style() const { return m_style; }
    void setStyle(int style);
    bool custom() const { return m_custom; }
    void setCustom(bool custom);
    QColor placeholder() const { return m_placeholder; }
    void setPlaceholder(const QColor& colour);
    bool showsPlaceholder() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    template <typename T>
    void assign(T& field, const T& value);
    void paintMiniature(QPainter& painter) const;
    void paintIcon(QPainter& painter) const;
    QImage iconImage() const;

    Kind m_kind = Kind::ThemeMiniature;
    int m_style = 0;
    bool m_custom = false;
    QColor m_placeholder = Qt::gray;
};
