/*
 * Holds one line's current and previous text and drives its progress with an eased Transition
 * toward 1.
 */
#include "TextCrossFade.h"

#include "presenters/Transition.h"

TextCrossFade::TextCrossFade(QObject* parent)
    : QObject(parent)
    , m_fade(new Transition(Tween::Curve::EaseInOut, 1, this))
{
    connect(m_fade, &Transition::progressChanged, this, &TextCrossFade::progressChanged);
}

double TextCrossFade::progress() const
{
    return m_fade->progress();
}

void TextCrossFade::setText(const QString& text, double seconds)
{
    // The same text again leaves a running fade alone.
    if (text == m_text)
        return;
    const bool fades = seconds > 0;
    m_previous = fades ? m_text : QString();
    m_text = text;
    Q_EMIT textChanged();
    // Without a duration the fade stands at 1 and previous is empty, so only the new text shows.
    m_fade->run(fades ? 0 : 1, 1, seconds);
}
