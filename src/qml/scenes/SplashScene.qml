import QtQuick
import Tovi

// The start-up scene: the app's name appears while the data is made ready.
Item {
    id: scene

    required property SplashscreenManager manager
    readonly property real ratio: Theme.ratio
    readonly property real progress: manager ? manager.splashProgress : 0

    // 0 before `from`, 1 after `to`, smooth in between.
    function phase(from, to) {
        const t = Math.min(1, Math.max(0, (progress - from) / (to - from)))
        return t * t * (3 - 2 * t)
    }

    objectName: "splashScene"

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.splashTop }
            GradientStop { position: 1; color: Theme.splashBottom }
        }
    }

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: title.top
        anchors.bottomMargin: 40 * scene.ratio
        width: 150 * scene.ratio
        height: width
        source: Theme.imageQuote
        sourceSize.width: Math.round(width)
        sourceSize.height: Math.round(height)
        opacity: scene.phase(0.0, 0.3)
        scale: 0.85 + 0.15 * scene.phase(0.0, 0.3)
    }

    Text {
        id: title
        objectName: "splashTitle"
        anchors.centerIn: parent
        text: "Tovi"
        color: Theme.accent
        font.family: Theme.serif
        font.pixelSize: 190 * scene.ratio
        font.letterSpacing: (4 + 18 * scene.phase(0.05, 0.6)) * scene.ratio
        opacity: scene.phase(0.05, 0.4)
    }

    Rectangle {
        anchors.top: title.bottom
        anchors.topMargin: 30 * scene.ratio
        anchors.horizontalCenter: parent.horizontalCenter
        height: Math.max(1, 3 * scene.ratio)
        width: 320 * scene.ratio * scene.phase(0.25, 0.65)
        color: Theme.accent
        opacity: 0.8
    }

    Text {
        anchors.top: title.bottom
        anchors.topMargin: 80 * scene.ratio
        anchors.horizontalCenter: parent.horizontalCenter
        text: "un gând bun, în fiecare zi"
        color: Theme.softText
        font.family: Theme.serif
        font.italic: true
        font.pixelSize: 44 * scene.ratio
        opacity: scene.phase(0.4, 0.7)
    }
}
