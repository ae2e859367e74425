import QtQuick
import Tovi

// One tappable row: a label, an optional line under it, and an arrow.
Clickable {
    id: row

    property string label
    property string detail
    property bool arrow: true

    width: parent ? parent.width : 0
    implicitHeight: Math.max(48, (detail ? 190 : 150) * ratio)
    ringRadius: 20 * ratio
    text: label

    background: Rectangle {
        color: row.down ? Theme.controlFill : Theme.clear
        Rectangle {
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.leftMargin: 50 * row.ratio
            anchors.right: parent.right
            height: 1
            color: Theme.darkBorder
        }
    }
    Item {
        anchors.fill: parent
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
    }
}
