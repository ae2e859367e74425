pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// Make a picture of the quote: choose a background, see it large, save it to the gallery.
PageFrame {
    id: exportPage

    required property HomeScope scope
    readonly property HomeTemplatesManager manager: scope.templates
    readonly property real slot: 390 * ratio

    objectName: "ExportPage"
    page: scope.exportPage
    title: "Imagine cu citatul"
    // Laid over the home page: clicks must not reach it.
    blocksTaps: true
    header.backName: "closeExport"
    header.backLabel: "Închide"
    header.backIcon: Theme.iconClose
    onBack: exportPage.manager.ClosePage()

    Item {
        id: preview
        objectName: "exportPreview"
        anchors.top: parent.top
        anchors.topMargin: 10 * exportPage.ratio
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 100 * exportPage.ratio, parent.height * 0.46)
        height: width

        Repeater {
            // The linter of Qt 6.4 cannot see the item type of a C++ list of objects.
            model: exportPage.manager.templatePreviews // qmllint disable type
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
        anchors.topMargin: 60 * exportPage.ratio
        anchors.left: parent.left
        anchors.right: parent.right
        height: 330 * exportPage.ratio
        contentWidth: thumbnails.width + 120 * exportPage.ratio
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Connections {
            target: exportPage.manager
            function onScrollRowToStart() { row.contentX = 0 }
        }

        // The marker under the chosen thumbnail.
        Rectangle {
            objectName: "templateMarker"
            x: exportPage.manager.markerX * exportPage.ratio
            y: -12 * exportPage.ratio + 12 * exportPage.ratio
            width: 330 * exportPage.ratio + 24 * exportPage.ratio
            height: 330 * exportPage.ratio - 0
            radius: 26 * exportPage.ratio
            color: Theme.clear
            border.color: Theme.accent
            border.width: Math.max(2, 8 * exportPage.ratio)
            z: 2
        }

        Row {
            id: thumbnails
            x: 60 * exportPage.ratio
            spacing: exportPage.slot - 330 * exportPage.ratio

            Repeater {
                model: exportPage.manager.templatesSlider // qmllint disable type
                delegate: Clickable {
                    id: thumbnail
                    required property TemplatePrefab modelData
                    required property int index
                    objectName: "thumbnail" + index
                    width: 330 * exportPage.ratio
                    height: width
                    text: "Fundal " + exportPage.manager.templateNames[index]
                    padding: 10 * exportPage.ratio
                    onClicked: exportPage.manager.SelectThumbnail(thumbnail.index)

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
        anchors.topMargin: 20 * exportPage.ratio
        anchors.horizontalCenter: parent.horizontalCenter
        text: exportPage.manager.templateNames[exportPage.manager.currentTemplateIndex] ?? ""
        color: Theme.softText
        font.family: Theme.sans
        font.pixelSize: Math.max(12, 36 * exportPage.ratio)
    }

    PillButton {
        objectName: "saveButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 70 * exportPage.ratio
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 200 * exportPage.ratio
        ratio: exportPage.ratio
        text: "Salvează imaginea"
        onClicked: exportPage.manager.StartSave()
    }

    overlays: [
        // The overlay while a picture is saved.
        Rectangle {
            objectName: "savingPage"
            anchors.fill: parent
            color: Theme.overlay
            visible: exportPage.manager.savingShown
            opacity: exportPage.manager.savingOpacity
            Accessible.role: Accessible.AlertMessage
            Accessible.name: exportPage.manager.savingPageText

            MouseArea {
                anchors.fill: parent
                Accessible.ignored: true
            }

            Column {
                anchors.centerIn: parent
                width: parent.width - 240 * exportPage.ratio
                spacing: 50 * exportPage.ratio

                Text {
                    objectName: "savingText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: exportPage.manager.savingPageText
                    color: Theme.text
                    font.family: Theme.serif
                    font.pixelSize: Math.max(18, 64 * exportPage.ratio)
                }
                Rectangle {
                    width: parent.width
                    height: Math.max(4, 14 * exportPage.ratio)
                    radius: height / 2
                    color: Theme.inactiveButton
                    Rectangle {
                        objectName: "savingProgress"
                        width: parent.width * exportPage.manager.progress / 100
                        height: parent.height
                        radius: height / 2
                        color: Theme.accent
                    }
                }
            }
        }
    ]
}
