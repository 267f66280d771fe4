/*
 * Recognises the fixed AppleScript texts that the simulated Music app answers and turns each one
 * into a Command, or reports where the text went wrong. parse gives every entry in rules a fresh
 * Scanner over the whole text, and all of those scanners share one Furthest. A rule chains literal
 * pieces and typed slots (quoted, integer, tenths, trackReference), and it succeeds only if the
 * text ends exactly where its script does. Each failed piece records its position and what it
 * expected in Furthest. So when no rule matches, the error points at the deepest place any script
 * reached, given as a 1-based line and column.
 */
#include "MusicScript.h"

#include <algorithm>
#include <limits>

namespace MusicScript {

namespace {

// The furthest point that any known script reached in the text, and what that
// script wanted there: the most useful thing to tell whoever sent the text.
struct Furthest {
    // Starts below every real position so that the first note always wins; parse clamps a leftover
    // -1 to 0.
    qsizetype position = -1;
    QString expected;

    void note(qsizetype at, const QString& wanted)
    {
        // The comparison is strictly greater, so on a tie the earlier note stays. When two rules
        // reach the same point, the one listed earlier in rules names the expectation.
        if (at > position) {
            position = at;
            expected = wanted;
        }
    }
};

// Reads a text piece by piece: fixed pieces must match exactly; slots take what
// their kind allows and nothing else.
class Scanner {
public:
    // Keeps a view of the text, not a copy, so the text must outlive the scanner; reading starts
    // at position 0.
    Scanner(QStringView text, Furthest& furthest)
        : m_text(text)
        , m_furthest(furthest)
    {
    }

    // mark and reset let a rule try one alternative and then return to where it began, as
    // trackReference, setAirPlayDevices, artworkBlock and readArtwork do.
    qsizetype mark() const { return m_at; }
    void reset(qsizetype at) { m_at = at; }

    // Compares character by character and advances only on a full match. On a mismatch it records
    // the first differing position and up to 40 characters of the piece from there. Example: with
    // the text at " to play" and the piece " to pause", five characters agree, so it records the
    // position plus 5 and expects “ause”. A text shorter than the piece is reported at its end.
    bool literal(QStringView piece)
    {
        const QStringView rest = m_text.sliced(m_at);
        const qsizetype common = std::min(rest.size(), piece.size());
        qsizetype same = 0;
        while (same < common && rest[same] == piece[same])
            ++same;
        if (same == piece.size()) {
            m_at += same;
            return true;
        }
        m_furthest.note(m_at + same, QStringLiteral("“%1”").arg(piece.sliced(same).left(40).toString()));
        return false;
    }

    // An AppleScript string literal: "…" with \" \\ \n \r \t escapes.
    bool quoted(QString& value)
    {
        // On success, value receives the unescaped text and the scanner moves past the closing
        // quote; on failure neither one changes. Example: the text "a\"b" yields a"b.
        const qsizetype start = m_at;
        if (!(m_at < m_text.size() && m_text[m_at] == u'"'))
            return fail(start, QStringLiteral("a quoted text"));
        QString out;
        for (qsizetype i = m_at + 1; i < m_text.size(); ++i) {
            const QChar c = m_text[i];
            if (c == u'"') {
                value = out;
                m_at = i + 1;
                return true;
            }
            if (c != u'\\') {
                out.append(c);
                continue;
            }
            // A backslash as the last character leaves the loop, so it is reported as a missing
            // closing quote.
            if (++i >= m_text.size())
                break;
            switch (m_text[i].unicode()) {
            case u'"': out.append(u'"'); break;
            case u'\\': out.append(u'\\'); break;
            case u'n': out.append(u'\n'); break;
            case u'r': out.append(u'\r'); break;
            case u't': out.append(u'\t'); break;
            // An unknown escape is reported at its backslash, not at the letter after it, and
            // nothing is consumed.
            default: return fail(i - 1, QStringLiteral("one of the escapes \\\" \\\\ \\n \\r \\t"));
            }
        }
        return fail(m_text.size(), QStringLiteral("the closing quote of the text"));
    }

    // A whole number in decimal, perhaps negative; too large a number saturates.
    bool integer(qint64& value)
    {
        // Reads an optional minus sign, then digits; a lone minus or no digit at all fails at the
        // starting position with nothing consumed.
        qsizetype i = m_at;
        const bool negative = i < m_text.size() && m_text[i] == u'-';
        if (negative)
            ++i;
        const qsizetype digits = i;
        qint64 magnitude = 0;
        for (; i < m_text.size() && m_text[i] >= u'0' && m_text[i] <= u'9'; ++i) {
            const int digit = m_text[i].unicode() - u'0';
            // Checks before multiplying so that magnitude never overflows. Once it reaches the
            // qint64 maximum it stays there, so a twenty-digit number reads as that maximum, and
            // with a minus sign as its negation.
            magnitude = magnitude > (std::numeric_limits<qint64>::max() - digit) / 10
                ? std::numeric_limits<qint64>::max()
                : magnitude * 10 + digit;
        }
        if (i == digits)
            return fail(m_at, QStringLiteral("a whole number"));
        value = negative ? -magnitude : magnitude;
        m_at = i;
        return true;
    }

