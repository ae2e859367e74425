pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// The keyboard's shortcuts, listed over the page (F1 or ?); any click or Escape closes it.
Rectangle {
    id: help

    required property real ratio
    property bool shown: false
    // One section per place, each row a key and what it does.
    readonly property var sections: [
        { title: "Pe pagina principală", rows: [
            ["Spațiu sau N", "Citat nou"],
            ["← și →", "Citatul anterior și următorul"],
            ["F", "Adaugă la favorite sau elimină"],
            ["R", "Citește cu voce tare"],
            ["Ctrl+C", "Copiază citatul"],
            ["Ctrl+S", "Creează o imagine"]
        ] },
        { title: "Peste tot", rows: [
            ["Tab și Shift+Tab", "Treci de la un control la altul"],
            ["Enter", "Apasă controlul ales"],
            ["Escape", "Înapoi"],
            ["F1 sau ?", "Arată sau ascunde lista aceasta"]
        ] }
    ]

    objectName: "keyHelp"
    anchors.fill: parent
    color: Theme.background
    visible: shown
    Accessible.role: Accessible.Dialog
    Accessible.name: "Scurtături de la tastatură"

    // Any click closes it (Escape and F1 do from the keyboard).
    Clickable {
        objectName: "closeKeyHelp"
        anchors.fill: parent
        focusPolicy: Qt.NoFocus
        text: "Închide"
        onClicked: help.shown = false
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 120 * help.ratio
        spacing: 40 * help.ratio

        Text {
            text: "Scurtături de la tastatură"
            color: Theme.accent
            font.family: Theme.serif
            font.pixelSize: Math.max(18, 60 * help.ratio)
        }
        Repeater {
            model: help.sections
            delegate: Column {
                id: section
                required property var modelData
                width: parent.width
                spacing: 14 * help.ratio

                Text {
                    text: section.modelData.title
                    color: Theme.text
                    font.family: Theme.sans
                    font.bold: true
                    font.pixelSize: Math.max(13, 40 * help.ratio)
                }
                Repeater {
                    model: section.modelData.rows
                    delegate: Row {
                        id: row
                        required property var modelData
                        spacing: 30 * help.ratio
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData[0] + ": " + modelData[1]
                        Text {
                            width: 360 * help.ratio
                            text: row.modelData[0]
                            color: Theme.accent
                            font.family: Theme.sans
                            font.pixelSize: Math.max(12, 36 * help.ratio)
                            Accessible.ignored: true
                        }
                        Text {
                            width: section.width - 390 * help.ratio
                            text: row.modelData[1]
                            color: Theme.softText
                            wrapMode: Text.Wrap
                            font.family: Theme.sans
                            font.pixelSize: Math.max(12, 36 * help.ratio)
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }
}
