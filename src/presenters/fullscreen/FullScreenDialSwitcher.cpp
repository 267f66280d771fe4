/*
 * Exposes the station list's dials and the state's dial-list flag to full screen's bar. Signals
 * from both are forwarded, so every dial-derived property re-reads when the dials or the current
 * dial change. Name widths are measured in the system font at unscaled design size, and they
 * decide clipping and the compact widgets button.
 */
#include "FullScreenDialSwitcher.h"

#include "FullScreenState.h"

#include "look/SystemFont.h"
#include "radio/StationList.h"

#include <QFontMetricsF>
#include <QVariantMap>

FullScreenDialSwitcher::FullScreenDialSwitcher(StationList& stationList, FullScreenState& state, QObject* parent)
    : QObject(parent)
    , m_stationList(stationList)
    , m_state(state)
{
    connect(&m_state, &FullScreenState::dialsOpenChanged, this, &FullScreenDialSwitcher::openChanged);
    connect(&m_stationList, &StationList::dialsChanged, this, &FullScreenDialSwitcher::dialsChanged);
    // A new current dial changes the name, its widths and the current flags, so it is sent as
    // dialsChanged too.
    connect(&m_stationList, &StationList::dialIDChanged, this, &FullScreenDialSwitcher::dialsChanged);
}

bool FullScreenDialSwitcher::shown() const
{
    // With one dial or none, the switcher is hidden.
    return m_stationList.dials().size() >= 2;
}

QString FullScreenDialSwitcher::name() const
{
    // The first dial whose id matches dialID gives the name; with no match, "Dial".
    for (const Dial& dial : m_stationList.dials())
        if (dial.id == m_stationList.dialID())
            return dial.name;
    return QStringLiteral("Dial");
}

double FullScreenDialSwitcher::nameWidth(const QString& name)
{
    return QFontMetricsF(SystemFont::font(nameSize, SystemFont::Weight::Semibold)).horizontalAdvance(name);
}

bool FullScreenDialSwitcher::nameClipped() const
{
    return nameWidth(name()) > nameLimit;
}

bool FullScreenDialSwitcher::compactWidgets() const
{
    // For example, a name 300 wide gives compact widgets when shown, yet is not clipped, since 300
    // ≤ 340.
    return shown() && nameWidth(name()) > compactNameLimit;
}

QVariantList FullScreenDialSwitcher::dials() const
{
    QVariantList list;
    for (const Dial& dial : m_stationList.dials())
        list.append(QVariantMap{{QStringLiteral("id"), dial.id},
                                {QStringLiteral("name"), dial.name},
                                {QStringLiteral("current"), dial.id == m_stationList.dialID()}});
    return list;
}

bool FullScreenDialSwitcher::open() const
{
    return m_state.dialsOpen();
}

void FullScreenDialSwitcher::toggle()
{
    // Opening the list shows the controls, for the longer delay.
    m_state.setDialsOpen(!m_state.dialsOpen());
}

void FullScreenDialSwitcher::choose(const QString& id)
{
    // After switching, the list closes, which also lets Esc fall through to closing full screen.
    m_stationList.switchDial(id);
    m_state.setDialsOpen(false);
}
