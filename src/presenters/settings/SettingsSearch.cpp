/*
 * Builds the search table from a fixed list of rows, adds a page entry for each page whose title
 * no entry of that page has, and ranks entries against a query. Text is folded into words by
 * searchWords: compatibility decomposition, marks dropped, anything but letters and numbers turned
 * into separators, then locale lower-casing. Each candidate is folded once and cached.
 * searchSettings folds the query, scores every candidate with scoreOf (lower ranks first; no score
 * leaves it out) and orders the hits by score, then by the page's sidebar order, keeping the
 * candidates' order on ties. SettingsSearchEntry::score runs the same scoring on one entry without
 * the cache.
 */
#include "SettingsSearch.h"

#include <QChar>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <initializer_list>

namespace {

// User-perceived characters.
int graphemeCount(const QString& text)
{
    // Each step goes to the next boundary after the current one; the finder returns -1 past the
    // end, so empty text counts 0, and a letter with a combining accent or a surrogate pair counts
    // 1.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// One table entry as constant C strings; settingsSearchTable turns them into QStrings once. The
// anchor may differ from the title, as with "Your Stations" and "Stations".
struct Row {
    SettingsPage page;
    const char* title;
    const char* anchor;  // null: none
    const char* symbol;
    const char* detail;
    std::initializer_list<const char*> keywords;
};

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The texts name this desktop's things (the taskbar, the tray, Ctrl and Meta);
// the keywords keep the other platforms' words too, as users type them.
const Row rows[] = {
    {SettingsPage::General, "Open at Login", "Open at Login", "power", "Starts Mivaro when you log in to your computer.",
     {"startup", "launch", "login", "boot", "autostart", "start automatically"}},
    {SettingsPage::General, "Keep Player on Top", "Keep Player on Top", "pin", "The player floats above your other windows.",
     {"pin", "float", "always on top", "window", "front"}},
    {SettingsPage::General, "Show in Taskbar", "Show in Taskbar", "dock.rectangle", "Mivaro in the taskbar and Alt+Tab.",
     {"dock", "command tab", "app switcher", "hide", "taskbar", "alt tab"}},
    {SettingsPage::General, "Show in Tray", "Show in Tray", "menubar.arrow.up.rectangle", "The radio icon in the tray.",
     {"menubar", "status bar", "icon", "tray", "hide", "menu bar"}},
    {SettingsPage::General, "Show the Tips Again", "Show the Tips Again", "hand.draw",
     "How to swipe, and where Mivaro goes when you hide it.",
     {"guide", "tutorial", "demo", "swipe", "gesture", "help", "welcome", "onboarding", "how to"}},
    {SettingsPage::General, "Feedback", "Feedback", "bubble.left.and.text.bubble.right",
     "Report a bug or share an idea, on the website or by email.",
     {"bug", "report", "contact", "email", "form", "website", "issue", "idea", "support", "help", "problem"}},
    {SettingsPage::Stations, "Covers", "Covers", "square.grid.2x2", "Mosaic, or the playlist's own cover from Music.",
     {"artwork", "cover art", "image", "picture", "mosaic", "same as apple music"}},
    {SettingsPage::Stations, "Shuffle", "Shuffle", "shuffle", "Stations play their songs in a mixed-up order.",
     {"shuffle", "random", "order", "mix", "song order", "repeat"}},
    {SettingsPage::Stations, "Your Stations", "Stations", "radio", "Reorder or remove the stations on this dial.",
     {"order", "reorder", "sort", "remove", "delete", "list", "playlists"}},
    {SettingsPage::Stations, "Add from Music", "Add from Music", "plus.circle",
     "Make playlists and albums into stations.", {"add", "new station", "playlist", "album", "library", "import", "apple music"}},
    {SettingsPage::Dials, "Your Dials", "Your Dials", "dial.medium",
     "Sets of stations to switch between: rename, switch or delete one.",
     {"dial", "set", "profile", "rename", "switch", "delete", "work", "drive", "mood"}},
    {SettingsPage::Dials, "New Dial", "New Dial", "plus", "Start another set of stations.",
     {"add dial", "create", "another dial"}},
    {SettingsPage::Stats, "Time Listened", "overview", "chart.bar.xaxis", "Hours, songs and days, by week, month or year.",
     {"hours", "minutes", "listening time", "plays", "count", "statistics"}},
    {SettingsPage::Stats, "Favorite Stations", "Favorite Stations", "radio", "Your most played stations.",
     {"top stations", "most played", "ranking", "statistics"}},
    {SettingsPage::Stats, "Top Songs", "Top Songs", "music.note", "The songs you heard most.",
     {"most played", "tracks", "ranking", "statistics"}},
    {SettingsPage::Stats, "Top Artists", "Top Artists", "person.2", "The artists you heard most.",
     {"most played", "bands", "ranking", "statistics"}},
    {SettingsPage::Stats, "Your Year Recap", "recap", "photo", "Your year in one picture, to post or send.",
     {"wrapped", "replay", "share", "story", "instagram", "export", "image", "year"}},
    {SettingsPage::Stats, "Clear Stats", "Clear Stats", "trash", "Starts counting from zero.",
     {"reset", "delete", "erase", "history", "privacy"}},
    {SettingsPage::Sleep, "Sleep Timer", "Sleep Timer", "moon.zzz", "Stops the radio after a while, fading out.",
     {"sleep", "timer", "bedtime", "turn off", "stop after", "minutes"}},
    {SettingsPage::Sleep, "Wake Up to the Radio", "Wake Up to the Radio", "alarm", "A radio alarm.",
     {"alarm", "wake", "morning", "alarm clock"}},
    {SettingsPage::Sleep, "Alarm Time", "Time", "clock", "When the alarm rings.", {"alarm", "wake up time", "hour"}},
    {SettingsPage::Sleep, "Alarm Days", "Days", "calendar", "Which days the alarm rings.",
     {"alarm", "weekdays", "weekend", "repeat", "schedule"}},
    {SettingsPage::Sleep, "Alarm Station", "Station", "radio", "What the alarm plays.",
     {"alarm", "wake up station", "random", "last station"}},
    {SettingsPage::Sleep, "Alarm Fade In", "Fade In", "speaker.wave.1", "Starts silent and turns up over a minute.",
     {"alarm", "gentle", "volume", "quiet", "slowly"}},
    {SettingsPage::Sleep, "Keep Computer Awake", "Keep Computer Awake", "sun.max", "While an alarm is set.",
     {"sleep", "caffeine", "prevent sleep", "awake", "alarm"}},
    {SettingsPage::Sleep, "Ring the Alarm Now", "Try It", "play.circle", "Hear how the alarm wakes you.",
     {"test", "try", "preview", "alarm"}},
    {SettingsPage::Sound, "Switch Sound", "Switch Sound", "button.programmable",
     "The clunk when you change stations, or your own sound file.",
     {"click", "clunk", "button", "sound effect", "custom sound", "own sound", "choose file", "wav", "mp3"}},
    {SettingsPage::Sound, "Switch Volume", "Switch Volume", "speaker.wave.2",
     "How loud the clunk and the dice's ticks are, down to mute.",
     {"mute", "silent", "quiet", "quieter", "louder", "loudness", "clunk", "click", "tick", "dice", "sound effect",
      "turn off sound"}},
    {SettingsPage::Sound, "Volume in the Player", "Volume in the Player", "speaker.wave.3",
     "A volume bar in the player's title bar.",
     {"volume", "loudness", "louder", "quieter", "mute", "slider", "title bar"}},
    {SettingsPage::Sound, "Separate Play and Stop", "Separate Play and Stop", "playpause",
     "Two buttons instead of one that turns into Stop.",
     {"play", "stop", "pause", "button", "toggle", "transport", "on", "off"}},
    {SettingsPage::Sound, "Fade In", "Fade In", "speaker.wave.1", "How long a station takes to fade in when you tune to it.",
     {"volume", "crossfade", "transition", "tune", "seconds"}},
    {SettingsPage::Keyboard, "Previous / Next Station", "Previous / next station", "keyboard", "← →",
     {"arrow keys", "left", "right", "shortcut", "hotkey"}},
    {SettingsPage::Keyboard, "Play / Stop", "Play / stop", "keyboard", "Space",
     {"space bar", "pause", "shortcut", "hotkey"}},
    {SettingsPage::Keyboard, "Random Station", "Random station (again while it rolls: faster)", "keyboard",
     "R, again while it rolls to speed it up", {"shuffle", "dice", "shortcut", "hotkey", "roll", "faster", "skip"}},
    {SettingsPage::Keyboard, "Full Screen", "Full screen (Esc leaves)", "keyboard", "Ctrl+Meta+F or F11, Esc leaves",
     {"control command f", "escape", "shortcut", "hotkey", "ctrl meta f", "f11"}},
    {SettingsPage::Keyboard, "Volume in Full Screen", "Volume, in full screen", "keyboard", "↑ ↓",
     {"arrow keys", "up", "down", "louder", "quieter", "shortcut"}},
    {SettingsPage::Keyboard, "Paste a Cover", "Paste an image as this station's cover", "keyboard",
     "Ctrl+V pastes an image as this station's cover", {"command v", "image", "artwork", "shortcut", "ctrl v"}},
    {SettingsPage::Keyboard, "Open Settings", "Open Settings", "keyboard", "Ctrl+,",
     {"command comma", "preferences", "shortcut", "hotkey", "ctrl comma"}},
    {SettingsPage::Shortcuts, "Run a Command", "Run a Command", "wand.and.stars",
     "mivaroctl, from a terminal, a script or a key of your own.",
     {"mivaroctl", "terminal", "script", "command line", "shell", "keyboard shortcut", "hotkey", "siri", "hey siri",
      "voice", "speak", "phrase", "tune into"}},
    {SettingsPage::Shortcuts, "Mivaro's Actions", "Mivaro's Actions", "square.stack.3d.up",
     "In the launcher's menu: Play, Stop, Random Station and Settings.",
     {"launcher", "taskbar", "right click", "desktop entry", "action", "shortcuts app", "automation", "workflow"}},
    {SettingsPage::Look, "Switch at Night", "Switch at Night", "moon.stars", "One theme and icon by day, another at night.",
     {"dark mode", "night", "day", "automatic", "schedule", "sunset"}},
    {SettingsPage::Look, "Player Theme", "Player theme", "paintpalette", "Classic, Glass or Custom.",
     {"theme", "skin", "look", "style", "glass", "classic", "custom", "appearance"}},
    {SettingsPage::Look, "App Icon", "App icon", "app", "Sky, On Air or Wood.",
     {"icon", "dock icon", "sky", "on air", "wood"}},
    {SettingsPage::Look, "Glass: Light or Dark", "Glass: Light or Dark", "circle.lefthalf.filled",
     "Or follow your computer.", {"dark mode", "light mode", "appearance", "automatic"}},
    {SettingsPage::Look, "Glass Accent", "Glass Accent", "paintbrush.pointed",
     "The color of the \"ro\", lit buttons and song in Glass.",
     {"colour", "accent", "pink", "tint", "highlight", "color picker", "eyedropper", "pick from screen", "glass theme"}},
    {SettingsPage::Look, "Custom Color", "Custom Color", "eyedropper", "Colors, gradient and grain of the Custom theme.",
     {"colour", "gradient", "grain", "color picker", "eyedropper", "pick from screen", "custom theme"}},
    {SettingsPage::MenuBar, "Live Player in Tray", "Live Player in Tray", "menubar.rectangle",
     "The song and a stop button beside the tray icon.",
     {"menubar", "now playing", "song title", "status bar", "menu bar", "tray"}},
    {SettingsPage::FullScreen, "Open Full Screen", "Open Full Screen", "arrow.up.left.and.arrow.down.right",
     "Big covers and the song, from across the room.", {"fullscreen", "big", "tv", "screensaver", "now playing"}},
    {SettingsPage::FullScreen, "Full Screen Display", "Screen", "display", "Which screen it opens on: a TV works too.",
     {"display", "monitor", "tv", "external", "second screen"}},
    {SettingsPage::FullScreen, "Swap Covers on Their Own", "Swap Covers on Their Own", "rectangle.2.swap",
     "Fades between the station's cover and the album's.",
     {"album", "cover", "artwork", "station cover", "fade", "switch", "alternate", "click"}},
    {SettingsPage::FullScreen, "When You Step Away", "When You Step Away", "figure.walk",
     "Opens full screen when you leave the computer alone.", {"idle", "screensaver", "automatic", "auto start", "away"}},
    {SettingsPage::FullScreen, "Start After", "After", "timer", "How long you're away before full screen opens.",
     {"idle", "minutes", "delay", "wait"}},
    {SettingsPage::FullScreen, "Widgets", "widgets", "square.grid.2x2",
     "Up Next, a clock, the sleep timer, alarm, speakers or stats.",
     {"widget", "clock", "up next", "corner", "airplay", "speakers", "alarm", "stats", "listened"}},
};

// The page entries: one per page whose title no table entry of the page has.
QList<SettingsSearchEntry> pageEntries()
{
    // A page entry has no detail, anchor or keywords, so only its title and its page's title words
    // can match it. Coverage needs an exact match of the title on the same page.
    QList<SettingsSearchEntry> entries;
    for (SettingsPage page : allSettingsPages()) {
        const QString title = settingsPageTitle(page);
        const auto& table = settingsSearchTable();
        const bool covered = std::any_of(table.begin(), table.end(), [&](const SettingsSearchEntry& entry) {
            return entry.page == page && entry.title == title;
        });
        if (!covered)
            entries.append({page, title, QString(), settingsPageSymbol(page), std::nullopt, {}});
    }
    return entries;
}

bool anyBeginsWith(const QStringList& words, const QString& prefix)
{
    // Query words are never empty, since searchWords splits with SkipEmptyParts, so an empty
    // prefix never matches every word here.
    return std::any_of(words.begin(), words.end(), [&](const QString& word) { return word.startsWith(prefix); });
}

// An entry's texts folded into words once: the title's, and the others
// (detail, page title, keywords) in one list.
struct FoldedEntry {
    // titleText joins the folded title words with single spaces, so phrase checks do not depend on
    // the title's punctuation or spacing. otherWords includes the page title's words, so a query
    // naming a page can match every entry on it, ranked 3.
    explicit FoldedEntry(const SettingsSearchEntry& from)
        : entry(from)
        , titleWords(searchWords(from.title))
        , titleText(titleWords.join(u' '))
        , otherWords(searchWords(from.detail) + searchWords(settingsPageTitle(from.page)))
    {
        for (const QString& keyword : from.keywords)
            otherWords += searchWords(keyword);
    }

    SettingsSearchEntry entry;
    QStringList titleWords;
    QString titleText;
    QStringList otherWords;
};

// A query word with its length in user-perceived characters.
struct QueryWord {
    QString text;
    int length;
};

QList<QueryWord> foldQuery(const QStringList& words)
{
    QList<QueryWord> folded;
    for (const QString& word : words)
        folded.append({word, graphemeCount(word)});
    return folded;
}

std::optional<int> scoreOf(const FoldedEntry& folded, const QList<QueryWord>& query)
{
    // Ranks: 0 is a page entry whose folded title starts with the query's words as a phrase; 1 is
    // an anchored entry that does the same; 2 means every word matched in the title but not as a
    // leading phrase; 3 means at least one word matched only outside the title. A word that
    // matches nowhere rejects the entry.
    bool onlyOther = false;
    QStringList joined;
    for (const QueryWord& word : query) {
        joined.append(word.text);
        // A title word hits when it begins a title word or, from 3 user-perceived characters up,
        // appears anywhere in titleText, even across words. For "Sleep Timer", "sle ti" scores 2
        // because "sleep timer" does not start with "sle ti", while "sleep ti" scores 1.
        if (anyBeginsWith(folded.titleWords, word.text) || (word.length >= 3 && folded.titleText.contains(word.text)))
            continue;
        // Outside the title, words of up to 3 characters must equal a whole word, while longer
        // ones may begin one: "bedtime" reaches "Sleep Timer" through its keyword and scores 3,
        // but "bed" does not.
        const bool other = word.length <= 3 ? folded.otherWords.contains(word.text)
                                            : anyBeginsWith(folded.otherWords, word.text);
        if (!other)
            return std::nullopt;
        onlyOther = true;
    }
    if (onlyOther)
        return 3;
    if (folded.titleText.startsWith(joined.join(u' ')))
        return folded.entry.anchor ? 1 : 0;
    return 2;
}

// The candidates in their order, the page entries first, folded once: the
// texts never change while Mivaro runs.
const QList<FoldedEntry>& candidates()
{
    // The static local is built on the first call and kept. Page entries go first, so among hits
    // with the same score and page a page entry comes before that page's table entries.
    static const QList<FoldedEntry> all = [] {
        QList<FoldedEntry> folded;
        for (const SettingsSearchEntry& entry : pageEntries())
            folded.append(FoldedEntry(entry));
        for (const SettingsSearchEntry& entry : settingsSearchTable())
            folded.append(FoldedEntry(entry));
        return folded;
    }();
    return all;
}

} // namespace

QString SettingsSearchEntry::id() const
{
    // Joins the page text, the anchor (empty without one) and the title with '/'. "Alarm Time" on
    // the Sleep page gives the Sleep page's text followed by "/Time/Alarm Time"; a page entry has
    // an empty middle part, "//".
    return settingsPageText(page) + u'/' + anchor.value_or(QString()) + u'/' + title;
}

QStringList searchWords(const QString& text)
{
    // Compatibility decomposition folds the width and splits letters from their
    // accents, which are then dropped; what is left is lower-cased as the user's
    // language does it.
    const QList<uint> points = text.normalized(QString::NormalizationForm_KD).toUcs4();
    QString letters;
    letters.reserve(points.size());
    for (uint point : points) {
        // Combining marks are skipped, so "é" folds to "e"; any other character that is not a
        // letter or number becomes a space, so "Ctrl+," folds to the single word "ctrl".
        const QChar::Category category = QChar::category(char32_t(point));
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        const bool letterOrNumber = QChar::isLetterOrNumber(char32_t(point));
        if (letterOrNumber)
            letters.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&point), 1));
        else
            letters.append(u' ');
    }
    // The default QLocale decides the lower-casing, so the same text can fold differently under
    // different locales.
    return QLocale().toLower(letters).split(u' ', Qt::SkipEmptyParts);
}

