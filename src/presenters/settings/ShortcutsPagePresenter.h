#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QStringList>
#include <QVariantList>

class Lineup;
class StationList;

// The Launcher & Commands page: Mivaro's actions as mivaroctl commands, with the
// first station of the dial as the example, and the launcher's actions.
class ShortcutsPagePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings scene")
    Q_PROPERTY(QString sampleStation READ sampleStation NOTIFY changed)
    // Rows of symbol, title (what the command does) and the mivaroctl command.
    Q_PROPERTY(QVariantList examples READ examples NOTIFY changed)
    Q_PROPERTY(QString footnote READ footnote NOTIFY changed)
    Q_PROPERTY(QString helpCommand READ helpCommand CONSTANT)

public:
    explicit ShortcutsPagePresenter(const Lineup& lineup, const StationList& stationList, QObject* parent = nullptr);

    // The first real station of the dial, or "Sunday Soul".
    QString sampleStation() const;
    struct Example {
        QString symbol;
        QString title;
    };
    QList<Example> exampleList() const;
    QVariantList examples() const;
    QString footnote() const;
    QString helpCommand() const { return QStringLiteral("mivaroctl --help"); }

    // A command line the shell hands over word for word.
    static QString shellCommand(const QStringList& arguments);

Q_SIGNALS:
    void changed();

private:
    const Lineup& m_lineup;
    const StationList& m_stationList;
};
