pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// The main scene: every page under one canvas, one shown at a time, and the navigation bar.
Item {
    id: scene

    required property MainScene mainScene
    readonly property PagesManipulator pages: mainScene.pages
    readonly property real ratio: Theme.ratio

    objectName: "applicationScene"

    // Something of the scene lies over the pages: the key help, the share sheet.
    readonly property bool covered: help.shown || mainScene.share.open

    // The tab a page belongs under, as the page's subsystem says: the pages reached from the
    // settings are the settings' section, the categories and the user's own quotes the
    // favorites'.
    function sectionOf(pageId) {
        return scene.mainScene.sectionOf(pageId)
    }

    // The back key closes what lies on top first: the key help, then what the main scene
    // closes before a page (the share sheet, the picture page).
    Shortcut {
        objectName: "backShortcut"
        sequences: ["Escape", "Back"]
        onActivated: {
            if (help.shown)
                help.shown = false
            else
                scene.mainScene.BackKeyPressed()
        }
    }
    Shortcut {
        sequences: ["F1", "?"]
        onActivated: help.shown = !help.shown
    }

    Item {
        id: canvas
        objectName: "Canvas"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: navigation.top

        // One page for each of the scene's pages, made from its layout (pages/<name>.qml)
        // with what its subsystem hands it: when it is first shown, or before that while the
        // scene stands idle (scene.mainScene.backgroundPages), and kept from then on.
        Repeater {
            model: scene.mainScene.pageNames
            delegate: Loader {
                id: pageLoader
                required property string modelData
                readonly property int pageId: PagesManipulator[modelData]
                readonly property Page page: scene.pages.page(modelData)
                readonly property string url: "../pages/" + modelData + ".qml"
                // The layout compiled off this thread before it is made in the background.
                property Component compiled: null

                function make() {
                    setSource(url, {
                        page: pageLoader.page,
                        scope: scene.mainScene.scopeOf(pageId),
                        fileDialogs: scene.mainScene.fileDialogs
                    })
                }
                // Shown: made at once, or finished at once when it is being made in the
                // background.
                function load() {
                    asynchronous = false
                    if (status === Loader.Null)
                        make()
                }
                // Compiled on the engine's loading thread, then made a little in each frame.
                function makeInBackground() {
                    if (status !== Loader.Null) {
                        scene.mainScene.backgroundPages.Made(pageId)
                        return
                    }
                    compiled = Qt.createComponent(url, Component.Asynchronous)
                    if (compiled.status !== Component.Loading)
                        makeCompiled()
                }
                function makeCompiled() {
                    if (status !== Loader.Null)
                        return
                    asynchronous = true
                    make()
                }

                objectName: modelData + "Loader"
                anchors.fill: parent
                // A page made in the background is parented before its bindings are
                // evaluated: hidden until it is whole, it is neither drawn nor seen by a
                // screen reader half made.
                visible: status === Loader.Ready
                Component.onCompleted: if (page.shown) load()
                onStatusChanged: {
                    if (status === Loader.Ready || status === Loader.Error) {
                        compiled = null
                        scene.mainScene.backgroundPages.Made(pageId)
                    }
                }

                Connections {
                    target: pageLoader.page
                    function onShownChanged() {
                        if (pageLoader.page.shown)
                            pageLoader.load()
                    }
                }
                Connections {
                    target: pageLoader.compiled
                    function onStatusChanged() {
                        if (pageLoader.compiled.status !== Component.Loading)
                            pageLoader.makeCompiled()
                    }
                }
                Connections {
                    target: scene.mainScene.backgroundPages
                    function onNextChanged() {
                        if (scene.mainScene.backgroundPages.next === pageLoader.pageId)
                            pageLoader.makeInBackground()
                    }
                }

                Binding {
                    target: pageLoader.item
                    property: "covered"
                    value: scene.covered
                }
            }
        }
    }

    ShareSheet {
        z: 10
        share: scene.mainScene.share
        ratio: scene.ratio
    }

    KeyHelp {
        id: help
        z: 20
        ratio: scene.ratio
    }

    Rectangle {
        id: navigation
        objectName: "navigation"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.max(48, 170 * scene.ratio)
        color: Theme.surface
        Accessible.role: Accessible.PageTabList
        Accessible.name: "Navigare"

        Rectangle {
            anchors.top: parent.top
            width: parent.width
            height: 1
            color: Theme.darkBorder
        }

        Row {
            anchors.centerIn: parent
            spacing: 40 * scene.ratio

            Repeater {
                model: [{ page: PagesManipulator.Home, name: "Home", label: "Acasă",
                          icon: Theme.imageHome },
                        { page: PagesManipulator.Search, name: "Search", label: "Caută",
                          icon: Theme.imageSearch },
                        { page: PagesManipulator.Favorites, name: "Favorites", label: "Favorite",
                          icon: Theme.imageFavorites },
                        { page: PagesManipulator.Settings, name: "Settings", label: "Setări",
                          icon: Theme.imageSettings }]
                delegate: Clickable {
                    id: tab
                    required property var modelData
                    // Lit from the tap on, while the page it opens fades in.
                    readonly property bool current:
                        scene.sectionOf(scene.pages.targetPageId) === modelData.page
                    objectName: "nav" + modelData.name
                    width: Math.max(56, 200 * scene.ratio)
                    height: navigation.height
                    ratio: scene.ratio
                    text: modelData.label
                    Accessible.role: Accessible.PageTab
                    Accessible.selected: current
                    opens: tab.modelData.page
                    onClicked: scene.pages.Open(tab.opens)

                    contentItem: Item {
                        Column {
                            anchors.centerIn: parent
                            spacing: 8 * scene.ratio
                            Image {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 64 * scene.ratio
                                height: width
                                source: tab.modelData.icon
                                sourceSize.width: Math.round(width)
                                sourceSize.height: Math.round(height)
                                opacity: tab.current ? 1 : 0.5
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: tab.modelData.label
                                color: tab.current ? Theme.accent : Theme.inactiveText
                                font.family: Theme.sans
                                font.pixelSize: Math.max(11, 32 * scene.ratio)
                            }
                        }
                    }
                }
            }
        }
    }
}
