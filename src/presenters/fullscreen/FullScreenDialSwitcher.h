#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class FullScreenState;
class StationList;

// Full screen's dial switcher: the current dial's name in the bottom bar, shown
// with two dials or more, and the list it opens. Lengths are design numbers; the
// view multiplies them by k.
class FullScreenDialSwitcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by full screen's bar")
    Q_PROPERTY(bool shown READ shown NOTIFY dialsChanged)
    Q_PROPERTY(QString name READ name NOTIFY dialsChanged)
    Q_PROPERTY(bool nameClipped READ nameClipped NOTIFY dialsChanged)
    Q_PROPERTY(bool compactWidgets READ compactWidgets NOTIFY dialsChanged)
    Q_PROPERTY(QVariantList dials READ dials NOTIFY dialsChanged)
    Q_PROPERTY(bool open READ open NOTIFY openChanged)
    Q_PROPERTY(QString help READ help CONSTANT)
    Q_PROPERTY(double listWidth MEMBER listWidth CONSTANT)

public:
    static constexpr double nameLimit = 340;          // points at 21 pt semibold, unscaled
    static constexpr double compactNameLimit = 240;   // with two dials: the widgets button shrinks
    static constexpr double nameSize = 21;
    // The dial list is never wider than a corner's box, so the song block, which keeps
    // clear of the boxes, keeps clear of the open list too: longer names are cut.
    static constexpr double listWidth = 400;

    FullScreenDialSwitcher(StationList& stationList, FullScreenState& state, QObject* parent = nullptr);

    bool shown() const;
    // The current dial's name, or "Dial" when dialID names none.
    QString name() const;
    // The name's width in the system font at 21 pt semibold, unscaled.
    static double nameWidth(const QString& name);
    bool nameClipped() const;
    // The widgets button beside a long name shows its symbol alone.
    bool compactWidgets() const;
    // One map per dial: id, name, current.
    QVariantList dials() const;
    bool open() const;
    static QString help() { return QStringLiteral("Switch dials"); }

    // Opens or closes the list (opening keeps the controls up longer).
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void choose(const QString& id);

Q_SIGNALS:
    void dialsChanged();
    void openChanged();

private:
    StationList& m_stationList;
    FullScreenState& m_state;
};
