import QtQuick
import Tovi

// One tappable row: a label, an optional line under it, and an arrow.
Item {
    id: row

    property string label
    property string detail
    property bool arrow: true
    property real ratio: Theme.ratio
    signal clicked()

    width: parent ? parent.width : 0
    implicitHeight: Math.max(48, (detail ? 190 : 150) * ratio)
    Accessible.role: Accessible.Button
    Accessible.name: label
    activeFocusOnTab: true
    Keys.onReturnPressed: row.clicked()
    Keys.onEnterPressed: row.clicked()
    Keys.onSpacePressed: row.clicked()

    FocusRing { anchors.margins: 4 * row.ratio }

    Rectangle {
        anchors.fill: parent
        color: area.pressed ? Theme.controlFill : "transparent"
    }
    Column {
        anchors.left: parent.left
        anchors.leftMargin: 50 * row.ratio
        anchors.right: chevron.left
        anchors.rightMargin: 30 * row.ratio
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6 * row.ratio
        Text {
            width: parent.width
            text: row.label
            color: Theme.text
            elide: Text.ElideRight
            font.family: Theme.sans
            font.pixelSize: Math.max(14, 42 * row.ratio)
        }
        Text {
            width: parent.width
            visible: row.detail !== ""
            text: row.detail
            color: Theme.softText
            elide: Text.ElideRight
            font.family: Theme.sans
            font.pixelSize: Math.max(11, 32 * row.ratio)
        }
    }
    Icon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 40 * row.ratio
        anchors.verticalCenter: parent.verticalCenter
        width: row.arrow ? 48 * row.ratio : 0
        height: width
        visible: row.arrow
        color: Theme.inactiveText
        path: Theme.iconForward
    }
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.leftMargin: 50 * row.ratio
        anchors.right: parent.right
        height: 1
        color: Theme.darkBorder
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: row.clicked()
    }
}
