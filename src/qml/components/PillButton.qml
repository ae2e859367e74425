import QtQuick
import Tovi

// A rounded text button: filled in the accent colour, or quiet.
Clickable {
    id: button

    property bool filled: true

    ratio: 1
    ringRadius: height / 2 + 6 * ratio
    implicitHeight: Math.max(40, 130 * ratio)
    implicitWidth: Math.max(120, contentItem.implicitWidth + 120 * ratio)
    font.family: Theme.sans
    font.pixelSize: Math.max(14, 42 * ratio)
    font.bold: filled

    contentItem: Text {
        text: button.text
        font: button.font
        color: button.filled ? Theme.background : Theme.softText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // Only when the button is given less room than its text asks for.
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: height / 2
        color: button.filled ? (button.down ? Theme.accentPressed : Theme.accent)
                             : (button.down ? Theme.quietButtonPressed : Theme.clear)
        border.color: button.filled ? Theme.clear : Theme.quietButtonBorder
        border.width: 1
    }
}