std::optional<int> SettingsSearchEntry::score(const QStringList& queryWords) const
{
    // Folds the entry and the query again on each call, without the cache used by searchSettings.
    return scoreOf(FoldedEntry(*this), foldQuery(queryWords));
}

const QList<SettingsSearchEntry>& settingsSearchTable()
{
    static const QList<SettingsSearchEntry> table = [] {
        QList<SettingsSearchEntry> entries;
        for (const Row& row : rows) {
            QStringList keywords;
            for (const char* keyword : row.keywords)
                keywords.append(text(keyword));
            // The braced order here is page, title, detail, symbol, anchor, keywords, unlike the
            // Row fields. A null anchor becomes no anchor, and entries keep the rows' order.
            entries.append({row.page, text(row.title), text(row.detail), text(row.symbol),
                            row.anchor ? std::optional<QString>(text(row.anchor)) : std::nullopt, keywords});
        }
        return entries;
    }();
    return table;
}

QList<SettingsSearchEntry> searchSettings(const QString& query)
{
    const QStringList words = searchWords(query);
    // A blank query, or one of punctuation only such as "!!", folds to no words and so finds
    // nothing.
    if (words.isEmpty())
        return {};
    const QList<QueryWord> folded = foldQuery(words);
    struct Hit {
        int score;
        int order;
        const SettingsSearchEntry* entry;
    };
    QList<Hit> hits;
    // Hits point into the static candidates() list, which lives and stays unchanged until the
    // process ends, so the pointers remain valid until the copies are made.
    for (const FoldedEntry& candidate : candidates()) {
        if (const std::optional<int> score = scoreOf(candidate, folded))
            hits.append({*score, settingsSidebarOrder(candidate.entry.page), &candidate.entry});
    }
    // Ascending score, then the page's sidebar order; the stable sort keeps equal hits in
    // candidate order, page entries first, then table entries in row order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.score != b.score ? a.score < b.score : a.order < b.order;
    });
    QList<SettingsSearchEntry> result;
    result.reserve(hits.size());
    for (const Hit& hit : hits)
        result.append(*hit.entry);
    return result;
}
