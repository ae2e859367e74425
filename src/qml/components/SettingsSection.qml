import QtQuick
import Tovi

// A titled group of rows on a settings page.
Column {
    id: section

    property string title
    property real ratio: Theme.ratio
    default property alias rows: body.data

    spacing: 24 * ratio

    Text {
        x: 60 * section.ratio
        text: section.title
        color: Theme.accent
        font.family: Theme.sans
        font.bold: true
        font.capitalization: Font.AllUppercase
        font.letterSpacing: 3 * section.ratio
        font.pixelSize: Math.max(11, 34 * section.ratio)
    }
    Rectangle {
        x: 40 * section.ratio
        width: section.width - 80 * section.ratio
        height: body.implicitHeight
        radius: 36 * section.ratio
        color: Theme.surface
        border.color: Theme.darkBorder
        border.width: 1
        clip: true

        Column {
            id: body
            width: parent.width
        }
    }
}
