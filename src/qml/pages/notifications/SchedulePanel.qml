pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// The notifications' schedule, while random quotes are on: how many a day, on which days and
// between which hours.
SettingsSection {
    id: panel

    required property NotificationsUIManager settings
    readonly property var dayNames: ["Luni", "Marți", "Miercuri", "Joi", "Vineri", "Sâmbătă",
                                     "Duminică"]

    objectName: "scheduleNotificationPanel"
    visible: settings.scheduleNotificationPanel
    title: "Program"

    component Caption: Text {
        color: Theme.softText
        font.family: Theme.sans
        font.pixelSize: Math.max(12, 38 * panel.ratio)
    }

    Item {
        width: parent.width
        height: panelColumn.height + 100 * panel.ratio

        Column {
            id: panelColumn
            x: 50 * panel.ratio
            y: 50 * panel.ratio
            width: parent.width - 100 * panel.ratio
            spacing: 36 * panel.ratio

            Caption { text: "Câte citate pe zi" }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 50 * panel.ratio
                PillButton {
                    objectName: "quotesMinus"
                    ratio: panel.ratio
                    filled: false
                    text: "−"
                    Accessible.name: "Mai puține citate"
                    implicitWidth: implicitHeight
                    onClicked: panel.settings.DecrementQuotesNumber()
                }
                Text {
                    objectName: "quotesNumberText"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 160 * panel.ratio
                    text: panel.settings.quotesNumberText
                    color: Theme.accent
                    font.family: Theme.serif
                    font.pixelSize: Math.max(20, 80 * panel.ratio)
                    horizontalAlignment: Text.AlignHCenter
                }
                PillButton {
                    objectName: "quotesPlus"
                    ratio: panel.ratio
                    filled: false
                    text: "+"
                    Accessible.name: "Mai multe citate"
                    implicitWidth: implicitHeight
                    onClicked: panel.settings.IncrementQuotesNumber()
                }
            }

            Caption { text: "În zilele" }
            Row {
                id: days
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 18 * panel.ratio
                Repeater {
                    model: 7
                    delegate: Clickable {
                        id: day
                        required property int index
                        readonly property color tint: panel.settings.dayColors[index]
                        readonly property bool chosen: Qt.colorEqual(tint, Theme.accent)
                        objectName: "day" + index
                        width: (panelColumn.width - 6 * days.spacing) / 7
                        height: width
                        ringRadius: width / 2 + 6 * panel.ratio
                        text: panel.dayNames[index]
                        Accessible.role: Accessible.CheckBox
                        Accessible.checked: chosen
                        onClicked: panel.settings.ToggleDayOfWeek(day.index)
                        background: Rectangle {
                            radius: width / 2
                            color: day.tint
                            border.color: day.chosen ? Theme.accent : Theme.inactiveButton
                            border.width: 1
                        }
                        contentItem: Text {
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: panel.dayNames[day.index].slice(0, 2)
                            color: day.chosen ? Theme.background : Theme.softText
                            font.family: Theme.sans
                            font.bold: day.chosen
                            font.pixelSize: Math.max(11, 34 * panel.ratio)
                        }
                    }
                }
            }

            Caption { text: "Între orele" }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 40 * panel.ratio
                PillButton {
                    objectName: "fromDate"
                    ratio: panel.ratio
                    filled: false
                    text: panel.settings.fromDate
                    Accessible.name: "De la ora " + text
                    onClicked: panel.settings.OpenChangeTimeModal("from")
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "–"
                    color: Theme.softText
                    font.pixelSize: Math.max(14, 48 * panel.ratio)
                }
                PillButton {
                    objectName: "toDate"
                    ratio: panel.ratio
                    filled: false
                    text: panel.settings.toDate
                    Accessible.name: "Până la ora " + text
                    onClicked: panel.settings.OpenChangeTimeModal("to")
                }
            }
        }
    }
}
