import QtQuick
import QtQuick.Controls.Basic
import Tovi

// A row with a switch: the switch shows the checkbox's state and a tap on the switch, or
// anywhere on the row, flips it.
Item {
    id: row

    required property CheckBox box
    required property CheckBoxToggler toggler
    property string label
    property string detail
    property real ratio: Theme.ratio

    width: parent ? parent.width : 0
    implicitHeight: Math.max(56, texts.implicitHeight + 90 * ratio)
    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.checked: box.isOn

    MouseArea {
        anchors.fill: parent
        onClicked: row.toggler.OnPointerClick()
    }
    Column {
        id: texts
        anchors.left: parent.left
        anchors.leftMargin: 50 * row.ratio
        anchors.right: toggle.left
        anchors.rightMargin: 30 * row.ratio
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8 * row.ratio
        Text {
            width: parent.width
            text: row.label
            color: Theme.text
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
    Switch {
        id: toggle
        objectName: row.objectName + "Switch"
        anchors.right: parent.right
        anchors.rightMargin: 30 * row.ratio
        anchors.verticalCenter: parent.verticalCenter
        enabled: row.box.interactable
        checked: row.box.isOn
        Accessible.name: row.label
        onToggled: {
            row.box.SetIsOn(checked)
            checked = Qt.binding(() => row.box.isOn)
        }
        indicator: Rectangle {
            implicitWidth: Math.max(40, 130 * row.ratio)
            implicitHeight: Math.max(22, 72 * row.ratio)
            x: toggle.leftPadding
            y: (toggle.height - height) / 2
            radius: height / 2
            color: toggle.checked ? Theme.accent : Theme.inactiveButton
            Rectangle {
                width: parent.height - 8 * row.ratio
                height: width
                radius: width / 2
                y: 4 * row.ratio
                x: toggle.checked ? parent.width - width - 4 * row.ratio : 4 * row.ratio
                color: Theme.text
                Behavior on x { NumberAnimation { duration: 120 } }
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.leftMargin: 50 * row.ratio
        anchors.right: parent.right
        height: 1
        color: Theme.darkBorder
    }
}
