import QtQuick
import Tovi

// What the splash fades in over its background: the app's picture, its name and its words.
Item {
    id: decor

    required property real progress
    required property real ratio

    // 0 before `from`, 1 after `to`, smooth in between.
    function phase(from, to) {
        const t = Math.min(1, Math.max(0, (progress - from) / (to - from)))
        return t * t * (3 - 2 * t)
    }

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: title.top
        anchors.bottomMargin: 40 * decor.ratio
        width: 150 * decor.ratio
        height: width
        source: Theme.imageQuote
        sourceSize.width: Math.round(width)
        sourceSize.height: Math.round(height)
        opacity: decor.phase(0.0, 0.3)
        scale: 0.85 + 0.15 * decor.phase(0.0, 0.3)
    }

    Text {
        id: title
        objectName: "splashTitle"
        anchors.centerIn: parent
        text: "Tovi"
        color: Theme.accent
        font.family: Theme.serif
        font.pixelSize: 190 * decor.ratio
        font.letterSpacing: (4 + 18 * decor.phase(0.05, 0.6)) * decor.ratio
        opacity: decor.phase(0.05, 0.4)
    }

    Rectangle {
        anchors.top: title.bottom
        anchors.topMargin: 30 * decor.ratio
        anchors.horizontalCenter: parent.horizontalCenter
        height: Math.max(1, 3 * decor.ratio)
        width: 320 * decor.ratio * decor.phase(0.25, 0.65)
        color: Theme.accent
        opacity: 0.8
    }

    Text {
        anchors.top: title.bottom
        anchors.topMargin: 80 * decor.ratio
        anchors.horizontalCenter: parent.horizontalCenter
        text: "un gând bun, în fiecare zi"
        color: Theme.softText
        font.family: Theme.serif
        font.italic: true
        font.pixelSize: 44 * decor.ratio
        opacity: decor.phase(0.4, 0.7)
    }
}
