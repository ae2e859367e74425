pragma ComponentBehavior: Bound
import QtQuick

// Warm sunrise: a striped sun rising out of the bottom edge, dark plum serif on top.
Item {
    id: root
    objectName: "templateDawn"
    // The artwork bleeds past the edges; keep it inside the square wherever it is shown.
    clip: true

    property string mainText

    // Laid out on a 1080 grid and scaled, so thumbnails match the saved picture.
    readonly property real u: width / 1080
    readonly property int cut: mainText.lastIndexOf("\n— ")
    readonly property string quote: (cut >= 0 ? mainText.slice(0, cut) : mainText).trim()
    readonly property string author: cut >= 0 ? mainText.slice(cut + 3).trim() : ""
    readonly property color ink: "#3A1F2D"

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#FFF3DF" }
            GradientStop { position: 0.45; color: "#FBD9B4" }
            GradientStop { position: 0.8; color: "#F5B193" }
            GradientStop { position: 1.0; color: "#EC8F86" }
        }
    }

    // Halo rings around the sun.
    Repeater {
        model: [430, 560, 700]
        Rectangle {
            required property int index
            required property real modelData
            width: 2 * modelData * root.u; height: width
            radius: width / 2
            x: root.width / 2 - width / 2
            y: root.height * 1.02 - height / 2
            color: "transparent"
            border.color: "#FFFFFF"
            border.width: Math.max(1, 2 * root.u)
            opacity: 0.32 - index * 0.08
        }
    }

    // The sun is cut into horizontal bands that thin out towards the horizon.
    Repeater {
        id: bands
        readonly property real sunR: 320 * root.u
        readonly property real sunY: root.height * 1.02
        model: [[0, 0.56], [0.6, 0.14], [0.775, 0.085], [0.89, 0.05], [0.965, 0.035]]
        Item {
            id: band
            // [top, height], as fractions of the sun's radius.
            required property var modelData
            clip: true
            x: 0; width: root.width
            y: bands.sunY - bands.sunR + modelData[0] * bands.sunR
            height: modelData[1] * bands.sunR
            Rectangle {
                width: 2 * bands.sunR; height: width
                radius: width / 2
                x: root.width / 2 - bands.sunR
                y: -band.modelData[0] * bands.sunR
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "#FFE6A6" }
                    GradientStop { position: 0.5; color: "#FFB98A" }
                }
            }
        }
    }

    Text {
        id: quoteText
        objectName: "templateText"
        readonly property real lift: authorText.visible ? (authorText.height + authorText.gap) / 2 : 0
        x: 140 * root.u; width: root.width - 2 * x
        height: 540 * root.u
        y: 420 * root.u - height / 2 - lift
        text: root.quote; textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.Fit; lineHeight: 1.25
        minimumPixelSize: Math.max(6, 28 * root.u)
        font.pixelSize: 72 * root.u
        font { family: "Noto Serif"; bold: true }
        color: root.ink
    }

    Text {
        id: authorText
        readonly property real gap: 36 * root.u
        visible: root.author.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: quoteText.width
        y: quoteText.y + (quoteText.height + quoteText.contentHeight) / 2 + gap
        text: "— " + root.author; textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap; maximumLineCount: 2; elide: Text.ElideRight
        font { family: "Noto Serif"; italic: true; pixelSize: 34 * root.u }
        color: "#8A4B4E"
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: parent.bottom
        // Sits in the sun's unbroken crown, clear of the stripes.
        anchors.bottomMargin: 176 * root.u
        text: "TOVI"
        font { family: "Noto Sans"; bold: true; pixelSize: 18 * root.u; letterSpacing: 9 * root.u }
        color: "#9A4F3E"
        opacity: 0.55
    }
}
