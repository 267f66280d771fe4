#include "Defaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// On disk a domain is one JSON object, key -> encoded value:
//   flag        true / false
//   integer     a plain JSON number (Qt reads and writes 64-bit integers exactly)
//   double      {"real": 1.5}, or {"real": "nan" | "inf" | "-inf" | "-0"} where JSON has no number
//   text        "a string"
//   data        {"data": "<base64>"}
//   array       [ ...encoded values... ]
//   dictionary  {"dictionary": { key: encoded value, ... }}
// The tags keep doubles apart from integers (JSON writes 3.0 as 3) and data apart from text.
// A value that decodes as none of these is kept as it was found and written back untouched.

namespace {

using Values = QHash<QString, QVariant>;

const QString kReal = QStringLiteral("real");
const QString kInteger = QStringLiteral("integer");
const QString kData = QStringLiteral("data");
const QString kDictionary = QStringLiteral("dictionary");

// The seven stored types, with other integer and list types folded into them.
std::optional<QVariant> normalized(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return QVariant(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QVariant(qint64(value.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        if (n > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return QVariant(qint64(n));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QString:
        return QVariant(value.toString());
    case QMetaType::QByteArray:
        return QVariant(value.toByteArray());
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString& s : value.toStringList())
            list.append(QVariant(s));
        return QVariant(list);
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& element : value.toList()) {
            auto n = normalized(element);
            if (!n)
                return std::nullopt;
            list.append(*n);
        }
        return QVariant(list);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.begin(); it != source.end(); ++it) {
            auto n = normalized(it.value());
            if (!n)
                return std::nullopt;
            map.insert(it.key(), *n);
        }
        return QVariant(map);
    }
    default:
        return std::nullopt;
    }
}

// Stricter than QVariant's ==, which calls 3 and 3.0 equal: a change of type is a change,
// -0.0 differs from 0.0, and NaN equals NaN (so storing it again is no change).
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.metaType() != b.metaType())
        return false;
    switch (a.metaType().id()) {
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) && std::isnan(y);
        return x == y && std::signbit(x) == std::signbit(y);
    }
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!sameValue(x[i], y[i]))
                return false;
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap(), y = b.toMap();
        if (x.size() != y.size())
            return false;
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
            if (i.key() != j.key() || !sameValue(i.value(), j.value()))
                return false;
        return true;
    }
    default:
        return a == b;
    }
}

QJsonValue encodeReal(double d)
{
    if (std::isnan(d))
        return QStringLiteral("nan");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    if (d == 0 && std::signbit(d))
        return QStringLiteral("-0");  // JSON writers drop the sign of zero
    return d;
}

QJsonValue encode(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return qint64(value.toLongLong());
    case QMetaType::Double:
        return QJsonObject{{kReal, encodeReal(value.toDouble())}};
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QJsonObject{{kData, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& element : value.toList())
            array.append(encode(element));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), encode(it.value()));
        return QJsonObject{{kDictionary, object}};
    }
    default:
        return QJsonValue(QJsonValue::Null);  // unreachable: values are normalized on the way in
    }
}

