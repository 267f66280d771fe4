/*
 * Holds one value of a tagged kind (text, integer, real, boolean, enumeration code, bytes or a
 * list of values) in a variant and reads it back with lenient coercions. Each factory sets exactly
 * one alternative, and type() reports which one from the variant's index. The value accessors
 * convert between text, numbers and booleans where a reading exists, and give none otherwise. List
 * items are numbered from 1.
 */
#include "Descriptor.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// For example, 3.0 gives 3, while 3.5, NaN, infinity and 3e9 (above the qint32 range) all give
// none.
std::optional<qint32> int32FromDouble(double value)
{
    // Only whole numbers in range coerce; anything else has no integer reading.
    if (!std::isfinite(value) || value != std::trunc(value) || value < std::numeric_limits<qint32>::min()
        || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

// The C locale makes "1.5" parse the same under any user locale, and trimming lets " 2 " read as
// 2.
std::optional<double> doubleFromText(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

Descriptor Descriptor::text(const QString& value) { Descriptor d; d.m_value = value; return d; }
Descriptor Descriptor::integer(qint32 value) { Descriptor d; d.m_value = value; return d; }
Descriptor Descriptor::real(double value) { Descriptor d; d.m_value = value; return d; }
Descriptor Descriptor::boolean(bool value) { Descriptor d; d.m_value = value; return d; }
Descriptor Descriptor::enumeration(quint32 code) { Descriptor d; d.m_value = Enumeration{code}; return d; }
Descriptor Descriptor::data(const QByteArray& value) { Descriptor d; d.m_value = value; return d; }
Descriptor Descriptor::list(const QList<Descriptor>& items) { Descriptor d; d.m_value = items; return d; }

Descriptor::Type Descriptor::type() const
{
    // The cast requires Type's values to follow the variant's alternative order exactly, since the
    // index is converted directly.
    return Type(m_value.index());
}

int Descriptor::numberOfItems() const
{
    const auto* items = std::get_if<QList<Descriptor>>(&m_value);
    return items ? int(items->size()) : 0;
}

// Positions count from 1, so position 1 is the first item; 0, negatives, positions past the end
// and non-lists give none.
std::optional<Descriptor> Descriptor::item(int position) const
{
    const auto* items = std::get_if<QList<Descriptor>>(&m_value);
    if (!items || position < 1 || position > items->size())
        return std::nullopt;
    return items->at(position - 1);
}

QList<Descriptor> Descriptor::items() const
{
    const auto* items = std::get_if<QList<Descriptor>>(&m_value);
    return items ? *items : QList<Descriptor>();
}

std::optional<QString> Descriptor::stringValue() const
{
    switch (type()) {
    case Type::Text:
        return std::get<QString>(m_value);
    case Type::Integer:
        return QString::number(std::get<qint32>(m_value));
    case Type::Real:
        // Gives the shortest text that reads back to the same double, so 0.1 gives "0.1" rather
        // than a long expansion.
        return QString::number(std::get<double>(m_value), 'g', QLocale::FloatingPointShortest);
    case Type::Boolean:
        return std::get<bool>(m_value) ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return std::nullopt;
    }
}

std::optional<qint32> Descriptor::int32Value() const
{
    switch (type()) {
    case Type::Integer:
        return std::get<qint32>(m_value);
    case Type::Real:
        return int32FromDouble(std::get<double>(m_value));
    // Text is parsed as a double first, so "42", " 42 " and "4.2e1" all give 42, while "42.5"
    // gives none.
    case Type::Text: {
        const std::optional<double> number = doubleFromText(std::get<QString>(m_value));
        return number ? int32FromDouble(*number) : std::nullopt;
    }
    case Type::Boolean:
        return std::get<bool>(m_value) ? 1 : 0;
    default:
        return std::nullopt;
    }
}

std::optional<double> Descriptor::doubleValue() const
{
    switch (type()) {
    case Type::Real:
        return std::get<double>(m_value);
    case Type::Integer:
        return double(std::get<qint32>(m_value));
    // Text uses the same parser as int32Value. A boolean gives no double, though it does give an
    // integer.
    case Type::Text:
        return doubleFromText(std::get<QString>(m_value));
    default:
        return std::nullopt;
    }
}

std::optional<bool> Descriptor::booleanValue() const
{
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(m_value);
    case Type::Integer: {
        const qint32 value = std::get<qint32>(m_value);
        // Only 0 and 1 read as booleans; 2 gives none rather than true.
        return value == 0 || value == 1 ? std::optional<bool>(value == 1) : std::nullopt;
    }
    case Type::Text: {
        const QString text = std::get<QString>(m_value).trimmed();
        // The match ignores case after trimming, so " TRUE " reads as true, while "1" and "yes"
        // give none.
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<quint32> Descriptor::enumCodeValue() const
{
    if (const auto* value = std::get_if<Enumeration>(&m_value))
        return value->code;
    return std::nullopt;
}

std::optional<QByteArray> Descriptor::dataValue() const
{
    if (const auto* value = std::get_if<QByteArray>(&m_value))
        return *value;
    return std::nullopt;
}

bool Descriptor::operator==(const Descriptor& other) const
{
    // Equal only when both hold the same alternative with equal contents, so integer 1 and real
    // 1.0 differ.
    return m_value == other.m_value;
}
