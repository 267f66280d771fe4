/*
 * Reads values out of Music's reply descriptors, with empty text, 0 or false as the fallback when
 * an item holds no such value. integerOf reads only a 32-bit value, widened to qint64.
 */
#include "MusicReply.h"

QList<Descriptor> MusicReply::descriptorItems(const Descriptor& reply)
{
    return reply.items();
}

Descriptor MusicReply::itemAt(const QList<Descriptor>& items, qsizetype index)
{
    return index >= 0 && index < items.size() ? items.at(index) : Descriptor();
}

QString MusicReply::textOf(const Descriptor& item)
{
    return item.stringValue().value_or(QString());
}

qint64 MusicReply::integerOf(const Descriptor& item)
{
    return item.int32Value().value_or(0);
}

double MusicReply::secondsOf(const Descriptor& item)
{
    return item.doubleValue().value_or(0);
}

bool MusicReply::flagOf(const Descriptor& item)
{
    return item.booleanValue().value_or(false);
}

quint32 MusicReply::enumCodeOf(const Descriptor& item)
{
    return item.enumCodeValue().value_or(0);
}
