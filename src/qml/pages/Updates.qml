import QtQuick
import Tovi

// The quote-list updates page: the local build, the date of the last change, a check of the
// server and an update with its progress.
PageFrame {
    id: page

    required property ClientScope scope
    readonly property UpdatesManager updates: scope.updates

    objectName: "Updates"
    title: "Actualizări"
    onBack: page.scope.BackToPreviousPage()

    Column {
        anchors.top: parent.top
        anchors.topMargin: 80 * page.ratio
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 160 * page.ratio
        spacing: 50 * page.ratio

        Text {
            objectName: "buildNumberText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.updates.buildNumberText
            color: Theme.accent
            font.family: Theme.serif
            font.pixelSize: Math.max(22, 90 * page.ratio)
        }
        Text {
            objectName: "lastUpdateText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.updates.lastUpdateText
            color: Theme.softText
            font.family: Theme.sans
            font.pixelSize: Math.max(13, 40 * page.ratio)
            lineHeight: 1.2
        }

        Item {
            width: parent.width
            height: Math.max(70, 220 * page.ratio)

            Text {
                objectName: "availabilityText"
                anchors.fill: parent
                visible: page.updates.availabilityShown
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                text: page.updates.checking ? "Se verifică…" : page.updates.availabilityText
                color: page.updates.availabilityColor
                font.family: Theme.sans
                font.pixelSize: Math.max(15, 46 * page.ratio)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Column {
                objectName: "progressArea"
                anchors.centerIn: parent
                width: parent.width
                visible: page.updates.sliderShown
                spacing: 24 * page.ratio

                Text {
                    objectName: "progressPercentage"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: page.updates.progressPercentage
                    color: Theme.text
                    font.family: Theme.sans
                    font.pixelSize: Math.max(15, 46 * page.ratio)
                }
                Rectangle {
                    width: parent.width
                    height: Math.max(6, 18 * page.ratio)
                    radius: height / 2
                    color: Theme.inactiveButton
                    Accessible.role: Accessible.ProgressBar
                    Accessible.name: "Progresul actualizării"
                    Rectangle {
                        objectName: "progressBar"
                        width: parent.width * page.updates.progressValue / 100
                        height: parent.height
                        radius: height / 2
                        color: Theme.accent
                    }
                }
            }
        }

        PillButton {
            objectName: "checkForUpdatesBtn"
            anchors.horizontalCenter: parent.horizontalCenter
            ratio: page.ratio
            visible: page.updates.checkButtonShown
            enabled: !page.updates.checking
            text: "Verifică actualizările"
            onClicked: page.updates.CheckForUpdates()
        }
        PillButton {
            objectName: "makeUpdateBtn"
            anchors.horizontalCenter: parent.horizontalCenter
            ratio: page.ratio
            visible: page.updates.updateButtonShown
            text: "Actualizează"
            onClicked: page.updates.StartUpdate()
        }
        PillButton {
            objectName: "cancelUpdateBtn"
            anchors.horizontalCenter: parent.horizontalCenter
            ratio: page.ratio
            filled: false
            visible: page.updates.cancelButtonShown
            text: "Anulează"
            onClicked: page.updates.CancelUpdate()
        }
    }
}
