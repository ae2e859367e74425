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

    Loader {
        id: scene
        objectName: "scene"
        anchors.fill: column
        focus: true
        sourceComponent: {
            switch (window.app.sceneLoader.currentScene) {
            case "Startup": return splashScene
            case "OnBoarding": return onBoardingScene
            case "Application": return applicationScene
            }
            return null
        }
    }

    // Bound components cannot be made by a Loader on Qt 6.4, so the linter is told that the
    // scenes' components reach the window by its id.
    Component {
        id: splashScene
        SplashScene { manager: window.app.splash } // qmllint disable unqualified
    }
    Component {
        id: onBoardingScene
        OnBoardingScene { manager: window.app.onboarding } // qmllint disable unqualified
    }
    Component {
        id: applicationScene
        ApplicationScene { mainScene: window.app.main } // qmllint disable unqualified
    }

    // Darkens the screen while a scene gives way to the next.
    Rectangle {
        objectName: "sceneVeil"
        anchors.fill: parent
        color: Theme.veil
        opacity: window.app.sceneLoader.transitionOpacity
        visible: opacity > 0
    }

    ToastView {
        anchors.horizontalCenter: column.horizontalCenter
        toast: window.app.toast
        ratio: window.app.screenRatio
    }
}
