#pragma once

#include <QString>

#include <variant>

// Where a station's tracks come from: a playlist, or an album of the library.
class StationSource {
public:
    struct Playlist {
        QString id;  // persistent ID
        bool operator==(const Playlist&) const = default;
    };
    struct Album {
        QString name;    // as in its AlbumInfo (trimmed)
        QString artist;  // display artist
        // The album name exactly as Music stores it on the album's first track.
        // Music matches album names literally, so a tag with spaces at its ends
        // is found only by itself, not by the trimmed name. Empty: the name.
        QString tag;

        QString queryName() const { return tag.isEmpty() ? name : tag; }
        bool operator==(const Album&) const = default;
    };

    static StationSource playlist(const QString& id) { return StationSource(Playlist{id}); }
    static StationSource album(const QString& name, const QString& artist, const QString& tag = {})
    {
        return StationSource(Album{name, artist, tag});
    }

    bool isAlbum() const { return std::holds_alternative<Album>(m_value); }
    const Playlist* asPlaylist() const { return std::get_if<Playlist>(&m_value); }
    const Album* asAlbum() const { return std::get_if<Album>(&m_value); }

    bool operator==(const StationSource&) const = default;

private:
    explicit StationSource(std::variant<Playlist, Album> value) : m_value(std::move(value)) {}
    std::variant<Playlist, Album> m_value;
};
