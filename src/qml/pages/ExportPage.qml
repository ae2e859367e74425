pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// Make a picture of the quote: choose a background, see it large, save it to the gallery.
Rectangle {
    id: page

    required property HomeScope scope
    readonly property HomeTemplatesManager manager: scope.templates
    readonly property real ratio: Theme.ratio
    readonly property real slot: 390 * ratio

    objectName: "ExportPage"
    Accessible.role: Accessible.Pane
    Accessible.name: "Imagine cu citatul"
    color: Theme.background
    visible: scope.exportPage.shown
    opacity: scope.exportPage.opacity

    // Clicks must not reach the home page under it; a screen reader has nothing to do here.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
    }

    IconButton {
        id: close
        objectName: "closeExport"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 50 * page.ratio
        ratio: page.ratio * 0.85
        text: "Închide"
        path: Theme.iconClose
        onClicked: page.manager.ClosePage()
    }
    Text {
        anchors.verticalCenter: close.verticalCenter
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Imagine cu citatul"
        color: Theme.text
        font.family: Theme.serif
        font.pixelSize: Math.max(16, 56 * page.ratio)
    }

    Item {
        id: preview
        objectName: "exportPreview"
        anchors.top: close.bottom
        anchors.topMargin: 50 * page.ratio
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 100 * page.ratio, parent.height * 0.46)
        height: width

        Repeater {
            // The linter of Qt 6.4 cannot see the item type of a C++ list of objects.
            model: page.manager.templatePreviews // qmllint disable type
            delegate: TemplateView {
                required property TemplatePrefab modelData
                required property int index
                objectName: "preview" + index
                anchors.fill: parent
                templateId: modelData.templateId
                mainText: modelData.mainText
                visible: modelData.shown
            }
        }
    }

    Flickable {
        id: row
        objectName: "templateRow"
        anchors.top: preview.bottom
        anchors.topMargin: 60 * page.ratio
        anchors.left: parent.left
        anchors.right: parent.right
        height: 330 * page.ratio
        contentWidth: thumbnails.width + 120 * page.ratio
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Connections {
            target: page.manager
            function onScrollRowToStart() { row.contentX = 0 }
        }

        // The marker under the chosen thumbnail.
        Rectangle {
            objectName: "templateMarker"
            x: page.manager.markerX * page.ratio
            y: -12 * page.ratio + 12 * page.ratio
            width: 330 * page.ratio + 24 * page.ratio
            height: 330 * page.ratio - 0
            radius: 26 * page.ratio
            color: "transparent"
            border.color: Theme.accent
            border.width: Math.max(2, 8 * page.ratio)
            z: 2
        }

        Row {
            id: thumbnails
            x: 60 * page.ratio
            spacing: page.slot - 330 * page.ratio

            Repeater {
                model: page.manager.templatesSlider // qmllint disable type
                delegate: Item {
                    id: thumbnail
                    required property TemplatePrefab modelData
                    required property int index
                    objectName: "thumbnail" + index
                    width: 330 * page.ratio
                    height: width
                    Accessible.role: Accessible.Button
                    Accessible.name: "Fundal " + page.manager.templateNames[index]
                    activeFocusOnTab: true
                    Keys.onReturnPressed: page.manager.SelectTemplate(index + 1)
                    Keys.onEnterPressed: page.manager.SelectTemplate(index + 1)
                    Keys.onSpacePressed: page.manager.SelectTemplate(index + 1)

                    FocusRing {}

                    TemplateView {
                        anchors.fill: parent
                        anchors.margins: 10 * page.ratio
                        templateId: thumbnail.modelData.templateId
                        mainText: thumbnail.modelData.mainText
                    }
                    MouseArea {
                        anchors.fill: parent
                        Accessible.ignored: true
                        onClicked: page.manager.SelectThumbnail(thumbnail.index)
                    }
                }
            }
        }
    }

    Text {
        objectName: "templateName"
        anchors.top: row.bottom
        anchors.topMargin: 20 * page.ratio
        anchors.horizontalCenter: parent.horizontalCenter
        text: page.manager.templateNames[page.manager.currentTemplateIndex] ?? ""
        color: Theme.softText
        font.family: Theme.sans
        font.pixelSize: Math.max(12, 36 * page.ratio)
    }

    PillButton {
        objectName: "saveButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 70 * page.ratio
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 200 * page.ratio
        ratio: page.ratio
        text: "Salvează imaginea"
        onClicked: page.manager.StartSave()
    }

    // The overlay while a picture is saved.
    Rectangle {
        objectName: "savingPage"
        anchors.fill: parent
        color: Theme.overlay
        visible: page.manager.savingShown
        opacity: page.manager.savingOpacity
        Accessible.role: Accessible.AlertMessage
        Accessible.name: page.manager.savingPageText

        MouseArea {
            anchors.fill: parent
            Accessible.ignored: true
        }

        Column {
            anchors.centerIn: parent
            width: parent.width - 240 * page.ratio
            spacing: 50 * page.ratio

            Text {
                objectName: "savingText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: page.manager.savingPageText
                color: Theme.text
                font.family: Theme.serif
                font.pixelSize: Math.max(18, 64 * page.ratio)
            }
            Rectangle {
                width: parent.width
                height: Math.max(4, 14 * page.ratio)
                radius: height / 2
                color: Theme.inactiveButton
                Rectangle {
                    objectName: "savingProgress"
                    width: parent.width * page.manager.progress / 100
                    height: parent.height
                    radius: height / 2
                    color: Theme.accent
                }
            }
        }
    }
}
