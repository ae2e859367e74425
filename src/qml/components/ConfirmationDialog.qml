import QtQuick
import Tovi

// Asks before something goes: the question, what it means, and the two answers.
DialogCard {
    id: dialog

    property string detail
    property string cancelText: "Renunță"
    property string confirmText
    property string cancelName: "cancel"
    property string confirmName: "confirm"
    signal cancelled()
    signal confirmed()

    Text {
        width: parent.width
        text: dialog.detail
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.softText
        font.family: Theme.sans
        font.pixelSize: Math.max(13, 40 * dialog.ratio)
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 40 * dialog.ratio
        PillButton {
            objectName: dialog.cancelName
            ratio: dialog.ratio
            filled: false
            text: dialog.cancelText
            onClicked: dialog.cancelled()
        }
        PillButton {
            objectName: dialog.confirmName
            ratio: dialog.ratio
            text: dialog.confirmText
            onClicked: dialog.confirmed()
        }
    }
}
