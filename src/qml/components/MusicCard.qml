pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// One entry of the music row: its title and author, and the now-playing bars while it is
// the selected music.
Clickable {
    id: card

    required property MusicCardPrefab entry
    property real offset: 0

    width: 300 * ratio
    height: 300 * ratio
    visible: entry.shown
    ringRadius: 36 * ratio
    text: entry.title
    Accessible.checked: entry.isPlaying

    Rectangle {
        id: body
        objectName: card.objectName + "Body"
        x: card.offset
        width: parent.width
        height: parent.height
        radius: 36 * card.ratio
        color: card.entry.isPlaying ? Theme.playingCard : Theme.surface
        border.color: card.entry.isPlaying ? Theme.accent : Theme.darkBorder
        border.width: card.entry.isPlaying ? 2 : 1

        // The now-playing indicator: three bars rising and falling.
        Row {
            objectName: card.objectName + "Playing"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: 36 * card.ratio
            height: 70 * card.ratio
            spacing: 10 * card.ratio
            visible: card.entry.musicAnimationShown
            Repeater {
                model: 3
                delegate: Rectangle {
                    id: bar
                    required property int index
                    anchors.bottom: parent.bottom
                    width: 14 * card.ratio
                    radius: width / 2
                    color: Theme.accent
                    height: 30 * card.ratio
                    SequentialAnimation on height {
                        running: card.entry.musicAnimationShown && card.visible
                        loops: Animation.Infinite
                        NumberAnimation {
                            to: 70 * card.ratio
                            duration: 380 + 120 * bar.index
                            easing.type: Easing.InOutQuad
                        }
                        NumberAnimation {
                            to: 24 * card.ratio
                            duration: 420 + 90 * bar.index
                            easing.type: Easing.InOutQuad
                        }
                    }
                }
            }
        }
        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 36 * card.ratio
            spacing: 4 * card.ratio
            Text {
                objectName: card.objectName + "Title"
                width: parent.width
                text: card.entry.title
                textFormat: Text.PlainText
                color: Theme.text
                // A long title (a file of the user's own) takes a second line before it is cut.
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                lineHeight: 0.95
                font.family: Theme.serif
                font.pixelSize: Math.max(13, 40 * card.ratio)
            }
            Text {
                width: parent.width
                text: card.entry.author
                textFormat: Text.PlainText
                color: Theme.softText
                elide: Text.ElideRight
                font.family: Theme.sans
                font.pixelSize: Math.max(10, 30 * card.ratio)
            }
        }
    }
}
