#pragma once

#include "CornerWidgets.h"

#include "look/Appearance.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class FullScreenSettings;
class FullScreenState;

// One corner of full screen: the widget it shows and where (lifted or hidden over
// the controls bar and the list of dials), or, while widgets are edited, its edit cell: the caption of an
// empty corner, the fill and border that say whether it is selected or a move
// target, and the remove button of a placed widget. Lengths in points.
class CornerCellPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the corners layer")
    Q_PROPERTY(QString corner READ corner CONSTANT)
    Q_PROPERTY(bool top READ top CONSTANT)
    Q_PROPERTY(bool trailing READ trailing CONSTANT)
    Q_PROPERTY(double boxWidth READ boxWidth CONSTANT)
    Q_PROPERTY(double boxHeight READ boxHeight CONSTANT)
    Q_PROPERTY(QString widget READ widget NOTIFY changed)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(bool live READ live NOTIFY changed)
    Q_PROPERTY(double opacity READ opacity NOTIFY changed)
    Q_PROPERTY(double lift READ lift NOTIFY changed)
    Q_PROPERTY(bool selected READ selected NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill NOTIFY changed)
    Q_PROPERTY(QColor border READ border NOTIFY changed)
    Q_PROPERTY(double borderWidth READ borderWidth NOTIFY changed)
    Q_PROPERTY(bool dashed READ dashed NOTIFY changed)
    Q_PROPERTY(QString removeHelp READ removeHelp NOTIFY changed)

public:
    static constexpr double width = 400;
    static constexpr double topHeight = 164;
    static constexpr double bottomHeight = 136;
    // How far a clickable widget in a bottom corner rises over the controls bar.
    static constexpr double liftOverControls = 84;

    CornerCellPresenter(FullScreenCorner corner, FullScreenSettings& settings, FullScreenState& state,
                        Appearance& look = Appearance::shared(), QObject* parent = nullptr);

    FullScreenCorner cornerValue() const { return m_corner; }
    QString corner() const { return cornerText(m_corner); }
    bool top() const { return cornerIsTop(m_corner); }
    bool trailing() const { return cornerIsTrailing(m_corner); }
    double boxWidth() const { return width; }
    double boxHeight() const { return top() ? topHeight : bottomHeight; }

    std::optional<FullScreenWidget> placed() const;
    // The widget's stored text; empty for an empty corner.
    QString widget() const;
    bool editing() const;
    // The widgets invite interaction: the controls show and the editor is closed.
    bool live() const;
    // Over the controls bar, Up Next and the clock hide and the others rise; the
    // bottom-left widget hides while the list of dials is open over it.
    double opacity() const;
    double lift() const;

    // The edit cell.
    bool selected() const;
    // An empty corner's caption: MOVE HERE while another corner's widget waits to
    // move, PICK A WIDGET when selected, else the corner's name in capitals.
    QString caption() const;
    QString help() const;
    QColor fill() const;
    QColor border() const;
    double borderWidth() const;
    // An empty corner's border is dashed.
    bool dashed() const;
    // The remove button's help; empty for an empty corner, which has none.
    QString removeHelp() const;

    Q_INVOKABLE void click();
    Q_INVOKABLE void remove();

Q_SIGNALS:
    void changed();

private:
    bool overControls() const;
    bool movePending() const;

    FullScreenCorner m_corner;
    FullScreenSettings& m_settings;
    FullScreenState& m_state;
    Appearance& m_look;
};
