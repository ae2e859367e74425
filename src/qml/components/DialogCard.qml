import QtQuick
import Tovi

// A dialog over the page: the fading layer with a card in its middle that holds the dialog's
// content, laid out in a column.
FadingLayer {
    id: dialog

    property string title
    default property alias content: column.data
    property real cardWidth: Math.min(width - 140 * ratio, 940 * ratio)

    Accessible.role: Accessible.Dialog
    Accessible.name: title

    Rectangle {
        anchors.centerIn: parent
        width: dialog.cardWidth
        height: column.implicitHeight + 120 * dialog.ratio
        radius: 44 * dialog.ratio
        color: Theme.surface
        border.color: Theme.darkBorder

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 120 * dialog.ratio
            spacing: 40 * dialog.ratio

            Text {
                width: parent.width
                text: dialog.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.text
                font.family: Theme.serif
                font.pixelSize: Math.max(16, 54 * dialog.ratio)
            }
        }
    }
}
