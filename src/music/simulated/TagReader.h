#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What a music file's own tags say about it, as the library takes it.
struct TrackTags {
    QString title;  // empty when untagged
    QString artist;
    QString album;
    QString albumArtist;
    bool compilation = false;
    int disc = 0;
    int number = 0;
    double duration = 0;  // seconds, from the audio properties

    bool operator==(const TrackTags&) const = default;
};

// Reads tags and pictures from audio files. Only ever reads. Any thread; one
// reader may serve several threads at once.
class TagReader {
public:
    virtual ~TagReader() = default;
    // None when the file is no audio file the reader can open (or has no audio
    // properties, or audio of no length): unknown format, empty, truncated, unreadable or gone.
    virtual std::optional<TrackTags> read(const QString& path) = 0;
    // The embedded front cover (else the first picture) as image file bytes; empty
    // when there is none.
    virtual QByteArray frontCover(const QString& path) = 0;
    // The file name endings the reader may open, lower case, without the dot.
    virtual QStringList extensions() const = 0;
};

// The reader on TagLib, in a module of its own (libmivaro_taglib.so) that the
// first call loads, from any thread: the program starts without mapping TagLib.
// Without the module every file is unreadable, and one line says why.
class TagLibReader final : public TagReader {
public:
    std::optional<TrackTags> read(const QString& path) override;
    QByteArray frontCover(const QString& path) override;
    QStringList extensions() const override;

    // The longest text taken from a tag; a longer one is cut here.
    static constexpr qsizetype longestText = 1000;
};