    // A number written with exactly one digit after the decimal point ("%.1f").
    bool tenths(double& value)
    {
        const qsizetype start = m_at;
        qint64 whole = 0;
        if (!integer(whole))
            return false;
        // Requires a point and a digit right after the whole part, and takes only one digit. So
        // "1.25" leaves "5" for the next piece, which then fails.
        if (!(m_at + 1 < m_text.size() && m_text[m_at] == u'.' && m_text[m_at + 1] >= u'0'
              && m_text[m_at + 1] <= u'9')) {
            const qsizetype at = m_at;
            // Returns to the start so that a failed slot consumes nothing, but reports the
            // position after the whole part, where the point was wanted.
            m_at = start;
            return fail(at, QStringLiteral("a decimal point and one digit"));
        }
        bool ok = false;
        // Converts the written slice instead of combining the parts. This keeps values like -0.5
        // negative, even though their whole part reads as 0.
        value = m_text.sliced(start, m_at + 2 - start).toDouble(&ok);
        m_at += 2;
        return ok;
    }

    bool end()
    {
        // Every rule ends here, so a known script followed by anything at all, even a single
        // newline, matches no rule.
        if (m_at == m_text.size())
            return true;
        return fail(m_at, QStringLiteral("the end of the script"));
    }

private:
    bool fail(qsizetype at, const QString& wanted)
    {
        m_furthest.note(at, wanted);
        return false;
    }

