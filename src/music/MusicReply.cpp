#include "MusicReply.h"

QList<Descriptor> MusicReply::descriptorItems(const Descriptor& reply)
{
    QList<Descriptor> items;
    const int count = reply.numberOfItems();
    if (count < 1)
        return items;
    items.reserve(count);
    for (int position = 1; position <= count; ++position) {
        if (std::optional<Descriptor> item = reply.item(position))
            items.append(std::move(*item));
    }
    return items;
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
