#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class Appearance;
class Defaults;

// The Sound page: the switch sound (the clunk or the user's own file, imported
// off the main thread), its volume, a station's fade-in and the two player
// options. Its view state is read once when it is made and again after an import.
class SoundPagePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings scene")
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY changed)
    Q_PROPERTY(QString volumeText READ volumeText NOTIFY changed)
    Q_PROPERTY(QString volumeSymbol READ volumeSymbol NOTIFY changed)
    Q_PROPERTY(bool ownSound READ ownSound NOTIFY changed)
    Q_PROPERTY(QString ownName READ ownNameText NOTIFY changed)
    Q_PROPERTY(bool hasOwnName READ hasOwnName NOTIFY changed)
    Q_PROPERTY(QString menuLabel READ menuLabel NOTIFY changed)
    Q_PROPERTY(QString switchDetail READ switchDetail NOTIFY changed)
    // Entries {label, value (seconds), divider}; -1: the fade is none of them.
    Q_PROPERTY(QVariantList fadeOptions READ fadeOptions CONSTANT)
    Q_PROPERTY(int fadeIndex READ fadeIndex NOTIFY changed)
    Q_PROPERTY(bool playerVolume READ playerVolume NOTIFY changed)
    Q_PROPERTY(bool splitTransport READ splitTransport NOTIFY changed)
    Q_PROPERTY(bool importing READ importing NOTIFY changed)

public:
    SoundPagePresenter(Appearance& appearance, Defaults& defaults, QLocale locale = QLocale(),
                       QObject* parent = nullptr);

    double volume() const { return m_volume; }
    // Writes "switchVolume" when the value changed.
    void setVolume(double volume);
    QString volumeText() const;
    QString volumeSymbol() const;
    bool ownSound() const { return m_ownSound; }
    const std::optional<QString>& ownName() const { return m_ownName; }
    QString ownNameText() const { return m_ownName.value_or(QString()); }
    bool hasOwnName() const { return m_ownName.has_value(); }
    QString menuLabel() const;
    QString switchDetail() const;
    QVariantList fadeOptions() const;
    int fadeIndex() const;
    double fade() const { return m_fade; }
    bool playerVolume() const;
    bool splitTransport() const;
    bool importing() const { return m_importing; }

    // "Off", "250 ms", "1 second", "1.5 seconds", numbers in the locale's form.
    static QString fadeDurationText(double seconds, const QLocale& locale = QLocale());
    // A name of more than 18 characters: its first 9, "…" and its last 8.
    static QString shortName(const QString& name);

    // The page came on screen: the fade, the volume and the sound are read again.
    Q_INVOKABLE void appeared();
    // Letting go of the slider: the new level is heard.
    Q_INVOKABLE void volumeReleased();
    // Picks the fade at this index of the choices; writes "stationFadeSeconds" when it changed.
    Q_INVOKABLE void chooseFade(int index);
    // The menu's picker: the clunk (false) or the own sound (true), heard once
    // it is decoded on a worker.
    Q_INVOKABLE void chooseOwnSound(bool on);
    Q_INVOKABLE void play();
    Q_INVOKABLE void setPlayerVolume(bool on);
    Q_INVOKABLE void setSplitTransport(bool on);
    // "Choose File…": the open panel, then the import of the chosen file.
    Q_INVOKABLE void chooseFile();
    // Imports a file: its file half on a worker, the rest back on the main thread,
    // the new sound decoded on a worker again; `imported` comes once it is in
    // place. A refused file is told through `alert`.
    void importFile(const QString& path);

    static inline const QString chooserMessage = QStringLiteral("Choose a short sound for changing stations");

    // Plays the switch sound; the shared sound unless a test gives another.
    std::function<void()> playSound;
    // A modal alert: message and informative text.
    std::function<void(const QString&, const QString&)> alert;

Q_SIGNALS:
    void changed();
    // An import ended, taken or refused.
    void imported(bool ok);

private:
    void readSound();

    Appearance& m_appearance;
    Defaults& m_defaults;
    QLocale m_locale;
    double m_fade = 1;
    double m_volume = 1;
    bool m_ownSound = false;
    std::optional<QString> m_ownName;
    bool m_importing = false;
};
