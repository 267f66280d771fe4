#pragma once

#include <QByteArrayView>
#include <QList>

#include <optional>

// A list in the top object of a JSON text, found without parsing the text, so that
// its elements can be parsed one at a time: a large list then never stands whole in
// memory as a parsed document beside what is made of it.
struct JsonListSlices {
    qsizetype begin = 0;             // where the list's text begins (its '[')
    qsizetype end = 0;               // and where it ends (just past its ']')
    QList<QByteArrayView> elements;  // each element's text, in order
};

// The list of objects under key in the top object of text. None when the text holds
// no such plain list: no top object, the key missing or given twice, a key spelled
// with escapes, an element that is not an object, brackets or quotes that do not
// close. The slices are found, not checked: each element, and the text with the list
// left out, must still be parsed, and when any of them is not valid JSON the whole
// text should be, for the parser's own fault.
std::optional<JsonListSlices> jsonListSlices(QByteArrayView text, QByteArrayView key);
