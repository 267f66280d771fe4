pragma ComponentBehavior: Bound
import QtQuick
import Mivaro.Presenters

// Full screen's corner widgets: a cell in each corner of the inset area. While the
// controls are hidden and the editor is closed, clicks pass through to full screen.
Item {
    id: corners
    required property FullScreenCornersPresenter presenter
    required property real k

    objectName: "cornersLayer"
    enabled: corners.presenter.takesClicks

    Item {
        anchors.fill: parent
        anchors.leftMargin: corners.presenter.sideInset * corners.k
        anchors.rightMargin: corners.presenter.sideInset * corners.k
        anchors.topMargin: corners.presenter.edgeInset * corners.k
        anchors.bottomMargin: corners.presenter.edgeInset * corners.k

        Repeater {
            model: corners.presenter.cells
            Item {
                id: place
                required property CornerCellPresenter modelData
                anchors.fill: parent
                CornerCell {
                    cell: place.modelData
                    look: corners.presenter
                    k: corners.k
                }
            }
        }
    }
}
