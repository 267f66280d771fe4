/*
 * Follows the model's pageChanged and keeps two indexes, the page shown and the page being made,
 * notifying both through changed. While changed is being emitted, set only records a nested
 * change; a made() report that arrives during that emit is kept and applied once the outermost set
 * returns. whenSettled callbacks wait in a list until nothing is in the making.
 */
#include "SettingsPageSwitch.h"

#include "SettingsModel.h"

#include <utility>

SettingsPageSwitch::SettingsPageSwitch(SettingsModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_shown(model.pageIndex())
{
    connect(&model, &SettingsModel::pageChanged, this, &SettingsPageSwitch::follow);
}

SettingsPageSwitch::~SettingsPageSwitch() = default;

void SettingsPageSwitch::viewMade()
{
    m_viewMade = true;
}

void SettingsPageSwitch::follow()
{
    // Before viewMade the asked page shows at once. After it, the shown page stays and the asked
    // one is made, or nothing is made when the shown page is asked for again.
    const int asked = m_model.pageIndex();
    if (!m_viewMade)
        set(asked, -1);
    else
        set(m_shown, asked == m_shown ? -1 : asked);
}

void SettingsPageSwitch::made(int index)
{
    if (index < 0 || index != m_making)
        return;
    // A view without slices makes the page while it hears of it: the page shows
    // once every view has heard, not from within the bindings still being told.
    if (m_telling) {
        m_madeWhileTelling = index;
        return;
    }
    set(index, -1);
}

void SettingsPageSwitch::set(int shown, int making)
{
    if (shown == m_shown && making == m_making)
        return;
    m_shown = shown;
    m_making = making;
    // The previous telling flag is saved and restored, so a set nested in a changed handler
    // returns right after its own emit and leaves the deferred made() and the waiting callbacks to
    // the outermost set.
    const bool telling = std::exchange(m_telling, true);
    Q_EMIT changed();
    m_telling = telling;
    if (telling)
        return;
    if (const int made = std::exchange(m_madeWhileTelling, -1); made >= 0 && made == m_making) {
        set(made, -1);
        return;
    }
    if (settled()) {
        // The list is taken out before the calls, so each callback runs once.
        for (const std::function<void()>& then : std::exchange(m_waiting, {}))
            then();
    }
}

void SettingsPageSwitch::whenSettled(std::function<void()> then)
{
    if (!then)
        return;
    if (settled())
        then();
    else
        m_waiting.push_back(std::move(then));
}
