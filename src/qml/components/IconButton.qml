import QtQuick
import Tovi

// A round button that shows one line icon.
Clickable {
    id: button

    property string path
    property color color: Theme.text
    property color fillColor: Theme.clear
    property real iconScale: 1

    ratio: 1
    ringRadius: width / 2 + 6 * ratio
    implicitWidth: Math.max(40, 150 * ratio)
    implicitHeight: implicitWidth

    background: Rectangle {
        radius: width / 2
        color: button.down ? Theme.controlFillPressed : Theme.controlFill
        border.color: Theme.controlBorder
        border.width: 1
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
