pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// The hour of the notifications' window, picked on two wheels: from or until, as the
// controller says; faded by it.
DialogCard {
    id: dialog

    required property NotificationsUIManager settings
    readonly property CustomTimePicker picker: settings.customTimePicker

    objectName: "changeTimeModal"
    overlay: settings.modal
    title: dialog.settings.typeDate === "to" ? "Până la ce oră?" : "De la ce oră?"
    onVisibleChanged: if (visible) hourWheel.forceActiveFocus()

    Row {
        objectName: "customTimePicker"
        anchors.horizontalCenter: parent.horizontalCenter
        opacity: dialog.picker.opacity
        spacing: 20 * dialog.ratio
        TimeWheel {
            id: hourWheel
            objectName: "Hour"
            adapter: dialog.picker.hourAdapter
            ratio: dialog.ratio
            label: "Ora"
            focus: true
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: ":"
            color: Theme.accent
            font.family: Theme.sans
            font.bold: true
            font.pixelSize: Math.max(16, 72 * dialog.ratio)
        }
        TimeWheel {
            objectName: "Minute"
            adapter: dialog.picker.minuteAdapter
            ratio: dialog.ratio
            label: "Minutul"
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 40 * dialog.ratio
        PillButton {
            objectName: "closeChangeTime"
            ratio: dialog.ratio
            filled: false
            text: "Renunță"
            onClicked: dialog.settings.CloseChangeTimeModal()
        }
        PillButton {
            objectName: "confirmChangeTime"
            ratio: dialog.ratio
            text: "Salvează"
            onClicked: dialog.settings.ConfirmChangeTime()
        }
    }
}
