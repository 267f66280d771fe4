#pragma once

#include "platform/SharedInstance.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// The user defaults: typed values (flag, integer, double, text, data, array,
// dictionary) per domain. Domains live in memory, so reads never touch the disk;
// each one is kept on disk as one JSON object in <folder>/<domain>.json, every
// value tagged with its type so that it reads back exactly as it was stored.
// Thread-safe: the Music queue reads and writes it too.
class Defaults : public QObject {
    Q_OBJECT
public:
    static inline const QString applicationDomain = QStringLiteral("com.tolvanhurst.mivaro");
    static inline const QString earlierInstallDomain = QStringLiteral("local.tavunel.app");
    static inline const QString globalDomain = QStringLiteral("NSGlobalDomain");

    // folder: where the domain files live; empty means $XDG_CONFIG_HOME/Mivaro.
    explicit Defaults(const QString& folder = {}, QObject* parent = nullptr);
    ~Defaults() override;  // writes what is pending

    // The process-wide store (made on first use), unless a test installed another.
    static Defaults& standard() { return SharedInstance<Defaults>::current(); }

    QString folder() const;
    // The file a domain is kept in, for a line that names it.
    QString fileOf(const QString& domain) const;
    // Keeps the domains in another folder from now on: what is pending is written
    // where it was due, every domain read so far is read again from the new folder
    // (valueChanged tells each value that differs), and every later change is
    // written there. Main thread.
    void moveTo(const QString& folder);

    // Plain reads search the application's domain, then the global domain. A stored
    // value of another type reads as absent, except that an integer reads as a double.
    QVariant value(const QString& key) const;
    bool exists(const QString& key) const;
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    std::optional<QVariantList> arrayValue(const QString& key) const;
    std::optional<QVariantMap> dictionaryValue(const QString& key) const;

    // Writes go to the application's domain: memory changes at once, the file follows.
    void setBool(const QString& key, bool value);
    void setInteger(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setData(const QString& key, const QByteArray& value);
    // Elements of arrays and dictionaries are values of the same seven types.
    void setArray(const QString& key, const QVariantList& value);
    void setDictionary(const QString& key, const QVariantMap& value);
    void remove(const QString& key);

    // Any domain, by name. An invalid QVariant removes the key.
    QVariant valueIn(const QString& domain, const QString& key) const;
    void setValueIn(const QString& domain, const QString& key, const QVariant& value);
    QVariantMap domain(const QString& name) const;
    // Keeps a stored value that its reader could not use beside the domain files,
    // as "<domain>.<key>.broken-<time>", before anything overwrites it: never
    // replacing an earlier copy, and only the newest few. Returns where it went, or
    // an empty text when it could not be kept.
    QString keepValueAside(const QString& domain, const QString& key, const QByteArray& bytes) const;
    void setDomain(const QString& name, const QVariantMap& contents);

    // Blocks until every change made so far is on disk.
    void flush();

Q_SIGNALS:
    // On the main thread, once for each key whose value changed, whether this process
    // changed it or another process rewrote the domain's file.
    void valueChanged(const QString& domain, const QString& key);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

template <>
Defaults& SharedInstance<Defaults>::fallback();
