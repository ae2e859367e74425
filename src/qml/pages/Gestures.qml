pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// The gesture settings: which gestures act on the home quote.
Rectangle {
    id: page

    required property SettingsScope scope
    readonly property GesturesUIManager manager: scope.gestures
    readonly property real ratio: Theme.ratio

    objectName: "Gestures"
    Accessible.role: Accessible.Pane
    Accessible.name: "Gesturi"
    color: Theme.background
    visible: scope.gesturesPage.shown
    opacity: scope.gesturesPage.opacity

    IconButton {
        id: back
        objectName: "gesturesBack"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 50 * page.ratio
        ratio: page.ratio * 0.85
        text: "Înapoi la setări"
        path: Theme.iconArrow
        onClicked: page.scope.settings.OpenPage(PagesManipulator.Settings)
    }
    Text {
        anchors.verticalCenter: back.verticalCenter
        anchors.left: back.right
        anchors.leftMargin: 40 * page.ratio
        text: "Gesturi"
        color: Theme.text
        font.family: Theme.serif
        font.pixelSize: Math.max(20, 72 * page.ratio)
    }

    Column {
        anchors.top: back.bottom
        anchors.topMargin: 70 * page.ratio
        width: parent.width
        spacing: 40 * page.ratio

        SettingsSection {
            width: parent.width
            title: "Pe citatul de acasă"

            SwitchRow {
                objectName: "gestureDoubleTap"
                box: page.manager.generatingTemplate
                toggler: page.manager.generatingTemplateRow
                label: "Atingere dublă"
                detail: "Atinge de două ori citatul pentru a face o imagine cu el."
            }
            SwitchRow {
                objectName: "gestureSwipe"
                box: page.manager.visualizeQuote
                toggler: page.manager.visualizeQuoteRow
                label: "Glisare"
                detail: "Glisează spre stânga sau spre dreapta pentru a trece prin citate."
            }
            SwitchRow {
                objectName: "gestureLongPress"
                box: page.manager.copyQuote
                toggler: page.manager.copyQuoteRow
                label: "Apăsare lungă"
                detail: "Ține apăsat pe citat pentru a-l copia."
            }
        }
        Text {
            x: 60 * page.ratio
            width: parent.width - 120 * page.ratio
            text: "Schimbările se aplică imediat."
            color: Theme.inactiveText
            wrapMode: Text.WordWrap
            font.family: Theme.sans
            font.pixelSize: Math.max(11, 32 * page.ratio)
        }
    }
}
