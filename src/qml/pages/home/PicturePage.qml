pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// Make a picture of the quote: choose a background, see it large, save it to the gallery.
PageFrame {
    id: picturePage

    required property HomeScope scope
    readonly property HomeTemplatesManager manager: scope.templates
    readonly property real slot: 390 * ratio

    objectName: "PicturePage"
    page: scope.picturePage
    title: "Imagine cu citatul"
    // Laid over the home page: clicks must not reach it.
    blocksTaps: true
    header.backName: "closePicture"
    header.backLabel: "Închide"
    header.backIcon: Theme.iconClose
    onBack: picturePage.manager.ClosePage()

    Item {
        id: preview
        objectName: "picturePreview"
        anchors.top: parent.top
        anchors.topMargin: 10 * picturePage.ratio
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 100 * picturePage.ratio, parent.height * 0.46)
        height: width

        Repeater {
            // The linter of Qt 6.4 cannot see the item type of a C++ list of objects.
            model: picturePage.manager.templatePreviews // qmllint disable type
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
        anchors.topMargin: 60 * picturePage.ratio
        anchors.left: parent.left
        anchors.right: parent.right
        height: 330 * picturePage.ratio
        contentWidth: thumbnails.width + 120 * picturePage.ratio
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Connections {
            target: picturePage.manager
            function onScrollRowToStart() { row.contentX = 0 }
        }

        // The marker under the chosen thumbnail.
        Rectangle {
            objectName: "templateMarker"
            x: picturePage.manager.markerX * picturePage.ratio
            y: -12 * picturePage.ratio + 12 * picturePage.ratio
            width: 330 * picturePage.ratio + 24 * picturePage.ratio
            height: 330 * picturePage.ratio - 0
            radius: 26 * picturePage.ratio
            color: Theme.clear
            border.color: Theme.accent
            border.width: Math.max(2, 8 * picturePage.ratio)
            z: 2
        }

        Row {
            id: thumbnails
            x: 60 * picturePage.ratio
            spacing: picturePage.slot - 330 * picturePage.ratio

            Repeater {
                model: picturePage.manager.templatesSlider // qmllint disable type
                delegate: Clickable {
                    id: thumbnail
                    required property TemplatePrefab modelData
                    required property int index
                    objectName: "thumbnail" + index
                    width: 330 * picturePage.ratio
                    height: width
                    text: "Fundal " + picturePage.manager.templateNames[index]
                    padding: 10 * picturePage.ratio
                    onClicked: picturePage.manager.SelectThumbnail(thumbnail.index)

                    contentItem: TemplateView {
                        templateId: thumbnail.modelData.templateId
                        mainText: thumbnail.modelData.mainText
                    }
                }
            }
        }
    }

    Text {
        objectName: "templateName"
        anchors.top: row.bottom
        anchors.topMargin: 20 * picturePage.ratio
        anchors.horizontalCenter: parent.horizontalCenter
        text: picturePage.manager.templateNames[picturePage.manager.currentTemplateIndex] ?? ""
        color: Theme.softText
        font.family: Theme.sans
        font.pixelSize: Math.max(12, 36 * picturePage.ratio)
    }

    PillButton {
        objectName: "saveButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 70 * picturePage.ratio
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 200 * picturePage.ratio
        ratio: picturePage.ratio
        text: "Salvează imaginea"
        onClicked: picturePage.manager.StartSave()
    }

    overlays: [
        // The overlay while a picture is saved.
        Rectangle {
            objectName: "savingPage"
            anchors.fill: parent
            color: Theme.overlay
            visible: picturePage.manager.savingShown
            opacity: picturePage.manager.savingOpacity
            Accessible.role: Accessible.AlertMessage
            Accessible.name: picturePage.manager.savingPageText

            MouseArea {
                anchors.fill: parent
                Accessible.ignored: true
            }

            Column {
                anchors.centerIn: parent
                width: parent.width - 240 * picturePage.ratio
                spacing: 50 * picturePage.ratio

                Text {
                    objectName: "savingText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: picturePage.manager.savingPageText
                    color: Theme.text
                    font.family: Theme.serif
                    font.pixelSize: Math.max(18, 64 * picturePage.ratio)
                }
                Rectangle {
                    width: parent.width
                    height: Math.max(4, 14 * picturePage.ratio)
                    radius: height / 2
                    color: Theme.inactiveButton
                    Rectangle {
                        objectName: "savingProgress"
                        width: parent.width * picturePage.manager.progress / 100
                        height: parent.height
                        radius: height / 2
                        color: Theme.accent
                    }
                }
            }
        }
    ]
}
