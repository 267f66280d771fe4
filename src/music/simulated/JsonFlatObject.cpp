/*
 * Reads one JSON object of plain members straight from its bytes in a single forward pass.
 * FlatReader holds a cursor over the text; parse takes the opening brace, then for each member
 * asks it for a key, a colon and a value, and checks the key against those already read. After the
 * closing brace only whitespace may follow. Any input the reader cannot take exactly, or takes
 * only as an unusual case, gives none rather than a guess, so the caller can fall back to Qt's
 * parser.
 */
#include "JsonFlatObject.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace {

// More members than a track has by far; a longer object is left to Qt's parser, so
// the search for a repeated key stays short.
constexpr qsizetype mostMembers = 32;

class FlatReader {
public:
    // The cursor and the end are raw pointers into the view; reads compare m_at with m_end before
    // touching a byte.
    explicit FlatReader(QByteArrayView text)
        : m_at(text.data())
        , m_end(text.data() + text.size())
    {
    }

    // Whitespace after the closing brace is allowed; anything else left over makes parse give
    // none.
    bool atEnd()
    {
        skipSpace();
        return m_at == m_end;
    }

    bool take(char c)
    {
        skipSpace();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }

    // A key: a text without escapes, as its bytes.
    std::optional<QByteArrayView> key()
    {
        skipSpace();
        if (m_at == m_end || *m_at != '"')
            return std::nullopt;
        // The view starts after the opening quote. scanPlain stops at the first quote or
        // backslash, so a key that reaches a backslash fails the quote test below. Non-ASCII keys
        // are kept as their UTF-8 bytes.
        const char* begin = ++m_at;
        bool ascii = true;
        if (!scanPlain(ascii) || m_at == m_end || *m_at != '"')
            return std::nullopt;  // an escape, a control character or no end
        const QByteArrayView key(begin, m_at - begin);
        ++m_at;
        return key;
    }

