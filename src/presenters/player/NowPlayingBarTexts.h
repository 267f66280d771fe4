#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The now-playing bar's fixed texts: the badges, the tuning word and the swipe
// hint's options with the choice among them for the room the view has.
class NowPlayingBarTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the now-playing bar")
    Q_PROPERTY(QString pausedBadge READ pausedBadge CONSTANT)
    Q_PROPERTY(QString pausedHelp READ pausedHelp CONSTANT)
    Q_PROPERTY(QString previewBadge READ previewBadge CONSTANT)
    Q_PROPERTY(QString tuningWord READ tuningWord CONSTANT)
    Q_PROPERTY(QString swipeLead READ swipeLead CONSTANT)

public:
    using QObject::QObject;

    static QString pausedBadge();
    static QString pausedHelp();
    static QString previewBadge();
    static QString tuningWord();
    static QString swipeLead();

    // The swipe hint's suffixes, best first, and which one to show for the widths
    // the view measured (lead and suffix together) in the room it has.
    Q_INVOKABLE QStringList swipeSuffixes() const;
    Q_INVOKABLE int swipeOption(const QList<double>& widths, double available) const;
};
