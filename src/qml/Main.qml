import QtQuick
import QtQuick.Window
import Tovi

// The app's one window: the current scene, the scene-change veil and the toast.
Window {
    id: window

    required property AppRoot app

    width: 405
    height: 720
    minimumWidth: 320
    minimumHeight: 540
    visible: true
    color: Theme.background
    title: "Tovi"

    // A window of any shape shows the app in a phone-shaped column at its centre; the
    // layouts scale with that column's width.
    Item {
        id: column
        objectName: "column"
        anchors.centerIn: parent
        width: Math.min(window.width, Math.round(window.height * 9 / 16))
        height: window.height
        onWidthChanged: window.app.setScreenWidth(width)
        Component.onCompleted: window.app.setScreenWidth(width)
    }

    // The layouts' sizes follow the column's width.
    Binding {
        target: Theme
        property: "ratio"
        value: window.app.screenRatio
    }

    // The scene on screen. Only the start-up scene is compiled with the window, so that the
    // first frame waits for nothing else; the others are compiled while it plays (below).
    Loader {
        id: scene
        objectName: "scene"

        readonly property string current: window.app.sceneLoader.currentScene

        function show() {
            switch (current) {
            case "Startup":
                sourceComponent = splashScene
                break
            case "OnBoarding":
                setSource("scenes/OnBoardingScene.qml", { manager: window.app.onboarding })
                break
            case "Application":
                setSource("scenes/ApplicationScene.qml", { mainScene: window.app.main })
                break
            default:
                sourceComponent = null
            }
        }

        anchors.fill: column
        focus: true
        onCurrentChanged: show()
        Component.onCompleted: show()
    }

    // Bound components cannot be made by a Loader on Qt 6.4, so the linter is told that the
    // splash scene's component reaches the window by its id.
    Component {
        id: splashScene
        SplashScene { // qmllint disable unqualified
            manager: window.app.splash // qmllint disable unqualified
            decorated: window.app.windowShown // qmllint disable unqualified
        }
    }

    // The scenes that follow the splash, compiled on the engine's loading thread while it
    // plays (once the start is done, so as not to slow it), so that a change of scene only
    // has to make their objects. Holding the components keeps the compiled types in the
    // engine's cache until then.
    property var compiledAhead: null
    Connections {
        target: window.app
        function onStartedChanged() {
            if (!window.app.started || scene.current !== "Startup" || window.compiledAhead)
                return
            window.compiledAhead = [
                Qt.createComponent("scenes/ApplicationScene.qml", Component.Asynchronous),
                Qt.createComponent("scenes/OnBoardingScene.qml", Component.Asynchronous)
            ]
        }
    }

    // Darkens the screen while a scene gives way to the next.
    Rectangle {
        objectName: "sceneVeil"
        anchors.fill: parent
        color: Theme.veil
        opacity: window.app.sceneLoader.transitionOpacity
        visible: opacity > 0
    }

    // Made once the app is ready (its first frame shown, its files read) and has its fonts:
    // it needs them, and the controls module its button comes from, whose loading would hold
    // up the first frame and the files. A toast asked for earlier is shown then. Made from its
    // file rather than written out here, so that the window's own compilation does not wait
    // for that module either.
    Loader {
        anchors.horizontalCenter: column.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 220 * window.app.screenRatio
        active: window.app.started && window.app.windowShown
        Component.onCompleted: setSource("components/ToastView.qml", { toast: window.app.toast })
    }
}
