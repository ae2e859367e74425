import QtQuick
import Tovi

// What the desktop offers for sharing a quote: copying it or writing it in an e-mail.
Item {
    id: sheet

    required property DesktopShare share
    required property real ratio

    objectName: "shareSheet"
    Accessible.role: Accessible.Dialog
    Accessible.name: "Distribuie citatul"
    anchors.fill: parent
    visible: share.open

    // A tap beside the sheet closes it (the sheet's own "Renunță" is the keyboard's way).
    Clickable {
        objectName: "shareBackdrop"
        anchors.fill: parent
        focusPolicy: Qt.NoFocus
        text: "Închide"
        onClicked: sheet.share.Close()
        background: Rectangle { color: Theme.backdrop }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: column.implicitHeight + 120 * sheet.ratio
        radius: 50 * sheet.ratio
        color: Theme.surface

        Column {
            id: column
            anchors.top: parent.top
            anchors.topMargin: 60 * sheet.ratio
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 120 * sheet.ratio
            spacing: 36 * sheet.ratio

            Text {
                text: "Distribuie citatul"
                color: Theme.text
                font.family: Theme.serif
                font.pixelSize: Math.max(16, 56 * sheet.ratio)
            }
            Text {
                objectName: "shareText"
                width: parent.width
                Accessible.name: sheet.share.text
                text: sheet.share.text
                textFormat: Text.PlainText
                color: Theme.softText
                font.family: Theme.serif
                font.italic: true
                font.pixelSize: Math.max(12, 38 * sheet.ratio)
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            PillButton {
                objectName: "shareCopy"
                width: parent.width
                ratio: sheet.ratio
                text: "Copiază textul"
                onClicked: sheet.share.CopyText()
            }
            PillButton {
                objectName: "shareEmail"
                width: parent.width
                ratio: sheet.ratio
                text: "Trimite pe e-mail"
                onClicked: sheet.share.SendByEmail()
            }
            PillButton {
                objectName: "shareCancel"
                width: parent.width
                ratio: sheet.ratio
                filled: false
                text: "Renunță"
                onClicked: sheet.share.Close()
            }
        }
    }
}
