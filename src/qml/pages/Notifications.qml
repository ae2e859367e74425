pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// The notification settings: new-list announcements, random quotes and, while those are on,
// how many a day, on which days and between which hours; the hours are picked in a dialog
// with two wheels. Last, where the random quotes and the tray's quote of the day come from.
PageFrame {
    id: page

    required property NotificationsScope scope
    readonly property NotificationsUIManager settings: scope.settings

    objectName: "Notifications"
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

            SchedulePanel {
                x: -40 * page.ratio
                width: column.width + 80 * page.ratio
                settings: page.settings
            }

            SourceChoice {
                x: -40 * page.ratio
                width: column.width + 80 * page.ratio
                settings: page.settings
            }
        }
    }

    overlays: [
        TimeDialog {
            settings: page.settings
        }
    ]
}
