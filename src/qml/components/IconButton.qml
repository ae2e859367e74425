import QtQuick
import QtQuick.Controls.Basic
import Tovi

// A round button that shows one line icon.
AbstractButton {
    id: button

    property real ratio: 1
    property string path
    property color color: Theme.text
    property color fillColor: "transparent"
    property real iconScale: 1

    Accessible.name: text
    // Enter works as Space does on the focused button.
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    implicitWidth: Math.max(40, 150 * ratio)
    implicitHeight: implicitWidth

    background: Rectangle {
        radius: width / 2
        color: button.down ? Theme.controlFillPressed : Theme.controlFill
        border.color: button.visualFocus ? Theme.accent : Theme.controlBorder
        border.width: button.visualFocus ? 3 : 1
    }
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            width: parent.width * 0.46
            height: width
            scale: button.iconScale
            path: button.path
            color: button.color
            fillColor: button.fillColor
        }
    }
}
