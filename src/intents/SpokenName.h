#pragma once

#include <QString>
#include <QStringList>

// How a typed or spoken station name is compared, and the forms in which a
// station name with numbers or initials can be said. Main thread only (the
// variants are kept per name).

// The comparison form of a text: without " ", "." and "-", in lower case (the
// full Unicode mapping). Nothing else is removed.
QString matchKey(const QString& text);

// The extra spoken forms of a name, in order: the name with its numbers spelled
// ("KXR Jazz ninety-nine"), the same with every "-" a space, then its words of 3
// to 6 capitals spelled letter by letter, once with " " ("K X R Jazz 99") and once
// with "." ("K.X.R. Jazz 99"). Empty when nothing changes.
QStringList spokenVariants(const QString& name);

// The name or one of its variants holds the key (as matchKey gives it; the empty
// key is held by nothing).
bool nameMatchesKey(const QString& name, const QString& key);
