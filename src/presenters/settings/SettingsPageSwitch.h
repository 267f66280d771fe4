#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

class SettingsModel;

// Which page the settings window's detail shows and which it is making. Once the
// window's view is made (`viewMade`), a page asked for is made beside the one shown,
// which stays until the new one is complete (`made`); the page asked for while
// another is in the making replaces it, so a run of navigation ends on the last page
// asked. Before that, the page shown follows the model at once: the view makes it
// with itself. Indexes are places in allSettingsPages; -1 is none. Main thread only.
class SettingsPageSwitch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings scene")
    Q_PROPERTY(int shownIndex READ shownIndex NOTIFY changed)
    Q_PROPERTY(int makingIndex READ makingIndex NOTIFY changed)

public:
    explicit SettingsPageSwitch(SettingsModel& model, QObject* parent = nullptr);
    ~SettingsPageSwitch() override;

    int shownIndex() const { return m_shown; }
    int makingIndex() const { return m_making; }
    // The page shown is the one asked for: nothing is in the making.
    bool settled() const { return m_making < 0; }

    // The view is made with its first page: later pages are made before they show.
    Q_INVOKABLE void viewMade();
    // The view finished making this page: shown if it is the one in the making.
    Q_INVOKABLE void made(int index);
    // Runs `then` once the page asked for shows (at once when it does).
    void whenSettled(std::function<void()> then);

Q_SIGNALS:
    void changed();

private:
    void follow();
    void set(int shown, int making);

    SettingsModel& m_model;
    int m_shown;
    int m_making = -1;
    bool m_viewMade = false;
    bool m_telling = false;
    int m_madeWhileTelling = -1;
    std::vector<std::function<void()>> m_waiting;
};