std::optional<double> decodeReal(const QJsonValue& j)
{
    if (j.isDouble())
        return j.toDouble();
    const QString s = j.toString();
    if (s == QLatin1String("nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (s == QLatin1String("inf"))
        return std::numeric_limits<double>::infinity();
    if (s == QLatin1String("-inf"))
        return -std::numeric_limits<double>::infinity();
    if (s == QLatin1String("-0"))
        return -0.0;
    return std::nullopt;
}

std::optional<QVariant> decode(const QJsonValue& j)
{
    switch (j.type()) {
    case QJsonValue::Bool:
        return QVariant(j.toBool());
    case QJsonValue::Double: {
        // Qt's parser keeps integral numbers as exact 64-bit integers.
        const QVariant n = j.toVariant();
        if (n.metaType().id() == QMetaType::LongLong)
            return QVariant(qint64(n.toLongLong()));
        return QVariant(j.toDouble());  // a hand-written 1.5: nothing else it could mean
    }
    case QJsonValue::String:
        return QVariant(j.toString());
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& element : j.toArray()) {
            auto v = decode(element);
            if (!v)
                return std::nullopt;
            list.append(*v);
        }
        return QVariant(list);
    }
    case QJsonValue::Object: {
        const QJsonObject object = j.toObject();
        if (object.size() != 1)
            return std::nullopt;
        const QString tag = object.begin().key();
        const QJsonValue inner = object.begin().value();
        if (tag == kReal) {
            if (auto d = decodeReal(inner))
                return QVariant(*d);
        } else if (tag == kInteger) {
            if (auto v = decode(inner); v && v->metaType().id() == QMetaType::LongLong)
                return v;
            bool ok = false;
            const qint64 n = inner.toString().toLongLong(&ok);
            if (ok)
                return QVariant(n);
        } else if (tag == kData && inner.isString()) {
            auto result = QByteArray::fromBase64Encoding(inner.toString().toLatin1(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
            if (result)
                return QVariant(*result);
        } else if (tag == kDictionary && inner.isObject()) {
            QVariantMap map;
            const QJsonObject entries = inner.toObject();
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                auto v = decode(it.value());
                if (!v)
                    return std::nullopt;
                map.insert(it.key(), *v);
            }
            return QVariant(map);
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

struct Parsed {
    bool broken = false;
    Values values;
    QJsonObject unknown;
};

Parsed parse(const QByteArray& bytes)
{
    Parsed parsed;
    if (bytes.trimmed().isEmpty())
        return parsed;  // nothing a user could lose: an empty domain
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        parsed.broken = true;
        return parsed;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (auto v = decode(it.value()))
            parsed.values.insert(it.key(), *v);
        else
            parsed.unknown.insert(it.key(), it.value());
    }
    return parsed;
}

QByteArray serialize(const Values& values, const QJsonObject& unknown)
{
    QJsonObject object = unknown;
    for (auto it = values.begin(); it != values.end(); ++it)
        object.insert(it.key(), encode(it.value()));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

void report(const QString& line)
{
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Moves an unreadable file aside under a name that says when; never replaces an earlier copy.
// Returns where the bytes now are, or an empty string when they could not be kept.
QString keepAside(const QString& path, const QByteArray& bytes)
{
    // The real clock on purpose: this stamps a real file for a person to find.
    const QString stem = path + QStringLiteral(".broken-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + QLatin1Char('-') + QString::number(n);
    if (QFile::rename(path, aside))  // rename never replaces an existing file
        return aside;
    QFile copy(aside);
    if (copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) && copy.write(bytes) == bytes.size()
        && copy.flush()) {
        return aside;
    }
    return {};
}

} // namespace

struct Defaults::Private {
    struct Domain {
        Values values;
        QJsonObject unknown;        // entries we could not decode, written back as found
        QByteArray onDisk;          // the file as we last read or wrote it (null: no file)
        quint64 serial = 0;         // bumps with every change made in this process
        bool dirty = false;         // changed since the writer last took it
        bool writing = false;       // the writer holds a copy that is not on disk yet
        bool writable = true;       // false when an unreadable file could not be kept aside
        QString lastWriteError;
    };
    struct Job {
        QString name;
        Values values;
        QJsonObject unknown;
        bool writable = true;
    };

    Defaults* q = nullptr;
    QString folder;

    mutable std::mutex mutex;
    std::condition_variable wake;     // the worker waits on it
    std::condition_variable written;  // flush() waits on it
    QHash<QString, Domain> domains;
    QSet<QString> dirtyNames;
    QHash<QString, quint64> reloads;  // domain -> its serial when the re-read was asked for
    quint64 requested = 0;            // changes made
    quint64 completed = 0;            // changes on disk (or tried)
    bool urgent = false;
    bool stopping = false;
    bool syncQueued = false;
    bool quitting = false;  // the application is ending: no more watching
    std::thread worker;

    // Object thread only.
    QFileSystemWatcher* watcher = nullptr;

    QString pathOf(const QString& name) const { return folder + QLatin1Char('/') + name + QStringLiteral(".json"); }

    Domain& loadedLocked(const QString& name);
    void markDirtyLocked(Domain& domain, const QString& name);
    void queueSyncLocked();
    void announce(const QString& domain, const QStringList& keys);
    void change(const QString& domain, const QString& key, const std::optional<QVariant>& value);
    void run();
    void writeJobs(const std::vector<Job>& jobs, std::vector<QByteArray>& results);
    void readReloads(std::unique_lock<std::mutex>& lock);
    void applyReload(const QString& name, quint64 serial, const QByteArray& bytes, const Parsed& parsed);
    void sync();
};

// Reads a domain from disk the first time it is touched. Called with the lock held.
Defaults::Private::Domain& Defaults::Private::loadedLocked(const QString& name)
{
    auto it = domains.find(name);
    if (it != domains.end())
        return *it;

    Domain domain;
    const QString path = pathOf(name);
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            domain.writable = false;
            report(QStringLiteral("Mivaro: the settings file %1 could not be read (%2); Mivaro starts "
                                  "with empty settings for it and leaves the file alone")
                       .arg(QDir::toNativeSeparators(path), file.errorString()));
        } else {
            const QByteArray bytes = file.readAll();
            file.close();
            Parsed parsed = parse(bytes);
            if (parsed.broken) {
                const QString aside = keepAside(path, bytes);
                if (aside.isEmpty()) {
                    domain.writable = false;
                    domain.onDisk = bytes;
                    report(QStringLiteral("Mivaro: the settings file %1 could not be read and could not "
                                          "be kept aside; Mivaro starts with empty settings for it and "
                                          "leaves the file alone")
                               .arg(QDir::toNativeSeparators(path)));
                } else {
                    report(QStringLiteral("Mivaro: the settings file %1 could not be read; it was kept as "
                                          "%2 and Mivaro starts with empty settings for it")
                               .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(aside)));
                }
            } else {
                domain.values = std::move(parsed.values);
                domain.unknown = std::move(parsed.unknown);
                domain.onDisk = bytes;
            }
        }
    }
    queueSyncLocked();  // watch the new domain's file
    return *domains.insert(name, std::move(domain));
}

void Defaults::Private::markDirtyLocked(Domain& domain, const QString& name)
{
    ++domain.serial;
    domain.dirty = true;
    dirtyNames.insert(name);
    ++requested;
    wake.notify_one();
}

void Defaults::Private::queueSyncLocked()
{
    if (syncQueued || quitting)
        return;
    syncQueued = true;
    QMetaObject::invokeMethod(q, [this] { sync(); }, Qt::QueuedConnection);
}

void Defaults::Private::announce(const QString& domain, const QStringList& keys)
{
    if (keys.isEmpty())
        return;
    if (QThread::currentThread() == q->thread()) {
        for (const QString& key : keys)
            Q_EMIT q->valueChanged(domain, key);
        return;
    }
    QMetaObject::invokeMethod(
        q,
        [q = q, domain, keys] {
            for (const QString& key : keys)
                Q_EMIT q->valueChanged(domain, key);
        },
        Qt::QueuedConnection);
}

void Defaults::Private::change(const QString& domainName, const QString& key, const std::optional<QVariant>& value)
{
    bool changed = false;
    {
        std::lock_guard lock(mutex);
        Domain& domain = loadedLocked(domainName);
        const bool hadUnknown = domain.unknown.contains(key);
        domain.unknown.remove(key);
        auto it = domain.values.find(key);
        if (!value) {
            if (it != domain.values.end()) {
                domain.values.erase(it);
                changed = true;
            }
        } else if (it == domain.values.end() || !sameValue(*it, *value)) {
            domain.values.insert(key, *value);
            changed = true;
        }
        if (changed || hadUnknown)
            markDirtyLocked(domain, domainName);
    }
    if (changed)
        announce(domainName, {key});
}

// The worker: writes changed domains (a burst of changes becomes one write) and re-reads
// files that another process may have changed. Never waits for the object's thread.
void Defaults::Private::run()
{
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || urgent || !dirtyNames.isEmpty() || !reloads.isEmpty(); });

        if (!dirtyNames.isEmpty()) {
            if (!urgent && !stopping)
                wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return stopping || urgent; });
            std::vector<Job> jobs;
            for (const QString& name : std::as_const(dirtyNames)) {
                Domain& domain = domains[name];
                domain.dirty = false;
                domain.writing = true;
                jobs.push_back({name, domain.values, domain.unknown, domain.writable});
            }
            dirtyNames.clear();
            urgent = false;
            const quint64 target = requested;

            lock.unlock();
            const bool hadFolder = QFileInfo::exists(folder);
            std::vector<QByteArray> results(jobs.size());
            writeJobs(jobs, results);
            const bool madeFolder = !hadFolder && QFileInfo::exists(folder);
            lock.lock();

            for (size_t i = 0; i < jobs.size(); ++i) {
                Domain& domain = domains[jobs[i].name];
                domain.writing = false;
                if (!results[i].isNull()) {
                    domain.onDisk = results[i];
                    domain.lastWriteError.clear();
                }
            }
            completed = target;
            written.notify_all();
            if (madeFolder)
                queueSyncLocked();
            continue;
        }
        urgent = false;

        if (!reloads.isEmpty() && !stopping) {
            readReloads(lock);
            continue;
        }
        if (stopping)
            return;
    }
}

