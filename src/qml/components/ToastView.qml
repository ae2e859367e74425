import QtQuick
import QtQuick.Controls.Basic
import Tovi

// A short message near the bottom of the screen, like the phone's own toast.
Rectangle {
    id: view

    required property ToastOverlay toast
    readonly property real ratio: Theme.ratio

    objectName: "toast"
    // Screen readers say an alert as it appears.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: toast.text
    readonly property bool hasAction: toast.actionText !== ""
    width: Math.min(label.implicitWidth + (hasAction ? action.width + 40 * ratio : 0) + 80 * ratio,
                    1080 * ratio - 120 * ratio)
    height: label.implicitHeight + 44 * ratio
    radius: height / 2
    color: Theme.toastBackground
    border.color: Theme.faintBorder
    opacity: toast.shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 180 } }

    Text {
        id: label
        objectName: "toastText"
        Accessible.ignored: true
        anchors.verticalCenter: parent.verticalCenter
        x: view.hasAction ? 40 * view.ratio : (parent.width - width) / 2
        width: Math.min(implicitWidth, 1080 * view.ratio - 200 * view.ratio
                        - (view.hasAction ? action.width + 40 * view.ratio : 0))
        text: view.toast.text
        textFormat: Text.PlainText
        color: Theme.text
        font.family: Theme.sans
        font.pixelSize: Math.max(13, 38 * view.ratio)
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }

    // The one thing the user may do about the message, as long as it shows.
    AbstractButton {
        id: action
        objectName: "toastAction"
        visible: view.hasAction
        anchors.right: parent.right
        anchors.rightMargin: 30 * view.ratio
        anchors.verticalCenter: parent.verticalCenter
        text: view.toast.actionText
        padding: 12 * view.ratio
        Accessible.name: text
        Keys.onReturnPressed: action.clicked()
        Keys.onEnterPressed: action.clicked()
        onClicked: view.toast.Act()
        contentItem: Text {
            text: action.text
            color: Theme.accent
            font.family: Theme.sans
            font.bold: true
            font.pixelSize: Math.max(13, 38 * view.ratio)
        }
        background: Rectangle {
            radius: height / 2
            color: "transparent"
            border.color: action.visualFocus ? Theme.accent : "transparent"
        }
    }
}
