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

    onWidthChanged: app.setScreenWidth(width)
    Component.onCompleted: app.setScreenWidth(width)

    Loader {
        id: scene
        objectName: "scene"
        anchors.fill: parent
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

    Component {
        id: splashScene
        SplashScene { app: window.app }
    }
    Component {
        id: onBoardingScene
        OnBoardingScene { app: window.app }
    }
    Component {
        id: applicationScene
        ApplicationScene { app: window.app }
    }

    // Darkens the screen while a scene gives way to the next.
    Rectangle {
        objectName: "sceneVeil"
        anchors.fill: parent
        color: "black"
        opacity: window.app.sceneLoader.transitionOpacity
        visible: opacity > 0
    }

    ToastView {
        toast: window.app.toast
        ratio: window.app.screenRatio
    }
}
