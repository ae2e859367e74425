import QtQuick
import Tovi

// The start-up scene: the app's name appears while the data is made ready.
Item {
    id: scene

    required property SplashscreenManager manager
    // The name, the picture and the words are made once this is set (after the first
    // frame, which shows them all at nought opacity anyway and so need not wait for them).
    property bool decorated: true
    readonly property real ratio: Theme.ratio
    readonly property real progress: manager ? manager.splashProgress : 0

    objectName: "splashScene"

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.splashTop }
            GradientStop { position: 1; color: Theme.splashBottom }
        }
    }

    // Bound components cannot be made by a Loader on Qt 6.4, so the linter is told that the
    // decor's component reaches the scene by its id. Made in pieces between frames: the
    // start-up's own work (taking in the quote list) goes on meanwhile, and the decor fades
    // in from nought anyway.
    Loader {
        anchors.fill: parent
        active: scene.decorated
        asynchronous: true
        sourceComponent: SplashDecor {
            progress: scene.progress // qmllint disable unqualified
            ratio: scene.ratio // qmllint disable unqualified
        }
    }
}
