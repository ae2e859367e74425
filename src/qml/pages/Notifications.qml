pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// The notification settings: new-list announcements, random quotes and, while those are on,
// how many a day, on which days and between which hours; the hours are picked in a dialog
// with two wheels.
PageFrame {
    id: page

    required property NotificationsScope scope
    readonly property NotificationsUIManager settings: scope.settings
    readonly property CustomTimePicker picker: settings.customTimePicker
    readonly property var dayNames: ["Luni", "Marți", "Miercuri", "Joi", "Vineri", "Sâmbătă",
                                     "Duminică"]

    objectName: "Notifications"
    page: scope.page
    title: "Notificări"
    header.backName: "notificationsBack"
    onBack: page.scope.Back()

    Flickable {
        id: scrollRect
        objectName: "notificationsScroll"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: column.height + 120 * page.ratio
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Connections {
            target: page.settings
            function onScrollToTop() { scrollRect.contentY = 0 }
        }

        Column {
            id: column
            x: 60 * page.ratio
            width: scrollRect.width - 120 * page.ratio
            spacing: 40 * page.ratio

            component Caption: Text {
                color: Theme.softText
                font.family: Theme.sans
                font.pixelSize: Math.max(12, 38 * page.ratio)
            }

            Item { width: 1; height: 10 * page.ratio }

            SettingsSection {
                x: -40 * page.ratio
                width: column.width + 80 * page.ratio
                title: "Ce primești"

                SwitchRow {
                    objectName: "newQuotes"
                    label: "Citate noi"
                    detail: "Anunță-mă când apare o listă nouă de citate"
                    checked: page.settings.newQuotes
                    onToggled: on => page.settings.ToggleNewQuotesNotification(on)
                }
                SwitchRow {
                    objectName: "randomQuotes"
                    label: "Citate aleatorii"
                    detail: "Primește citate la ore diferite, în zilele alese"
                    checked: page.settings.randomQuotes
                    onToggled: on => page.settings.ToggleRandomQuotes(on)
                }
            }

            SettingsSection {
                id: panel
                objectName: "scheduleNotificationPanel"
                x: -40 * page.ratio
                width: column.width + 80 * page.ratio
                visible: page.settings.scheduleNotificationPanel
                title: "Program"

                Item {
                    width: parent.width
                    height: panelColumn.height + 100 * page.ratio

                    Column {
                        id: panelColumn
                        x: 50 * page.ratio
                        y: 50 * page.ratio
                        width: parent.width - 100 * page.ratio
                        spacing: 36 * page.ratio

                        Caption { text: "Câte citate pe zi" }
                        Row {
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 50 * page.ratio
                            PillButton {
                                objectName: "quotesMinus"
                                ratio: page.ratio
                                filled: false
                                text: "−"
                                Accessible.name: "Mai puține citate"
                                implicitWidth: implicitHeight
                                onClicked: page.settings.DecrementQuotesNumber()
                            }
                            Text {
                                objectName: "quotesNumberText"
                                anchors.verticalCenter: parent.verticalCenter
                                width: 160 * page.ratio
                                text: page.settings.quotesNumberText
                                color: Theme.accent
                                font.family: Theme.serif
                                font.pixelSize: Math.max(20, 80 * page.ratio)
                                horizontalAlignment: Text.AlignHCenter
                            }
                            PillButton {
                                objectName: "quotesPlus"
                                ratio: page.ratio
                                filled: false
                                text: "+"
                                Accessible.name: "Mai multe citate"
                                implicitWidth: implicitHeight
                                onClicked: page.settings.IncrementQuotesNumber()
                            }
                        }

                        Caption { text: "În zilele" }
                        Row {
                            id: days
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 18 * page.ratio
                            Repeater {
                                model: 7
                                delegate: Clickable {
                                    id: day
                                    required property int index
                                    readonly property color tint: page.settings.dayColors[index]
                                    readonly property bool chosen: Qt.colorEqual(tint, Theme.accent)
                                    objectName: "day" + index
                                    width: (panelColumn.width - 6 * days.spacing) / 7
                                    height: width
                                    ringRadius: width / 2 + 6 * page.ratio
                                    text: page.dayNames[index]
                                    Accessible.role: Accessible.CheckBox
                                    Accessible.checked: chosen
                                    onClicked: page.settings.ToggleDayOfWeek(day.index)
                                    background: Rectangle {
                                        radius: width / 2
                                        color: day.tint
                                        border.color: day.chosen ? Theme.accent : Theme.inactiveButton
                                        border.width: 1
                                    }
                                    contentItem: Text {
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        text: page.dayNames[day.index].slice(0, 2)
                                        color: day.chosen ? Theme.background : Theme.softText
                                        font.family: Theme.sans
                                        font.bold: day.chosen
                                        font.pixelSize: Math.max(11, 34 * page.ratio)
                                    }
                                }
                            }
                        }

                        Caption { text: "Între orele" }
                        Row {
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 40 * page.ratio
                            PillButton {
                                objectName: "fromDate"
                                ratio: page.ratio
                                filled: false
                                text: page.settings.fromDate
                                Accessible.name: "De la ora " + text
                                onClicked: page.settings.OpenChangeTimeModal("from")
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "–"
                                color: Theme.softText
                                font.pixelSize: Math.max(14, 48 * page.ratio)
                            }
                            PillButton {
                                objectName: "toDate"
                                ratio: page.ratio
                                filled: false
                                text: page.settings.toDate
                                Accessible.name: "Până la ora " + text
                                onClicked: page.settings.OpenChangeTimeModal("to")
                            }
                        }
                    }
                }
            }
        }
    }

    overlays: [
        // The time dialog, faded by its controller.
        DialogCard {
            id: changeTimeModal
            objectName: "changeTimeModal"
            overlay: page.settings.modal
            title: page.settings.typeDate === "to" ? "Până la ce oră?" : "De la ce oră?"
            onVisibleChanged: if (visible) hourWheel.forceActiveFocus()

            Row {
                objectName: "customTimePicker"
                anchors.horizontalCenter: parent.horizontalCenter
                opacity: page.picker.opacity
                spacing: 20 * page.ratio
                TimeWheel {
                    id: hourWheel
                    objectName: "Hour"
                    adapter: page.picker.hourAdapter
                    ratio: page.ratio
                    label: "Ora"
                    focus: true
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: ":"
                    color: Theme.accent
                    font.family: Theme.sans
                    font.bold: true
                    font.pixelSize: Math.max(16, 72 * page.ratio)
                }
                TimeWheel {
                    objectName: "Minute"
                    adapter: page.picker.minuteAdapter
                    ratio: page.ratio
                    label: "Minutul"
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 40 * page.ratio
                PillButton {
                    objectName: "closeChangeTime"
                    ratio: page.ratio
                    filled: false
                    text: "Renunță"
                    onClicked: page.settings.CloseChangeTimeModal()
                }
                PillButton {
                    objectName: "confirmChangeTime"
                    ratio: page.ratio
                    text: "Salvează"
                    onClicked: page.settings.ConfirmChangeTime()
                }
            }
        }
    ]
}
