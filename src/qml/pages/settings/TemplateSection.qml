pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// The settings page's backgrounds: a row of the picture templates, each opening in full screen
// with the home page's quote on it.
SettingsSection {
    id: section

    required property SettingsManager manager

    function resetScroll() { templateRow.contentX = 0 }

    title: "Fundaluri"

    Flickable {
        id: templateRow
        objectName: "templateRow"
        width: parent.width
        height: 420 * section.ratio
        contentWidth: thumbnails.width + 80 * section.ratio
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: thumbnails
            x: 40 * section.ratio
            anchors.verticalCenter: parent.verticalCenter
            spacing: 30 * section.ratio
            Repeater {
                model: section.manager.templatePrefabs // qmllint disable type
                delegate: Clickable {
                    id: thumbnail
                    required property TemplatePrefab modelData
                    objectName: "settingsTemplate" + modelData.templateId
                    width: 340 * section.ratio
                    height: width
                    ringRadius: 24 * section.ratio
                    // A template's vignette is drawn past the row's clip: the ones scrolled
                    // out of the row are not drawn at all (opacity, so the row keeps its
                    // places).
                    opacity: thumbnails.x + x + width > templateRow.contentX &&
                             thumbnails.x + x < templateRow.contentX + templateRow.width
                             ? 1 : 0
                    text: "Fundalul " + (modelData.templateId + 1)
                    onClicked: thumbnail.modelData.PreviewThisTemplate()

                    // Laid out at the preview's size and drawn small, so the quote sits on it
                    // as it will in full screen.
                    contentItem: Item {
                        TemplateView {
                            anchors.fill: parent
                            layoutWidth: 1080 * section.ratio
                            templateId: thumbnail.modelData.templateId
                            mainText: thumbnail.modelData.mainText
                        }
                        Rectangle {
                            anchors.fill: parent
                            color: Theme.clear
                            radius: 24 * section.ratio
                            border.color: Theme.darkBorder
                            border.width: 1
                        }
                    }
                }
            }
        }
    }
}
