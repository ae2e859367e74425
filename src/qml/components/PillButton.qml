import QtQuick
import QtQuick.Controls.Basic
import Tovi

// A rounded text button: filled in the accent colour, or quiet.
Button {
    id: button

    property real ratio: 1
    property bool filled: true

    Accessible.name: text
    // Enter works as Space does on the focused button.
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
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
    }
    background: Rectangle {
        radius: height / 2
        color: button.filled ? (button.down ? Theme.accentPressed : Theme.accent)
                             : (button.down ? Theme.quietButtonPressed : "transparent")
        border.color: button.visualFocus ? (button.filled ? Theme.text : Theme.accent)
                                         : (button.filled ? "transparent" : Theme.quietButtonBorder)
        border.width: button.visualFocus ? 3 : 1
    }
}
