/*
 * Finds the list under one key in the top object of a JSON text, and the byte span of each object
 * in it, without building any values. Scanner keeps one offset into the text and moves it over
 * strings, bracketed values and bare tokens. jsonListSlices walks the top object's members with
 * it, hands the wanted member to listOfObjects and skips the rest. Any shape it cannot follow
 * gives none.
 */
#include "JsonListSlices.h"

namespace {

// Walks a JSON text by its brackets, quotes and separators alone.
class Scanner {
public:
    explicit Scanner(QByteArrayView text)
        : m_text(text)
    {
    }

    qsizetype at() const { return m_at; }
    bool atEnd()
    {
        skipSpace();
        return m_at == m_text.size();
    }
    bool isNext(char c)
    {
        skipSpace();
        return m_at < m_text.size() && m_text[m_at] == c;
    }
    bool take(char c)
    {
        if (!isNext(c))
            return false;
        ++m_at;
        return true;
    }

    // A string, from its opening quote to past its closing one.
    bool skipString()
    {
        // A backslash skips the byte after it, so an escaped quote, as in "a\"b", does not end the
        // string; the escape itself is not checked. Reaching the end without a closing quote gives
        // false.
        if (!take('"'))
            return false;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '\\')
                ++m_at;
            else if (c == '"')
                return true;
        }
        return false;
    }

    // Any value: a string, an object or list to its matching bracket (strings
    // skipped, so that brackets in them do not count), else a number or a literal
    // up to the next separator.
    bool skipValue()
    {
        skipSpace();
        if (m_at == m_text.size())
            return false;
        const char first = m_text[m_at];
        if (first == '"')
            return skipString();
        if (first == '{' || first == '[') {
            // Depth starts at 0, and the opening bracket itself raises it to 1; the value ends
            // when a closing bracket brings it back to 0. Brackets are counted without matching
            // their kinds, which the parse that follows checks.
            int depth = 0;
            while (m_at < m_text.size()) {
                const char c = m_text[m_at];
                if (c == '"') {
                    if (!skipString())
                        return false;
                    continue;
                }
                ++m_at;
                if (c == '{' || c == '[')
                    ++depth;
                else if ((c == '}' || c == ']') && --depth == 0)
                    return true;
            }
            return false;
        }
        // A number or literal is taken as it stands, up to whitespace or a separator. An empty
        // token, as when a separator comes first, gives false.
        const qsizetype start = m_at;
        while (m_at < m_text.size() && !isSpace(m_text[m_at]) && m_text[m_at] != ',' && m_text[m_at] != '}'
               && m_text[m_at] != ']')
            ++m_at;
        return m_at > start;
    }

    std::optional<JsonListSlices> listOfObjects()
    {
        JsonListSlices slices;
        skipSpace();
        // begin is the offset of the '[' itself, after any leading whitespace, so the text outside
        // begin..end is the top object with the list cut out.
        slices.begin = m_at;
        if (!take('['))
            return std::nullopt;
        if (!take(']')) {
            do {
                // Each element must start with '{', else none. Its slice runs from that brace to
                // just past the matching one.
                if (!isNext('{'))
                    return std::nullopt;
                const qsizetype start = m_at;
                if (!skipValue())
                    return std::nullopt;
                slices.elements.append(m_text.sliced(start, m_at - start));
            } while (take(','));
            if (!take(']'))
                return std::nullopt;
        }
        slices.end = m_at;
        return slices;
    }

private:
    // JSON's own whitespace, no other.
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    void skipSpace()
    {
        while (m_at < m_text.size() && isSpace(m_text[m_at]))
            ++m_at;
    }

    QByteArrayView m_text;
    qsizetype m_at = 0;
};

} // namespace

std::optional<JsonListSlices> jsonListSlices(QByteArrayView text, QByteArrayView key)
{
    Scanner scanner(text);
    if (!scanner.take('{'))
        return std::nullopt;
    std::optional<JsonListSlices> found;
    if (!scanner.take('}')) {
        do {
            if (!scanner.isNext('"'))
                return std::nullopt;
            const qsizetype start = scanner.at();
            if (!scanner.skipString())
                return std::nullopt;
            // The name drops both quotes. For "tracks" starting at offset 1, skipString leaves the
            // offset at 9, and the name is the 6 bytes from offset 2.
            const QByteArrayView name = text.sliced(start + 1, scanner.at() - start - 2);
            // An escape could spell the key: the parser alone knows.
            if (name.contains('\\') || !scanner.take(':'))
                return std::nullopt;
            // A second member with the wanted name gives none, as does a list that is not all
            // objects. A text without the key ends with found still empty.
            if (name == key) {
                if (found)
                    return std::nullopt;
                found = scanner.listOfObjects();
                if (!found)
                    return std::nullopt;
            } else if (!scanner.skipValue()) {
                return std::nullopt;
            }
        } while (scanner.take(','));
        if (!scanner.take('}'))
            return std::nullopt;
    }
    // Only whitespace may follow the top object's closing brace.
    if (!scanner.atEnd())
        return std::nullopt;
    return found;
}
