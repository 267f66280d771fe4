#include "SpokenName.h"

#include "music/MusicBridge.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <unicode/rbnf.h>
#include <unicode/uchar.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <memory>
#include <optional>

namespace {

// Names seen by the matching: a dial holds hundreds, and the variants of a name
// never change, so they are made once. Dropped whole past this many names.
constexpr qsizetype maxCachedNames = 8192;

bool isNumeric(char32_t c)
{
    if (c < 0x80)
        return c >= '0' && c <= '9';
    return u_getIntPropertyValue(UChar32(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool holdsNumeric(const QString& word)
{
    for (const char32_t c : word.toUcs4()) {
        if (isNumeric(c))
            return true;
    }
    return false;
}

// The word read whole as a floating-point number, as strtod reads it in the C
// locale (sign, fraction, exponent, the hexadecimal form); a word that begins
// with white space, or of which anything is left over, does not read.
std::optional<double> readNumber(const QString& word)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray utf8 = word.toUtf8();
    if (utf8.isEmpty() || !cLocale)
        return std::nullopt;
    const char first = utf8.front();
    if (first == ' ' || (first >= '\t' && first <= '\r'))
        return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(utf8.constData(), &end, cLocale);
    // An embedded NUL ends the reading early, so it leaves something over as well.
    if (end != utf8.constData() + utf8.size())
        return std::nullopt;
    return value;
}

// Past 2^53 a double no longer holds every whole number.
constexpr double largestExactWhole = 9007199254740992.0;
// A decimal of at most this many significant digits comes back from a double unchanged.
constexpr int exactDigits = 15;

// Whether the word's number is the double read from it, so that its words say
// what the name says: a whole number up to 2^53, or a fraction or exponent form
// of at most 15 significant digits and a magnitude up to 2^53. Anything larger,
// longer or not finite ("infinity" for a long run of nines) is not spelled.
bool readsExactly(const QString& word, double value)
{
    if (!std::isfinite(value) || std::abs(value) > largestExactWhole)
        return false;
    QStringView digits(word);
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.mid(1);
    // The hexadecimal forms: their digits are bits, exact within the magnitude.
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return true;
    const qsizetype exponent = digits.indexOf(u'e', 0, Qt::CaseInsensitive);
    const QStringView mantissa = exponent < 0 ? digits : digits.left(exponent);
    const bool whole = exponent < 0 && !mantissa.contains(u'.');
    QString significant;
    for (const QChar c : mantissa) {
        if (c.isDigit())
            significant.append(c);
    }
    while (significant.startsWith(u'0'))
        significant.remove(0, 1);
    // A whole number is exact up to 2^53 itself, which the double's magnitude
    // cannot tell from 2^53 + 1: its digits do.
    if (whole) {
        const QLatin1String limit("9007199254740992");
        return significant.size() < limit.size() || (significant.size() == limit.size() && significant <= limit);
    }
    while (significant.endsWith(u'0'))
        significant.chop(1);
    return significant.size() <= exactDigits;
}

// The number in words as American English says it ("ninety-nine"); none when
// the formatter cannot be made or yields nothing.
std::optional<QString> spellOut(double value)
{
    static const std::unique_ptr<icu::RuleBasedNumberFormat> formatter = [] {
        UErrorCode status = U_ZERO_ERROR;
        auto made = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, icu::Locale("en_US"), status);
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    if (!formatter)
        return std::nullopt;
    icu::UnicodeString text;
    formatter->format(value, text);
    if (text.isEmpty())
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

bool isUpperCase(const QString& character)
{
    return MusicBridge::lowerCased(character) != character && character.toUpper() == character;
}

// The user-perceived characters of a word of 3 to 6 of them, each a capital
// letter; empty for any other word.
QStringList initialsOf(const QString& word)
{
    if (word.size() < 3)
        return {};
    bool ascii = true;
    for (const QChar c : word)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        if (word.size() > 6)
            return {};
        QStringList letters;
        for (const QChar c : word) {
            if (c < u'A' || c > u'Z')
                return {};
            letters.append(QString(c));
        }
        return letters;
    }
    QStringList characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        const QString character = word.mid(start, end - start);
        start = end;
        if (characters.size() == 6 || !QChar::isLetter(character.toUcs4().value(0)) || !isUpperCase(character))
            return {};
        characters.append(character);
    }
    return characters.size() >= 3 ? characters : QStringList();
}

QStringList makeVariants(const QString& name)
{
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    QStringList variants;

    QStringList spelled = words;
    for (QString& word : spelled) {
        if (!holdsNumeric(word))
            continue;
        if (const std::optional<double> number = readNumber(word); number && readsExactly(word, *number)) {
            if (std::optional<QString> text = spellOut(*number))
                word = std::move(*text);
        }
    }
    const QString joined = spelled.join(u' ');
    if (joined != name) {
        variants.append(joined);
        variants.append(QString(joined).replace(u'-', u' '));
    }

    QList<QStringList> initials;
    bool anyInitials = false;
    for (const QString& word : words) {
        initials.append(initialsOf(word));
        anyInitials = anyInitials || !initials.back().isEmpty();
    }
    if (anyInitials) {
        for (const QString& separator : {QStringLiteral(" "), QStringLiteral(".")}) {
            QStringList spoken;
            for (qsizetype i = 0; i < words.size(); ++i) {
                if (initials[i].isEmpty())
                    spoken.append(words[i]);
                else
                    spoken.append(initials[i].join(separator) + (separator == u'.' ? QStringLiteral(".") : QString()));
            }
            variants.append(spoken.join(u' '));
        }
    }
    return variants;
}

} // namespace

QString matchKey(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    bool ascii = true;
    for (const QChar c : text) {
        if (c != u' ' && c != u'.' && c != u'-') {
            kept.append(c);
            ascii = ascii && c.unicode() < 0x80;
        }
    }
    // Plain ASCII lower-cases alike either way, without ICU's cost.
    return ascii ? kept.toLower() : MusicBridge::lowerCased(kept);
}

QStringList spokenVariants(const QString& name)
{
    static QHash<QString, QStringList> cache;
    if (const auto found = cache.constFind(name); found != cache.cend())
        return *found;
    if (cache.size() >= maxCachedNames)
        cache.clear();
    return *cache.insert(name, makeVariants(name));
}

bool nameMatchesKey(const QString& name, const QString& key)
{
    if (key.isEmpty())
        return false;
    // The keys of the name and of its variants, in order, kept per name.
    static QHash<QString, QStringList> keys;
    auto found = keys.constFind(name);
    if (found == keys.cend()) {
        if (keys.size() >= maxCachedNames)
            keys.clear();
        QStringList candidates{matchKey(name)};
        for (const QString& variant : spokenVariants(name))
            candidates.append(matchKey(variant));
        found = keys.insert(name, candidates);
    }
    for (const QString& candidate : *found) {
        if (candidate.contains(key))
            return true;
    }
    return false;
}
