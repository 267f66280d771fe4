#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// One value of a script's reply, shaped like an Apple event descriptor: nothing,
// text, a 32-bit integer, a real, a flag, a four-character enumeration code, raw
// data, or a list of descriptors. The reads coerce as Apple event descriptors do
// and give nothing when a value cannot be coerced.
class Descriptor {
public:
    enum class Type { None, Text, Integer, Real, Boolean, Enumeration, Data, List };

    Descriptor() = default;  // nothing
    static Descriptor text(const QString& value);
    static Descriptor integer(qint32 value);
    static Descriptor real(double value);
    static Descriptor boolean(bool value);
    static Descriptor enumeration(quint32 code);
    static Descriptor data(const QByteArray& value);
    static Descriptor list(const QList<Descriptor>& items);

    // "kMat" -> 'kMat' as a 32-bit code (big-endian, as Apple events spell codes).
    static constexpr quint32 fourCharCode(const char (&code)[5])
    {
        return quint32(quint8(code[0])) << 24 | quint32(quint8(code[1])) << 16 | quint32(quint8(code[2])) << 8
            | quint32(quint8(code[3]));
    }

    Type type() const;

    // A list's items, counted from 1. Anything that is not a list has no items.
    int numberOfItems() const;
    std::optional<Descriptor> item(int position) const;
    // A list's items in order, shared with the list rather than copied (a large
    // library's reply holds 250,000); none for anything that is not a list.
    QList<Descriptor> items() const;

    std::optional<QString> stringValue() const;
    std::optional<qint32> int32Value() const;
    std::optional<double> doubleValue() const;
    std::optional<bool> booleanValue() const;
    std::optional<quint32> enumCodeValue() const;
    // Raw data (an image, say); nothing else reads as data.
    std::optional<QByteArray> dataValue() const;

    bool operator==(const Descriptor& other) const;

private:
    struct Enumeration {
        quint32 code;
        bool operator==(const Enumeration&) const = default;
    };
    using Value = std::variant<std::monostate, QString, qint32, double, bool, Enumeration, QByteArray,
                               QList<Descriptor>>;
    Value m_value;
};
