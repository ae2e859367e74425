import QtQuick
import Tovi

// A short message near the bottom of the screen, like the phone's own toast.
Rectangle {
    id: view

    required property ToastOverlay toast
    required property real ratio

    objectName: "toast"
    // Screen readers say an alert as it appears.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: toast.text
    width: Math.min(label.implicitWidth + 80 * ratio, 1080 * ratio - 120 * ratio)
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
        anchors.centerIn: parent
        width: Math.min(implicitWidth, 1080 * view.ratio - 200 * view.ratio)
        text: view.toast.text
        textFormat: Text.PlainText
        color: Theme.text
        font.family: Theme.sans
        font.pixelSize: Math.max(13, 38 * view.ratio)
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