void Defaults::Private::writeJobs(const std::vector<Job>& jobs, std::vector<QByteArray>& results)
{
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Job& job = jobs[i];
        if (!job.writable)
            continue;
        const QString path = pathOf(job.name);
        const QByteArray bytes = serialize(job.values, job.unknown);
        QString error;
        if (!QDir().mkpath(folder)) {
            error = QStringLiteral("the folder could not be made");
        } else {
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
                error = file.errorString();
        }
        if (error.isEmpty()) {
            results[i] = bytes;
            continue;
        }
        // One line per new failure, not one per change.
        std::unique_lock lock(mutex);
        Domain& domain = domains[job.name];
        const bool fresh = domain.lastWriteError != error;
        domain.lastWriteError = error;
        lock.unlock();
        if (fresh)
            report(QStringLiteral("Mivaro: the settings file %1 could not be written: %2")
                       .arg(QDir::toNativeSeparators(path), error));
    }
}

// Called on the worker with the lock held; drops it while touching the disk.
void Defaults::Private::readReloads(std::unique_lock<std::mutex>& lock)
{
    const QHash<QString, quint64> batch = std::exchange(reloads, {});
    lock.unlock();
    for (auto it = batch.begin(); it != batch.end(); ++it) {
        const QString path = pathOf(it.key());
        QByteArray bytes;  // null: no file
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll();
            if (bytes.isNull())
                bytes = QByteArray("");
        } else if (file.exists()) {
            continue;  // there but unreadable for now: keep what we have
        }
        {
            std::lock_guard guard(mutex);
            const Domain& domain = domains[it.key()];
            if (bytes == domain.onDisk && bytes.isNull() == domain.onDisk.isNull())
                continue;  // our own write, or nothing new
        }
        Parsed parsed = parse(bytes);
        if (parsed.broken) {
            // Kept aside at once, before any write of ours could replace it.
            const QString aside = keepAside(path, bytes);
            if (aside.isEmpty())
                report(QStringLiteral("Mivaro: the settings file %1 was changed and could not be read; "
                                      "Mivaro keeps its settings")
                           .arg(QDir::toNativeSeparators(path)));
            else
                report(QStringLiteral("Mivaro: the settings file %1 was changed and could not be read; it "
                                      "was kept as %2 and Mivaro writes back the settings it had")
                           .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(aside)));
        }
        QMetaObject::invokeMethod(
            q, [this, name = it.key(), serial = it.value(), bytes, parsed] { applyReload(name, serial, bytes, parsed); },
            Qt::QueuedConnection);
    }
    lock.lock();
}

