#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Transition;

// One line of text whose identity is its content: a new text comes in as the one
// shown goes, both fading over the change's duration, eased in and out on the
// shared clock; a change without a duration stands at once. Main thread only.
class TextCrossFade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by full screen's song presenter")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QString previous READ previous NOTIFY textChanged)
    // 0: the previous text shows alone; 1: the text alone.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

public:
    explicit TextCrossFade(QObject* parent = nullptr);

    QString text() const { return m_text; }
    // The text going, while it fades.
    QString previous() const { return m_previous; }
    double progress() const;
    // A change fades over seconds from what shows now (at once for none).
    void setText(const QString& text, double seconds);

Q_SIGNALS:
    void textChanged();
    void progressChanged();

private:
    QString m_text;
    QString m_previous;
    Transition* m_fade;
};
