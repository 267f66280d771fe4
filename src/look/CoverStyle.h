#pragma once

#include <QString>

#include <optional>

// How a station's cover is chosen. Stored by its text, so the texts never change.
enum class CoverStyle {
    Mosaic,
    AppleMusic,
    Custom,
};

QString coverStyleText(CoverStyle style);
// Unknown text (an older or newer build's value, a typo in a hand-edited file) reads as absent.
std::optional<CoverStyle> coverStyleFromText(const QString& text);
