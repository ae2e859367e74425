import QtQuick
import Tovi

// The home page: the quote of the moment.
Item {
    id: home

    required property Page page
    required property AppRoot app
    readonly property real ratio: app.screenRatio
    // The quote's own text, and the author after a final "— " line.
    readonly property var parts: {
        const lines = app.homeQuote.split("\n")
        const last = lines[lines.length - 1]
        if (lines.length > 1 && last.startsWith("— "))
            return { text: lines.slice(0, -1).join("\n"), author: last.slice(2) }
        return { text: app.homeQuote, author: "" }
    }

    objectName: "Home"
    visible: page.shown
    opacity: page.opacity

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: quote.top
        anchors.bottomMargin: 60 * home.ratio
        width: 110 * home.ratio
        height: width
        source: "qrc:/tovi/icons/quote.svg"
        sourceSize: Qt.size(width, height)
        opacity: 0.85
    }

    Text {
        id: quote
        objectName: "quoteText"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -60 * home.ratio
        width: parent.width - 160 * home.ratio
        height: Math.min(implicitHeight, parent.height * 0.6)
        text: home.parts.text
        color: Theme.text
        font.family: Theme.serif
        font.pixelSize: 68 * home.ratio
        minimumPixelSize: 30 * home.ratio
        fontSizeMode: Text.VerticalFit
        lineHeight: 1.3
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    Text {
        objectName: "quoteAuthor"
        anchors.top: quote.bottom
        anchors.topMargin: 50 * home.ratio
        anchors.horizontalCenter: parent.horizontalCenter
        width: quote.width
        horizontalAlignment: Text.AlignHCenter
        text: home.parts.author ? "— " + home.parts.author : ""
        color: Theme.accent
        font.family: Theme.serif
        font.italic: true
        font.pixelSize: 44 * home.ratio
    }
}
