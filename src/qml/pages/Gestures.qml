pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// The gesture settings: which gestures act on the home quote.
PageFrame {
    id: gesturesPage

    required property SettingsScope scope
    readonly property GesturesUIManager manager: scope.gestures

    objectName: "Gestures"
    title: "Gesturi"
    header.backName: "gesturesBack"
    header.backLabel: "Înapoi la setări"
    onBack: gesturesPage.scope.settings.OpenPage(PagesManipulator.Settings)

    Column {
        anchors.top: parent.top
        anchors.topMargin: 20 * gesturesPage.ratio
        width: parent.width
        spacing: 40 * gesturesPage.ratio

        SettingsSection {
            width: parent.width
            title: "Pe citatul de acasă"

            SwitchRow {
                objectName: "gestureDoubleTap"
                checked: gesturesPage.manager.generatingTemplate
                label: "Atingere dublă"
                detail: "Atinge de două ori citatul pentru a face o imagine cu el."
                onToggled: on => gesturesPage.manager.ToggleGeneratingTemplate(on)
            }
            SwitchRow {
                objectName: "gestureSwipe"
                checked: gesturesPage.manager.visualizeQuote
                label: "Glisare"
                detail: "Glisează spre stânga sau spre dreapta pentru a trece prin citate."
                onToggled: on => gesturesPage.manager.ToggleVisualizeQuote(on)
            }
            SwitchRow {
                objectName: "gestureLongPress"
                checked: gesturesPage.manager.copyQuote
                label: "Apăsare lungă"
                detail: "Ține apăsat pe citat pentru a-l copia."
                onToggled: on => gesturesPage.manager.ToggleCopyQuote(on)
            }
        }
        Text {
            x: Theme.pageMargin * gesturesPage.ratio
            width: parent.width - 2 * Theme.pageMargin * gesturesPage.ratio
            text: "Schimbările se aplică imediat."
            color: Theme.inactiveText
            wrapMode: Text.WordWrap
            font.family: Theme.sans
            font.pixelSize: Math.max(11, 32 * gesturesPage.ratio)
        }
    }
}
