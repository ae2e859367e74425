import QtQuick
import Tovi

// A layer over the whole page that shows and fades as its FadingOverlay says, and takes every
// tap meant for what lies under it.
Rectangle {
    id: layer

    required property FadingOverlay overlay
    property real ratio: Theme.ratio

    anchors.fill: parent
    color: Theme.dialogBackdrop
    visible: overlay.shown
    opacity: overlay.opacity

    // Not a control: it only keeps taps from the page beneath.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
    }
}