// On the object's thread: takes in what another process wrote, unless a change of ours
// came after the read (our write is on its way and wins).
void Defaults::Private::applyReload(const QString& name, quint64 serial, const QByteArray& bytes, const Parsed& parsed)
{
    QStringList changed;
    {
        std::lock_guard lock(mutex);
        auto it = domains.find(name);
        if (it == domains.end())
            return;
        Domain& domain = *it;
        if (domain.serial != serial || domain.dirty || domain.writing)
            return;
        if (bytes == domain.onDisk && bytes.isNull() == domain.onDisk.isNull())
            return;
        if (parsed.broken) {
            domain.onDisk = QByteArray();
            markDirtyLocked(domain, name);
            return;
        }
        for (auto old = domain.values.begin(); old != domain.values.end(); ++old) {
            auto now = parsed.values.find(old.key());
            if (now == parsed.values.end() || !sameValue(*old, *now))
                changed.append(old.key());
        }
        for (auto now = parsed.values.begin(); now != parsed.values.end(); ++now)
            if (!domain.values.contains(now.key()))
                changed.append(now.key());
        domain.values = parsed.values;
        domain.unknown = parsed.unknown;
        domain.onDisk = bytes;
    }
    announce(name, changed);
}

// On the object's thread: watches the folder (or, until it exists, the nearest folder above
// it) and the files of the loaded domains, and asks for every loaded domain to be re-read.
// Files are replaced by rename, which only the folder's watch sees; the file watches catch
// editors that write in place.
void Defaults::Private::sync()
{
    QStringList names;
    {
        std::lock_guard lock(mutex);
        syncQueued = false;
        if (quitting)
            return;
        names = domains.keys();
    }
    if (!watcher) {
        // The watcher lives on the main thread with the object; a store made elsewhere
        // (before it is moved there) starts watching once it is.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread() || q->thread() != app->thread())
            return;
        watcher = new QFileSystemWatcher(q);
        QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, q, [this] { sync(); });
        QObject::connect(watcher, &QFileSystemWatcher::fileChanged, q, [this] { sync(); });
        QObject::connect(app, &QCoreApplication::aboutToQuit, q, [this] {
            q->flush();
            // Nothing to watch once the application is ending; the watcher must go while
            // the event loop it hangs on still exists.
            {
                std::lock_guard lock(mutex);
                quitting = true;
            }
            delete watcher;
            watcher = nullptr;
        });
    }

    QStringList wanted;
    QString directory = folder;
    while (!QFileInfo(directory).isDir()) {
        const QString parent = QFileInfo(directory).absolutePath();
        if (parent == directory)
            break;
        directory = parent;
    }
    wanted.append(directory);
    for (const QString& name : std::as_const(names))
        if (QFileInfo::exists(pathOf(name)))
            wanted.append(pathOf(name));

    const QStringList watchedDirectories = watcher->directories();
    for (const QString& d : watchedDirectories)
        if (d != directory)
            watcher->removePath(d);
    QStringList missing;
    const QStringList watchedFiles = watcher->files();
    for (const QString& path : std::as_const(wanted))
        if (!watchedDirectories.contains(path) && !watchedFiles.contains(path))
            missing.append(path);
    if (!missing.isEmpty())
        watcher->addPaths(missing);

    std::lock_guard lock(mutex);
    for (const QString& name : std::as_const(names)) {
        const Domain& domain = domains[name];
        if (!domain.dirty && !domain.writing)
            reloads.insert(name, domain.serial);
    }
    if (!reloads.isEmpty())
        wake.notify_one();
}

