import QtQuick
import Tovi

// A page's title with a back arrow on its left.
Item {
    id: header

    property string title
    property real ratio: Theme.ratio
    signal back()

    implicitHeight: Math.max(48, 190 * ratio)

    IconButton {
        objectName: "backButton"
        anchors.left: parent.left
        anchors.leftMargin: 40 * header.ratio
        anchors.verticalCenter: parent.verticalCenter
        ratio: header.ratio
        text: "Înapoi"
        path: Theme.backPath
        onClicked: header.back()
    }
    Text {
        anchors.centerIn: parent
        width: parent.width - 2 * 240 * header.ratio
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: header.title
        color: Theme.text
        font.family: Theme.serif
        font.pixelSize: Math.max(18, 60 * header.ratio)
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
