import QtQuick
import Tovi

// A row with a switch: the switch shows `checked`, and a tap anywhere on the row, Space or
// Enter, or a screen reader's press asks for the other state through `toggled`.
Clickable {
    id: row

    property string label
    property string detail

    signal toggled(bool on)

    width: parent ? parent.width : 0
    implicitHeight: Math.max(56, texts.implicitHeight + 90 * ratio)
    ringRadius: 20 * ratio
    text: label
    Accessible.role: Accessible.CheckBox
    Accessible.checked: checked
    onClicked: row.toggled(!row.checked)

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
            id: texts
            anchors.left: parent.left
            anchors.leftMargin: 50 * row.ratio
            anchors.right: indicator.left
            anchors.rightMargin: 30 * row.ratio
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8 * row.ratio
            Text {
                width: parent.width
                text: row.label
                color: row.enabled ? Theme.text : Theme.inactiveText
                wrapMode: Text.WordWrap
                font.family: Theme.sans
                font.pixelSize: Math.max(14, 42 * row.ratio)
            }
            Text {
                width: parent.width
                visible: row.detail !== ""
                text: row.detail
                color: Theme.softText
                wrapMode: Text.WordWrap
                font.family: Theme.sans
                font.pixelSize: Math.max(11, 32 * row.ratio)
            }
        }
        // The switch itself: only a picture of the row's state.
        Rectangle {
            id: indicator
            readonly property bool checked: row.checked
            objectName: row.objectName + "Switch"
            anchors.right: parent.right
            anchors.rightMargin: 40 * row.ratio
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(44, 140 * row.ratio)
            height: Math.max(24, 76 * row.ratio)
            radius: height / 2
            color: row.checked ? Theme.accent : Theme.inactiveButton
            opacity: row.enabled ? 1 : 0.5
            Rectangle {
                width: parent.height - 8 * row.ratio
                height: width
                radius: width / 2
                y: 4 * row.ratio
                x: row.checked ? parent.width - width - 4 * row.ratio : 4 * row.ratio
                color: Theme.text
                Behavior on x { NumberAnimation { duration: 120 } }
            }
        }
    }
}