Defaults::Defaults(const QString& folder, QObject* parent) : QObject(parent), d(std::make_unique<Private>())
{
    d->q = this;
    d->folder = folder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Mivaro")
        : QDir::cleanPath(QDir(folder).absolutePath());
    d->worker = std::thread([this] { d->run(); });
    d->sync();
}

Defaults::~Defaults()
{
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
        d->quitting = true;
        d->wake.notify_one();
    }
    d->worker.join();  // writes what is pending first
    if (d->watcher && !QCoreApplication::instance()) {
        // Past the application's end its event loop is gone, and so is the watcher's
        // notifier's home; let the process take it down.
        d->watcher->setParent(nullptr);
        d->watcher = nullptr;
    }
}

template <>
Defaults& SharedInstance<Defaults>::fallback()
{
    static Defaults builtIn;
    static const bool onMainThread = [] {
        // Its signals belong on the main thread, whoever asked first.
        QCoreApplication* app = QCoreApplication::instance();
        if (app && builtIn.thread() != app->thread())
            builtIn.moveToThread(app->thread());
        return true;
    }();
    Q_UNUSED(onMainThread);
    return builtIn;
}

QString Defaults::folder() const { return d->folder; }

QVariant Defaults::value(const QString& key) const
{
    std::lock_guard lock(d->mutex);
    const Values& app = d->loadedLocked(applicationDomain).values;
    if (auto it = app.constFind(key); it != app.constEnd())
        return *it;
    return d->loadedLocked(globalDomain).values.value(key);
}

