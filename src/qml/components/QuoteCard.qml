import QtQuick
import Tovi

// A quote on a card, with its heart: one row of the favorites and search lists. Its height
// follows its text.
Rectangle {
    id: card

    required property string quote
    required property color heartColor
    required property real ratio

    signal textTapped()
    signal heartTapped()

    implicitHeight: Math.max(quoteText.implicitHeight + 90 * ratio, heart.height + 60 * ratio)
    radius: 36 * ratio
    color: Theme.surface
    border.color: Theme.darkBorder

    // The quote opens as a button does, by a tap, by Tab and Enter, or by a screen reader.
    Clickable {
        id: quoteText
        objectName: "quoteText"
        anchors.left: parent.left
        anchors.leftMargin: 50 * card.ratio
        anchors.right: heart.left
        anchors.rightMargin: 24 * card.ratio
        anchors.verticalCenter: parent.verticalCenter
        ratio: card.ratio
        ringRadius: 20 * card.ratio
        text: card.quote
        onClicked: card.textTapped()

        contentItem: Text {
            text: card.quote
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.serif
            font.pixelSize: Math.max(13, 42 * card.ratio)
            lineHeight: 1.2
            wrapMode: Text.Wrap
        }
    }

    IconButton {
        id: heart
        objectName: "heart"
        anchors.right: parent.right
        anchors.rightMargin: 24 * card.ratio
        anchors.verticalCenter: parent.verticalCenter
        ratio: card.ratio * 0.8
        text: Qt.colorEqual(card.heartColor, Theme.accent) ? "Scoate de la favorite"
                                                         : "Adaugă la favorite"
        path: Theme.iconHeart
        color: card.heartColor
        fillColor: Qt.colorEqual(card.heartColor, Theme.accent) ? Theme.accent : Theme.clear
        onClicked: card.heartTapped()
    }
}
