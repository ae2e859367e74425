pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// A template in full screen, with the quote of the home page on it.
FadingLayer {
    id: preview

    required property SettingsManager manager

    objectName: "templatePreview"
    overlay: manager.preview
    color: Theme.background

    Repeater {
        model: preview.manager.templatePreviews // qmllint disable type
        delegate: TemplateView {
            required property TemplatePrefab modelData
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height)
            height: width
            templateId: modelData.templateId
            mainText: modelData.mainText
            visible: modelData.shown
        }
    }
    IconButton {
        objectName: "closeTemplatePreview"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 50 * preview.ratio
        ratio: preview.ratio * 0.85
        text: "Închide"
        path: Theme.iconClose
        onClicked: preview.manager.CloseTemplatePreview()
    }
}
