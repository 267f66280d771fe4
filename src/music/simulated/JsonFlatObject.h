#pragma once

#include <QByteArrayView>
#include <QLatin1String>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A value of a flat JSON object, asked as a QJsonValue is asked, so that one reader
// serves both.
struct JsonFlatValue {
    enum class Kind { Undefined, Null, Bool, Number, String };
    Kind kind = Kind::Undefined;
    bool flag = false;
    double number = 0;
    QString text;

    bool isUndefined() const { return kind == Kind::Undefined; }
    bool isNull() const { return kind == Kind::Null; }
    bool isBool() const { return kind == Kind::Bool; }
    bool isDouble() const { return kind == Kind::Number; }
    bool isString() const { return kind == Kind::String; }
    bool toBool() const { return isBool() && flag; }
    double toDouble() const { return isDouble() ? number : 0; }
    QString toString() const { return isString() ? text : QString(); }
};

// One JSON object of plain values (texts, numbers, true, false, null) read straight
// into its keys and values: Qt's parser built a document and an object of each of a
// large library's tracks, most of the time the library took to read. None for
// anything else or anything unusual (a nested value, a key given twice or spelled
// with escapes, a lone surrogate, a control character, a number out of range, text
// that is not valid JSON): Qt's parser then reads that text, and names its fault.
class JsonFlatObject {
public:
    static std::optional<JsonFlatObject> parse(QByteArrayView text);

    // The value under key (plain ASCII), undefined when there is none.
    const JsonFlatValue& value(QLatin1String key) const;
    qsizetype size() const { return m_members.size(); }

private:
    QList<std::pair<QByteArrayView, JsonFlatValue>> m_members;  // keys point into the parsed text
};
