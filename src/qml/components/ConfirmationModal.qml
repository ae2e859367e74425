import QtQuick
import Tovi

// Asks before a category and its favorites go; fades as the page's controller says.
Rectangle {
    id: modal

    required property CategoriesManager manager
    required property real ratio

    objectName: "confirmationModal"
    Accessible.role: Accessible.Dialog
    Accessible.name: "Ștergi categoria „" + manager.modalCategoryName + "”?"
    visible: manager.modalShown
    opacity: manager.modalOpacity
    color: "#CC000000"

    // Nothing behind it takes taps; a screen reader has nothing to do with it.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
    }

    Rectangle {
        anchors.centerIn: parent
        width: parent.width - 140 * modal.ratio
        height: content.implicitHeight + 120 * modal.ratio
        radius: 48 * modal.ratio
        color: Theme.surface
        border.color: Theme.darkBorder

        Column {
            id: content
            anchors.centerIn: parent
            width: parent.width - 120 * modal.ratio
            spacing: 40 * modal.ratio
            Text {
                width: parent.width
                text: "Ștergi categoria „" + modal.manager.modalCategoryName + "”?"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.text
                font.family: Theme.serif
                font.pixelSize: Math.max(16, 54 * modal.ratio)
            }
            Text {
                width: parent.width
                text: "Citatele ei vor fi scoase de la favorite."
                wrapMode: Text.Wrap
                color: Theme.softText
                font.family: Theme.sans
                font.pixelSize: Math.max(13, 40 * modal.ratio)
            }
            Row {
                anchors.right: parent.right
                spacing: 30 * modal.ratio
                PillButton {
                    objectName: "cancelRemove"
                    ratio: modal.ratio
                    filled: false
                    text: "Renunță"
                    onClicked: modal.manager.CancelRemoveThisCategory()
                }
                PillButton {
                    objectName: "confirmRemove"
                    ratio: modal.ratio
                    text: "Șterge"
                    onClicked: modal.manager.ConfirmRemoveThisCategory()
                }
            }
        }
    }
}
