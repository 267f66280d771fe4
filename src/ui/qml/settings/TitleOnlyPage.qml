import QtQuick
import Mivaro

// A page whose settings are not here yet: its title only.
SettingsPageView {
    id: root
    title: root.scene.pageTitle(root.page)
}
