pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// Where the random quotes and the tray's quote of the day come from: one of three rows,
// chosen like a radio button, and the reason when the chosen one has no quote yet.
SettingsSection {
    id: section

    required property NotificationsUIManager settings

    objectName: "quotesSourceSection"
    title: "De unde vin citatele"

    // A row of the choice: a tap, Space or Enter, or a screen reader's press chooses it.
    component Choice: Clickable {
        id: choice

        required property int source
        property string label
        property string detail
        readonly property bool chosen: section.settings.quotesSource === source

        width: parent ? parent.width : 0
        implicitHeight: Math.max(56, texts.implicitHeight + 90 * ratio)
        ringRadius: 20 * ratio
        text: label
        Accessible.role: Accessible.RadioButton
        Accessible.description: detail
        Accessible.checkable: true
        Accessible.checked: chosen
        onClicked: section.settings.SetQuotesSource(choice.source)

        background: Rectangle {
            color: choice.down ? Theme.controlFill : Theme.clear
            Rectangle {
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.leftMargin: 50 * choice.ratio
                anchors.right: parent.right
                height: 1
                color: Theme.darkBorder
            }
        }
        Item {
            anchors.fill: parent
            Column {
                id: texts
                anchors.left: parent.left
                anchors.leftMargin: 50 * choice.ratio
                anchors.right: mark.left
                anchors.rightMargin: 30 * choice.ratio
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8 * choice.ratio
                Text {
                    width: parent.width
                    text: choice.label
                    color: Theme.text
                    wrapMode: Text.WordWrap
                    font.family: Theme.sans
                    font.pixelSize: Math.max(14, 42 * choice.ratio)
                }
                Text {
                    width: parent.width
                    text: choice.detail
                    color: Theme.softText
                    wrapMode: Text.WordWrap
                    font.family: Theme.sans
                    font.pixelSize: Math.max(11, 32 * choice.ratio)
                }
            }
            // The radio mark: a ring, filled in the middle for the chosen row.
            Rectangle {
                id: mark
                anchors.right: parent.right
                anchors.rightMargin: 72 * choice.ratio
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(22, 64 * choice.ratio)
                height: width
                radius: width / 2
                color: Theme.clear
                border.width: Math.max(2, 5 * choice.ratio)
                border.color: choice.chosen ? Theme.accent : Theme.inactiveButton
                Rectangle {
                    anchors.centerIn: parent
                    width: parent.width * 0.5
                    height: width
                    radius: width / 2
                    color: Theme.accent
                    visible: choice.chosen
                }
            }
        }
    }

    Choice {
        objectName: "sourceAll"
        source: 0
        label: "Toate citatele"
        detail: "Din lista aplicației și, dacă sunt incluse, citatele tale"
    }
    Choice {
        objectName: "sourceFavorites"
        source: 1
        label: "Doar favoritele"
        detail: "Citatele pe care le-ai păstrat cu inima"
    }
    Choice {
        objectName: "sourceOwn"
        source: 2
        label: "Doar citatele mele"
        detail: "Cele scrise sau adăugate de tine în „Citatele mele”"
    }
    Text {
        objectName: "sourceNotice"
        x: 50 * section.ratio
        width: parent.width - 100 * section.ratio
        topPadding: 30 * section.ratio
        bottomPadding: 36 * section.ratio
        visible: text !== ""
        text: section.settings.sourceNotice
        color: Theme.accent
        wrapMode: Text.WordWrap
        font.family: Theme.sans
        font.pixelSize: Math.max(12, 36 * section.ratio)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
