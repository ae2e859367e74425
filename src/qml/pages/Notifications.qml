pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tovi

// The notification settings: new-list announcements, random quotes and, while those are on,
// how many a day, on which days and between which hours; the hours are picked in a dialog
// with two wheels.
Item {
    id: page

    required property NotificationsScope scope
    readonly property NotificationsUIManager settings: scope.settings
    readonly property CustomTimePicker picker: settings.customTimePicker
    readonly property real ratio: Theme.ratio
    readonly property var dayNames: ["Luni", "Marți", "Miercuri", "Joi", "Vineri", "Sâmbătă",
                                     "Duminică"]

    objectName: "Notifications"
    Accessible.role: Accessible.Pane
    Accessible.name: "Notificări"
    visible: scope.page.shown
    opacity: scope.page.opacity

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    // Title bar with the way back.
    Item {
        id: titleBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: Math.max(52, 190 * page.ratio)

        Text {
            objectName: "notificationsBack"
            anchors.left: parent.left
            anchors.leftMargin: 50 * page.ratio
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(40, 110 * page.ratio)
            height: width
            text: "‹"
            color: Theme.accent
            font.pixelSize: Math.max(28, 100 * page.ratio)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.Button
            Accessible.name: "Înapoi"
            activeFocusOnTab: true
            Keys.onReturnPressed: page.scope.Back()
            Keys.onEnterPressed: page.scope.Back()
            Keys.onSpacePressed: page.scope.Back()
            FocusRing {}
            MouseArea {
                anchors.fill: parent
                onClicked: page.scope.Back()
            }
        }
        Text {
            anchors.centerIn: parent
            text: "Notificări"
            color: Theme.text
            font.family: Theme.serif
            font.pixelSize: Math.max(18, 64 * page.ratio)
        }
    }

    Flickable {
        id: scrollRect
        objectName: "notificationsScroll"
        anchors.top: titleBar.bottom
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

            component SettingSwitch: Item {
                id: row
                required property string title
                required property string detail
                required property bool on
                signal toggled(bool on)
                width: parent ? parent.width : 0
                height: Math.max(72, 230 * page.ratio)

                Column {
                    anchors.left: parent.left
                    anchors.leftMargin: 50 * page.ratio
                    anchors.right: toggle.left
                    anchors.rightMargin: 30 * page.ratio
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8 * page.ratio
                    Text {
                        width: parent.width
                        text: row.title
                        color: Theme.text
                        font.family: Theme.sans
                        font.pixelSize: Math.max(14, 46 * page.ratio)
                        wrapMode: Text.Wrap
                    }
                    Text {
                        width: parent.width
                        text: row.detail
                        color: Theme.softText
                        font.family: Theme.sans
                        font.pixelSize: Math.max(11, 34 * page.ratio)
                        wrapMode: Text.Wrap
                    }
                }
                Switch {
                    id: toggle
                    objectName: row.objectName + "Switch"
                    anchors.right: parent.right
                    anchors.rightMargin: 40 * page.ratio
                    anchors.verticalCenter: parent.verticalCenter
                    checked: row.on
                    onToggled: row.toggled(checked)
                    Accessible.name: row.title
                    indicator: Rectangle {
                        implicitWidth: Math.max(44, 150 * page.ratio)
                        implicitHeight: Math.max(24, 80 * page.ratio)
                        radius: height / 2
                        color: toggle.checked ? Theme.accent : Theme.inactiveButton
                        Rectangle {
                            x: toggle.checked ? parent.width - width - 8 * page.ratio : 8 * page.ratio
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.height - 16 * page.ratio
                            height: width
                            radius: width / 2
                            color: Theme.text
                            Behavior on x { NumberAnimation { duration: 120 } }
                        }
                    }
                }
            }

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

                SettingSwitch {
                    objectName: "newQuotes"
                    title: "Citate noi"
                    detail: "Anunță-mă când apare o listă nouă de citate"
                    on: page.settings.newQuotes
                    onToggled: on => page.settings.ToggleNewQuotesNotification(on)
                }
                Rectangle {
                    x: 50 * page.ratio
                    width: parent.width - 50 * page.ratio
                    height: 1
                    color: Theme.darkBorder
                }
                SettingSwitch {
                    objectName: "randomQuotes"
                    title: "Citate aleatorii"
                    detail: "Primește citate la ore diferite, în zilele alese"
                    on: page.settings.randomQuotes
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
                                delegate: Rectangle {
                                    id: day
                                    required property int index
                                    readonly property color tint: page.settings.dayColors[index]
                                    readonly property bool chosen: Qt.colorEqual(tint, Theme.accent)
                                    objectName: "day" + index
                                    width: (panelColumn.width - 6 * days.spacing) / 7
                                    height: width
                                    radius: width / 2
                                    color: tint
                                    border.color: chosen ? Theme.accent : Theme.inactiveButton
                                    border.width: 1
                                    Accessible.role: Accessible.CheckBox
                                    Accessible.name: page.dayNames[index]
                                    Accessible.checked: chosen
                                    activeFocusOnTab: true
                                    Keys.onReturnPressed: page.settings.ToggleDayOfWeek(index)
                                    Keys.onEnterPressed: page.settings.ToggleDayOfWeek(index)
                                    Keys.onSpacePressed: page.settings.ToggleDayOfWeek(index)
                                    FocusRing { radius: width / 2 }
                                    Text {
                                        anchors.centerIn: parent
                                        text: page.dayNames[day.index].slice(0, 2)
                                        color: day.chosen ? Theme.background : Theme.softText
                                        font.family: Theme.sans
                                        font.bold: day.chosen
                                        font.pixelSize: Math.max(11, 34 * page.ratio)
                                    }
                                    MouseArea {
                                        anchors.fill: parent
                                        onClicked: page.settings.ToggleDayOfWeek(day.index)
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

    // The time dialog, faded by its controller.
    Rectangle {
        id: changeTimeModal
        objectName: "changeTimeModal"
        anchors.fill: parent
        visible: page.settings.changeTimeModal
        opacity: page.settings.modalOpacity
        color: "#CC000000"

        // Taps beside the dialog do not reach the page under it.
        MouseArea {
            anchors.fill: parent
            Accessible.ignored: true
        }

        Rectangle {
            anchors.centerIn: parent
            width: Math.min(parent.width - 80 * page.ratio, 900 * page.ratio)
            height: dialogColumn.height + 120 * page.ratio
            radius: 40 * page.ratio
            color: Theme.surface
            border.color: Theme.darkBorder

            Column {
                id: dialogColumn
                anchors.horizontalCenter: parent.horizontalCenter
                y: 60 * page.ratio
                spacing: 40 * page.ratio

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: page.settings.typeDate === "to" ? "Până la ce oră?" : "De la ce oră?"
                    color: Theme.text
                    font.family: Theme.serif
                    font.pixelSize: Math.max(16, 54 * page.ratio)
                }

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
        }
        onVisibleChanged: if (visible) hourWheel.forceActiveFocus()
    }
}