    bool value(JsonFlatValue& into)
    {
        skipSpace();
        if (m_at == m_end)
            return false;
        // The first byte picks the kind. Anything other than a quote, t, f or n goes to number, so
        // a nested object or list fails there for want of a digit.
        switch (*m_at) {
        case '"':
            into.kind = JsonFlatValue::Kind::String;
            return string(into.text);
        case 't':
            into.kind = JsonFlatValue::Kind::Bool;
            // The flag is set before the word is checked; a failed word makes parse give none, so
            // the value is never kept. For false the fresh value's flag is already false.
            into.flag = true;
            return word("true");
        case 'f':
            into.kind = JsonFlatValue::Kind::Bool;
            return word("false");
        case 'n':
            into.kind = JsonFlatValue::Kind::Null;
            return word("null");
        default:
            into.kind = JsonFlatValue::Kind::Number;
            return number(into.number);
        }
    }

private:
    void skipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }

    bool word(const char* word)
    {
        // Matches the literal byte by byte, advancing the cursor; running out of text counts as a
        // mismatch. Nothing after the word is checked here, so "trueX" passes and then fails at
        // parse's next take.
        for (; *word; ++word, ++m_at) {
            if (m_at == m_end || *m_at != *word)
                return false;
        }
        return true;
    }

    // Up to the next quote or backslash over valid UTF-8 without control characters;
    // false at anything else.
    bool scanPlain(bool& ascii)
    {
        while (m_at != m_end) {
            const auto c = static_cast<unsigned char>(*m_at);
            if (c == '"' || c == '\\')
                return true;
            // Bytes below 0x20 are raw control characters, which JSON only allows escaped.
            if (c < 0x20)
                return false;
            if (c < 0x80) {
                ++m_at;
                continue;
            }
            // ascii is only ever cleared, so it stays true only when every byte was below 0x80.
            ascii = false;
            if (!utf8Character())
                return false;
        }
        return true;
    }

    // One multi-byte UTF-8 character, strictly: no overlong form, no surrogate,
    // nothing past U+10FFFF.
    bool utf8Character()
    {
        const auto lead = static_cast<unsigned char>(*m_at);
        int more = 0;
        char32_t code = 0;
        // Lead bytes 0xc0 and 0xc1 are left out because they could only start an overlong two-byte
        // form; leads above 0xf4 would exceed U+10FFFF.
        if (lead >= 0xc2 && lead <= 0xdf) {
            more = 1;
            code = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            more = 2;
            code = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            more = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // The lead byte and all its continuation bytes must lie before the end. A three-byte
        // character needs three bytes left, so two or fewer fail.
        if (m_end - m_at <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            const auto next = static_cast<unsigned char>(m_at[i]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }
        // For example, E0 80 80 decodes to 0 and is rejected as overlong. ED A0 80 decodes to
        // U+D800, a surrogate, and is rejected too.
        if ((more == 2 && code < 0x800) || (more == 3 && (code < 0x10000 || code > 0x10ffff))
            || (code >= 0xd800 && code <= 0xdfff))
            return false;
        m_at += more + 1;
        return true;
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // \uXXXX, the backslash and u taken.
    bool hexUnit(char16_t& into)
    {
        if (m_end - m_at < 4)
            return false;
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(m_at[i]);
            if (digit < 0)
                return false;
            unit = unit * 16 + digit;
        }
        m_at += 4;
        into = char16_t(unit);
        return true;
    }

    bool string(QString& into)
    {
        const char* begin = ++m_at;
        bool ascii = true;
        if (!scanPlain(ascii) || m_at == m_end)
            return false;
        // With no backslash before the closing quote, the text is converted in one call. Latin-1
        // is used when every byte was ASCII, which gives the same characters as UTF-8 for them.
        if (*m_at == '"') {  // most texts: no escape
            const qsizetype size = m_at - begin;
            into = ascii ? QString::fromLatin1(begin, size) : QString::fromUtf8(begin, size);
            ++m_at;
            return true;
        }
        // Escaped text is built piece by piece: the plain run before the first backslash, then
        // each escape's character and the plain run after it, until the cursor no longer stands on
        // a backslash.
        into = QString::fromUtf8(begin, m_at - begin);
        while (m_at != m_end && *m_at == '\\') {
            // A backslash as the last byte leaves no escape character, and the string fails.
            if (++m_at == m_end)
                return false;
            const char escape = *m_at++;
            switch (escape) {
            case '"': into += u'"'; break;
            case '\\': into += u'\\'; break;
            case '/': into += u'/'; break;
            case 'b': into += u'\b'; break;
            case 'f': into += u'\f'; break;
            case 'n': into += u'\n'; break;
            case 'r': into += u'\r'; break;
            case 't': into += u'\t'; break;
            case 'u': {
                char16_t unit = 0;
                if (!hexUnit(unit))
                    return false;
                if (QChar::isLowSurrogate(unit))
                    return false;
                if (QChar::isHighSurrogate(unit)) {
                    char16_t low = 0;
                    if (!word("\\u") || !hexUnit(low) || !QChar::isLowSurrogate(low))
                        return false;
                    into += QChar(unit);
                    into += QChar(low);
                } else {
                    into += QChar(unit);
                }
                break;
            }
            default:
                return false;
            }
            const char* plain = m_at;
            bool plainAscii = true;
            // The run after an escape must reach a quote or another backslash before the end; the
            // loop condition and the check below then tell the two apart.
            if (!scanPlain(plainAscii) || m_at == m_end)
                return false;
            into += QString::fromUtf8(plain, m_at - plain);
        }
        if (m_at == m_end || *m_at != '"')
            return false;
        ++m_at;
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // JSON's number, strictly; its value as Qt's parser gives it (a whole number as
    // an integer, then as a double), none out of the range of a normal double.
    bool number(double& into)
    {
        const char* begin = m_at;
        if (m_at != m_end && *m_at == '-')
            ++m_at;
        const char* digits = m_at;
        // The integer part is a single 0 or a run of digits. After a 0 the cursor stops, so "012"
        // reads 0 and parse then fails on the 1.
        if (m_at != m_end && *m_at == '0')
            ++m_at;
        else
            while (m_at != m_end && isDigit(*m_at))
                ++m_at;
        if (m_at == digits)
            return false;
        const qsizetype wholeDigits = m_at - digits;
        bool whole = true;
        bool nonZero = false;
        // nonZero records whether any digit of the integer or fraction part is not 0. It tells a
        // true zero such as 0.000 from a nonzero number that reads as 0.
        for (const char* d = digits; d != m_at; ++d)
            nonZero = nonZero || *d != '0';
        if (m_at != m_end && *m_at == '.') {
            whole = false;
            const char* fraction = ++m_at;
            while (m_at != m_end && isDigit(*m_at)) {
                nonZero = nonZero || *m_at != '0';
                ++m_at;
            }
            if (m_at == fraction)
                return false;
        }
        if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
            whole = false;
            ++m_at;
            if (m_at != m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            const char* exponent = m_at;
            while (m_at != m_end && isDigit(*m_at))
                ++m_at;
            if (m_at == exponent)
                return false;
        }
        // Up to 18 digits always fit in qint64, so a whole number is summed exactly and then
        // negated: for -42 the sum is 4, then 42, giving -42.0. Longer numbers, and any with a
        // fraction or exponent, go to from_chars over the whole span, sign included.
        if (whole && wholeDigits <= 18) {
            qint64 value = 0;
            for (const char* d = digits; d != m_at; ++d)
                value = value * 10 + (*d - '0');
            into = double(*begin == '-' ? -value : value);
            return true;
        }
        const std::from_chars_result read = std::from_chars(begin, m_at, into);
        // The read must consume exactly the scanned span and give a finite result; an error from
        // from_chars or an infinity gives none.
        if (read.ec != std::errc() || read.ptr != m_at || !std::isfinite(into))
            return false;
        // Underflow to zero or below the normal range: left to Qt's own judgement.
        if ((into == 0 && nonZero) || (into != 0 && std::abs(into) < DBL_MIN))
            return false;
        return true;
    }

    const char* m_at;
    const char* m_end;
};

} // namespace

std::optional<JsonFlatObject> JsonFlatObject::parse(QByteArrayView text)
{
    FlatReader reader(text);
    JsonFlatObject object;
    if (!reader.take('{'))
        return std::nullopt;
    if (!reader.take('}')) {
        do {
            const std::optional<QByteArrayView> key = reader.key();
            // The count is checked before a member is added, so a 33rd key gives none. With at
            // most 32 members kept, the duplicate search below stays a short linear scan.
            if (!key || !reader.take(':') || object.m_members.size() == mostMembers)
                return std::nullopt;
            // Keys compare as raw bytes, so "id" and "ID" are different keys here.
            for (const auto& member : std::as_const(object.m_members)) {
                if (member.first == *key)
                    return std::nullopt;
            }
            JsonFlatValue value;
            if (!reader.value(value))
                return std::nullopt;
            object.m_members.emplaceBack(*key, std::move(value));
        } while (reader.take(','));
        if (!reader.take('}'))
            return std::nullopt;
    }
    if (!reader.atEnd())
        return std::nullopt;
    return object;
}

const JsonFlatValue& JsonFlatObject::value(QLatin1String key) const
{
    // A single default value of kind Undefined lives for the whole process, so the reference
    // returned for a missing key never dangles.
    static const JsonFlatValue undefined;
    const QByteArrayView wanted(key.data(), key.size());
    // This is a linear search that returns the first match; parse has already refused repeated
    // keys, so there is at most one.
    for (const auto& member : m_members) {
        if (member.first == wanted)
            return member.second;
    }
    return undefined;
}