    QStringView m_text;
    Furthest& m_furthest;
    qsizetype m_at = 0;
};

// Scripts must match this piece and the pieces below exactly, spaces and newlines included.
constexpr QStringView tellMusic = u"tell application \"Music\"";
constexpr QStringView playlistByID = u"(first playlist whose persistent ID is ";
constexpr QStringView libraryTrackByID = u"(first track of library playlist 1 whose persistent ID is ";

// Tries the playlist-index form first, then the library-id form from the same start. index is set
// back to 0 because the first attempt may have written it before failing. kind is set only on
// success; when both forms fail, track may hold partial values.
bool trackReference(Scanner& s, TrackReference& track)
{
    const qsizetype start = s.mark();
    if (s.literal(u"track ") && s.integer(track.index) && s.literal(u" of ") && s.literal(playlistByID)
        && s.quoted(track.id) && s.literal(u")")) {
        track.kind = TrackReference::Kind::PlaylistIndex;
        return true;
    }
    s.reset(start);
    track.index = 0;
    if (s.literal(libraryTrackByID) && s.quoted(track.id) && s.literal(u")")) {
        track.kind = TrackReference::Kind::LibraryID;
        return true;
    }
    return false;
}

// Like every rule, this one fills command even when matching fails; parse uses the command only
// when the rule returns true.
bool listPlaylists(Scanner& s, Command& command)
{
    command = ListPlaylists{};
    return s.literal(tellMusic)
        && s.literal(u"\n    set out to {}\n    repeat with p in (every playlist whose special kind is none)\n"
                     u"        set end of out to {persistent ID of p, name of p, count of tracks of p}\n"
                     u"    end repeat\n    return out\nend tell")
        && s.end();
}

bool readLibraryAlbums(Scanner& s, Command& command)
{
    command = ReadLibraryAlbums{};
    // The run of spaces before "compilation" is part of the expected text, and the match fails
    // without it.
    return s.literal(tellMusic)
        && s.literal(u"\n    set lp to library playlist 1\n    return {album of every track of lp, album artist of every "
                     u"track of lp, artist of every track of lp,         compilation of every track of lp, persistent "
                     u"ID of every track of lp}\nend tell")
        && s.end();
}

// The id slot accepts any quoted text; whether it names a playlist is checked only when the
// command runs.
bool readPlaylistTracks(Scanner& s, Command& command)
{
    ReadPlaylistTracks read;
    const bool ok = s.literal(tellMusic) && s.literal(u"\n    set p to ") && s.literal(playlistByID)
        && s.quoted(read.playlistID) && s.literal(u")")
        && s.literal(u"\n    set ns to name of every track of p\n    set ars to artist of every track of p\n"
                     u"    set ds to duration of every track of p\n    set als to album of every track of p\n"
                     u"    set ens to enabled of every track of p\n    set cs to cloud status of every track of p\n"
                     u"    set ids to persistent ID of every track of p\n    return {ns, ars, ds, als, ens, cs, ids}\n"
                     u"end tell")
        && s.end();
    command = read;
    return ok;
}

bool readAlbumTracks(Scanner& s, Command& command)
{
    ReadAlbumTracks read;
    const bool ok = s.literal(tellMusic)
        && s.literal(u"\n    set lp to library playlist 1\n    set ts to a reference to (every track of lp whose album is ")
        && s.quoted(read.album)
        && s.literal(u")\n    return {name of ts, artist of ts, duration of ts, album of ts, enabled of ts, cloud status "
                     u"of ts, persistent ID of ts,         album artist of ts, compilation of ts, disc number of ts, "
                     u"track number of ts}\nend tell")
        && s.end();
    command = read;
    return ok;
}

bool getVolume(Scanner& s, Command& command)
{
    command = GetVolume{};
    return s.literal(tellMusic) && s.literal(u" to get sound volume") && s.end();
}

bool setVolume(Scanner& s, Command& command)
{
    SetVolume set;
    // Any whole number matches here, whether negative or above 100. Very large numbers saturate
    // instead of failing.
    const bool ok = s.literal(tellMusic) && s.literal(u" to set sound volume to ") && s.integer(set.volume) && s.end();
    command = set;
    return ok;
}

bool readPlayerSnapshot(Scanner& s, Command& command)
{
    command = ReadPlayerSnapshot{};
    return s.literal(tellMusic)
        && s.literal(u"\n    if player state is stopped then return {0, 0, \"\", \"\"}\n    set ct to current track\n"
                     u"    return {index of ct, player position, name of ct, persistent ID of ct}\nend tell")
        && s.end();
}

bool readNowPlaying(Scanner& s, Command& command)
{
    command = ReadNowPlaying{};
    return s.literal(tellMusic)
        && s.literal(u"\n    set ps to player state as text\n    if ps is \"stopped\" then return {\"\", \"\", ps}\n"
                     u"    return {name of current track, artist of current track, ps}\nend tell")
        && s.end();
}

// Holds two independent track references, each of which may take either form: the one whose id is
// returned and the one that is played.
bool playTrack(Scanner& s, Command& command)
{
    PlayTrack play;
    const bool ok = s.literal(tellMusic)
        && s.literal(u"\n    set shuffle enabled to false\n    set song repeat to off      -- Music only queues the one "
                     u"song; Mivaro picks the next\n    set want to persistent ID of ")
        && trackReference(s, play.want) && s.literal(u"\n    play ") && trackReference(s, play.play)
        && s.literal(u"\n    return want\nend tell") && s.end();
    command = play;
    return ok;
}

bool checkPlaying(Scanner& s, Command& command)
{
    CheckPlaying check;
    const bool ok = s.literal(tellMusic)
        && s.literal(u"\n    try\n        return player state is playing and persistent ID of current track is ")
        && s.quoted(check.trackID) && s.literal(u"\n    end try\n    return false\nend tell") && s.end();
    command = check;
    return ok;
}

bool setPosition(Scanner& s, Command& command)
{
    SetPosition set;
    // The seconds must be written with exactly one decimal, such as 42.0; plain "42" fails at the
    // point.
    const bool ok = s.literal(tellMusic) && s.literal(u"\n    set player position to ") && s.tenths(set.seconds)
        && s.literal(u"\nend tell") && s.end();
    command = set;
    return ok;
}

bool checkPosition(Scanner& s, Command& command)
{
    CheckPosition check;
    // Both numbers use the one-decimal form, and the " - 2" between them is fixed text, not a
    // slot.
    const bool ok = s.literal(tellMusic) && s.literal(u"\n    if player position < (") && s.tenths(check.threshold)
        && s.literal(u" - 2) then set player position to ") && s.tenths(check.retry) && s.literal(u"\nend tell")
        && s.end();
    command = check;
    return ok;
}

bool listAirPlayDevices(Scanner& s, Command& command)
{
    command = ListAirPlayDevices{};
    return s.literal(tellMusic)
        && s.literal(u"\n    set out to {}\n    repeat with a in (every AirPlay device whose available is true and "
                     u"supports audio is true)\n        set end of out to {name of a, (kind of a) as text, selected of "
                     u"a}\n    end repeat\n    return out\nend tell")
        && s.end();
}

// Needs at least one device. Each further device must follow ", "; if an attempt fails, the
// scanner resets to before the comma, so the closing brace is looked for right after the last
// complete device. A name is appended only once its quoted text has parsed.
bool setAirPlayDevices(Scanner& s, Command& command)
{
    SetAirPlayDevices set;
    auto device = [&s, &set] {
        QString name;
        if (!(s.literal(u"AirPlay device ") && s.quoted(name)))
            return false;
        set.names.append(name);
        return true;
    };
    bool ok = s.literal(tellMusic) && s.literal(u" to set current AirPlay devices to {") && device();
    while (ok) {
        const qsizetype before = s.mark();
        if (!(s.literal(u", ") && device())) {
            s.reset(before);
            break;
        }
    }
    ok = ok && s.literal(u"}") && s.end();
    command = set;
    return ok;
}

// Tries the plain ending first, then the ending with an on error branch from the same place;
// emptyOnError records which one matched.
bool artworkBlock(Scanner& s, ArtworkBlock& block)
{
    if (!(s.literal(u"try\n set end of out to raw data of artwork 1 of ") && trackReference(s, block.track)))
        return false;
    const qsizetype before = s.mark();
    if (s.literal(u"\nend try")) {
        block.emptyOnError = false;
        return true;
    }
    s.reset(before);
    block.emptyOnError = true;
    return s.literal(u"\non error\n set end of out to \"\"\nend try");
}

bool readArtwork(Scanner& s, Command& command)
{
    ReadArtwork read;
    auto block = [&s, &read] {
        ArtworkBlock one;
        if (!artworkBlock(s, one))
            return false;
        read.blocks.append(one);
        return true;
    };
    // Requires at least one block, with blocks separated by a single newline and no indentation.
    // The loop backs up before a newline that does not start a block, so the closing piece can
    // match from there.
    bool ok = s.literal(tellMusic) && s.literal(u"\n    set out to {}\n    ") && block();
    while (ok) {
        const qsizetype before = s.mark();
        if (!(s.literal(u"\n") && block())) {
            s.reset(before);
            break;
        }
    }
    ok = ok && s.literal(u"\n    return out\nend tell") && s.end();
    command = read;
    return ok;
}

bool pause(Scanner& s, Command& command)
{
    command = Pause{};
    return s.literal(tellMusic) && s.literal(u" to pause") && s.end();
}

bool countLibraryTracks(Scanner& s, Command& command)
{
    command = CountLibraryTracks{};
    return s.literal(tellMusic) && s.literal(u" to count of tracks of library playlist 1") && s.end();
}

bool readCurrentArtwork(Scanner& s, Command& command)
{
    command = ReadCurrentArtwork{};
    return s.literal(tellMusic)
        && s.literal(u"\n    if player state is stopped then return \"\"\n    try\n        return raw data of artwork 1 "
                     u"of current track\n    end try\n    return \"\"\nend tell")
        && s.end();
}

using Rule = bool (*)(Scanner&, Command&);

// Every script the app knows. No text fits two of them, so their order does not matter.
constexpr Rule rules[] = {
    listPlaylists,
    readLibraryAlbums,
    readPlaylistTracks,
    readAlbumTracks,
    getVolume,
    setVolume,
    readPlayerSnapshot,
    readNowPlaying,
    playTrack,
    checkPlaying,
    setPosition,
    checkPosition,
    listAirPlayDevices,
    setAirPlayDevices,
    readArtwork,
    pause,
    countLibraryTracks,
    readCurrentArtwork,
};

// Takes up to 40 characters from the failure point and writes newlines as backslash-n, so the
// message stays on one line.
QString shown(QStringView text)
{
    QString out = text.left(40).toString();
    out.replace(u'\n', QStringLiteral("\\n"));
    return out;
}

} // namespace

QString SyntaxError::message() const
{
    const QString what = found.isEmpty() ? QStringLiteral("the script ended")
                                         : QStringLiteral("found “%1”").arg(found);
    return QStringLiteral("Music doesn’t understand this script: at line %1, column %2 it expected %3 but %4.")
        .arg(line)
        .arg(column)
        .arg(expected, what);
}

Parsed parse(const QString& source)
{
    Furthest furthest;
    // Each rule starts from position 0 with its own scanner, so one rule's progress cannot shift
    // where the next one begins.
    for (Rule rule : rules) {
        Scanner scanner(source, furthest);
        Command command;
        if (rule(scanner, command))
            return command;
    }
    SyntaxError error;
    // Clamps the initial -1 so that the slicing below starts at 0 or later.
    const qsizetype at = std::max<qsizetype>(furthest.position, 0);
    const QStringView before = QStringView(source).left(at);
    error.line = int(before.count(u'\n')) + 1;
    // Example: with the failure at offset 30 and the last newline before it at offset 24, the
    // column is 30 - 25 + 1 = 6.
    error.column = int(at - (before.lastIndexOf(u'\n') + 1)) + 1;
    error.expected = furthest.expected;
    error.found = shown(QStringView(source).sliced(at));
    return error;
}

} // namespace MusicScript
