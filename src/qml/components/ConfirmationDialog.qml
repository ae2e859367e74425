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
    // Off for a dialog that only tells: its one answer is the cancel button.
    property bool confirmShown: true
    signal cancelled()
    signal confirmed()

    // The keyboard's focus on the answer Enter then gives: confirm, or cancel when alone.
    function focusAnswer() {
        (dialog.confirmShown ? confirmButton : cancelButton).forceActiveFocus()
    }

    Text {
        width: parent.width
        visible: text !== ""
        text: dialog.detail
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.softText
        font.family: Theme.sans
        font.pixelSize: Math.max(13, 40 * dialog.ratio)
    }
    // Placed by bindings rather than by a Row, so that the answers stand in place from the
    // moment the dialog shows, before any layout pass.
    Item {
        width: parent.width
        height: cancelButton.implicitHeight
        PillButton {
            id: cancelButton
            objectName: dialog.cancelName
            x: dialog.confirmShown ? parent.width / 2 - 20 * dialog.ratio - width
                                   : (parent.width - width) / 2
            ratio: dialog.ratio
            filled: false
            text: dialog.cancelText
            onClicked: dialog.cancelled()
        }
        PillButton {
            id: confirmButton
            objectName: dialog.confirmName
            x: parent.width / 2 + 20 * dialog.ratio
            visible: dialog.confirmShown
            ratio: dialog.ratio
            text: dialog.confirmText
            onClicked: dialog.confirmed()
        }
    }
}
