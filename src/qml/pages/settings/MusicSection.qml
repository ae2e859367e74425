pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// The settings page's music: the switch for background music and, while it is on, the row of
// music entries with the way to a file of the user's own.
SettingsSection {
    id: section

    required property SettingsManager manager
    readonly property CustomMusicCardPrefab custom: manager.customMusicCard

    function resetScroll() { musicRow.contentX = 0 }

    title: "Muzică"

    SwitchRow {
        objectName: "musicToggle"
        checked: section.manager.music
        label: "Muzică de fundal"
        detail: "Melodii liniștite cât citești"
        onToggled: on => section.manager.ToggleMusic(on)
    }
    Item {
        objectName: "musicEntries"
        width: parent.width
        height: visible ? 400 * section.ratio : 0
        visible: section.manager.musicEntriesShown

        Flickable {
            id: musicRow
            objectName: "musicRow"
            anchors.fill: parent
            contentWidth: cards.width + 80 * section.ratio
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: cards
                x: 40 * section.ratio
                anchors.verticalCenter: parent.verticalCenter
                spacing: 30 * section.ratio

                Repeater {
                    // The linter of Qt 6.4 cannot see the item type of a C++ list of objects.
                    model: section.manager.musicCards // qmllint disable type
                    delegate: MusicCard {
                        id: card
                        required property MusicCardPrefab modelData
                        objectName: "musicCard" + modelData.index
                        entry: modelData
                        offset: modelData.index === 0 ? section.custom.cardOffset : 0
                        onClicked: section.manager.PlayMusic(modelData.index)

                        IconButton {
                            objectName: "removeMusic"
                            visible: card.modelData.index === 0
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: 20 * section.ratio
                            ratio: section.ratio * 0.55
                            text: "Elimină melodia"
                            path: Theme.iconRemove
                            onClicked: section.custom.OpenRemoveButton()
                        }
                    }
                }
                // The way to one audio file of the user's own.
                Clickable {
                    id: addMusic
                    objectName: "addMusic"
                    width: 300 * section.ratio
                    height: width
                    ringRadius: 36 * section.ratio
                    text: "Adaugă melodia ta"
                    onClicked: section.manager.AddCustomMusic()

                    background: Rectangle {
                        radius: 36 * section.ratio
                        color: addMusic.down ? Theme.controlFill : Theme.clear
                        border.color: Theme.quietButtonBorder
                        border.width: 1
                    }
                    contentItem: Item {
                        Column {
                            anchors.centerIn: parent
                            spacing: 16 * section.ratio
                            Icon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 80 * section.ratio
                                height: width
                                color: Theme.accent
                                path: Theme.iconAdd
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: "Melodia ta"
                                color: Theme.softText
                                font.family: Theme.sans
                                font.pixelSize: Math.max(11, 32 * section.ratio)
                            }
                        }
                    }
                }
            }
        }
    }
}
