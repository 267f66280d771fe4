#pragma once

#include <QString>

// Locale data (Qt's and ICU's) may put a narrow or plain no-break space before the
// day period; the tests pin everything else.
inline QString plainSpaces(QString text)
{
    return text.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
}
