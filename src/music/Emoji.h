#pragma once

// The emoji properties of Unicode scalars, from the Unicode 15.0 emoji data.
// Qt exposes neither property, and playlist names are cleaned by them.
namespace Emoji {

// The Unicode property Emoji.
bool isEmoji(char32_t scalar);
// The Unicode property Emoji_Presentation.
bool isEmojiPresentation(char32_t scalar);

} // namespace Emoji