bool Defaults::exists(const QString& key) const { return value(key).isValid(); }

namespace {
template <typename T>
std::optional<T> typed(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<T>())
        return v.value<T>();
    return std::nullopt;
}
} // namespace

std::optional<bool> Defaults::boolValue(const QString& key) const { return typed<bool>(value(key)); }
std::optional<qint64> Defaults::integerValue(const QString& key) const { return typed<qint64>(value(key)); }
std::optional<double> Defaults::doubleValue(const QString& key) const
{
    const QVariant v = value(key);
    if (v.metaType() == QMetaType::fromType<qint64>())
        return double(v.value<qint64>());
    return typed<double>(v);
}
std::optional<QString> Defaults::stringValue(const QString& key) const { return typed<QString>(value(key)); }
std::optional<QByteArray> Defaults::dataValue(const QString& key) const { return typed<QByteArray>(value(key)); }
std::optional<QVariantList> Defaults::arrayValue(const QString& key) const { return typed<QVariantList>(value(key)); }
std::optional<QVariantMap> Defaults::dictionaryValue(const QString& key) const { return typed<QVariantMap>(value(key)); }

void Defaults::setBool(const QString& key, bool value) { d->change(applicationDomain, key, QVariant(value)); }
void Defaults::setInteger(const QString& key, qint64 value) { d->change(applicationDomain, key, QVariant(value)); }
void Defaults::setDouble(const QString& key, double value) { d->change(applicationDomain, key, QVariant(value)); }
void Defaults::setString(const QString& key, const QString& value) { d->change(applicationDomain, key, QVariant(value)); }
void Defaults::setData(const QString& key, const QByteArray& value) { d->change(applicationDomain, key, QVariant(value)); }
void Defaults::setArray(const QString& key, const QVariantList& value) { setValueIn(applicationDomain, key, value); }
void Defaults::setDictionary(const QString& key, const QVariantMap& value) { setValueIn(applicationDomain, key, value); }
void Defaults::remove(const QString& key) { d->change(applicationDomain, key, std::nullopt); }

QVariant Defaults::valueIn(const QString& domain, const QString& key) const
{
    std::lock_guard lock(d->mutex);
    return d->loadedLocked(domain).values.value(key);
}

void Defaults::setValueIn(const QString& domain, const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        d->change(domain, key, std::nullopt);
        return;
    }
    auto n = normalized(value);
    if (!n) {
        qWarning("Defaults: a value of type %s cannot be stored (key %s)", value.metaType().name(),
                 qPrintable(key));
        return;
    }
    d->change(domain, key, n);
}

QVariantMap Defaults::domain(const QString& name) const
{
    std::lock_guard lock(d->mutex);
    const Values& values = d->loadedLocked(name).values;
    QVariantMap map;
    for (auto it = values.begin(); it != values.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

void Defaults::setDomain(const QString& name, const QVariantMap& contents)
{
    Values values;
    for (auto it = contents.begin(); it != contents.end(); ++it) {
        if (auto n = normalized(it.value()))
            values.insert(it.key(), *n);
        else
            qWarning("Defaults: a value of type %s cannot be stored (key %s)", it.value().metaType().name(),
                     qPrintable(it.key()));
    }

    QStringList changed;
    {
        std::lock_guard lock(d->mutex);
        Private::Domain& domain = d->loadedLocked(name);
        for (auto old = domain.values.begin(); old != domain.values.end(); ++old) {
            auto now = values.find(old.key());
            if (now == values.end() || !sameValue(*old, *now))
                changed.append(old.key());
        }
        for (auto now = values.begin(); now != values.end(); ++now)
            if (!domain.values.contains(now.key()))
                changed.append(now.key());
        if (!changed.isEmpty() || !domain.unknown.isEmpty()) {
            domain.values = std::move(values);
            domain.unknown = QJsonObject();
            d->markDirtyLocked(domain, name);
        }
    }
    d->announce(name, changed);
}

void Defaults::flush()
{
    std::unique_lock lock(d->mutex);
    const quint64 target = d->requested;
    if (d->completed >= target)
        return;
    d->urgent = true;
    d->wake.notify_one();
    d->written.wait(lock, [&] { return d->completed >= target; });
}
