pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes

// Deep sea: a navy-to-teal diagonal with translucent overlapping discs, white sans type.
Item {
    id: root
    objectName: "templateSea"
    // The artwork bleeds past the edges; keep it inside the square wherever it is shown.
    clip: true

    property string mainText

    // Laid out on a 1080 grid and scaled, so thumbnails match the saved picture.
    readonly property real u: width / 1080
    readonly property int cut: mainText.lastIndexOf("\n— ")
    readonly property string quote: (cut >= 0 ? mainText.slice(0, cut) : mainText).trim()
    readonly property string author: cut >= 0 ? mainText.slice(cut + 3).trim() : ""
    readonly property color aqua: "#8FE3D9"

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 0; y1: 0
                x2: root.width; y2: root.height
                GradientStop { position: 0.0; color: "#0A1733" }
                GradientStop { position: 0.55; color: "#0D3A5C" }
                GradientStop { position: 1.0; color: "#0F7576" }
            }
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
        }
    }

    // [centre x, centre y, radius, fill opacity, ring opacity], on the 1080 grid.
    Repeater {
        model: [
            [930, 150, 360, 0.07, 0.0],
            [700, 40, 210, 0.05, 0.16],
            [150, 950, 330, 0.06, 0.0],
            [290, 1010, 160, 0.04, 0.14],
            [960, 900, 150, 0.0, 0.22],
            [1010, 800, 70, 0.08, 0.0],
            [110, 170, 90, 0.0, 0.2],
            [190, 90, 40, 0.09, 0.0]
        ]
        Rectangle {
            required property var modelData
            width: 2 * modelData[2] * root.u; height: width
            radius: width / 2
            x: modelData[0] * root.u - width / 2
            y: modelData[1] * root.u - height / 2
            color: Qt.rgba(0.75, 1, 0.97, modelData[3])
            border.width: modelData[4] > 0 ? Math.max(1, 2 * root.u) : 0
            border.color: Qt.rgba(0.75, 1, 0.97, modelData[4])
        }
    }

    Text {
        id: quoteText
        objectName: "templateText"
        readonly property real lift: authorText.visible ? (authorText.height + authorText.gap) / 2 : 0
        x: 140 * root.u; width: root.width - 2 * x
        height: 600 * root.u
        y: root.height * 0.48 - height / 2 - lift
        text: root.quote; textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.Fit; lineHeight: 1.25
        minimumPixelSize: Math.max(6, 28 * root.u)
        font { pixelSize: 70 * root.u; family: "Noto Sans" }
        color: "#FFFFFF"
    }

    // Short aqua rule between the quote and its author.
    Rectangle {
        visible: authorText.visible
        width: 64 * root.u; height: Math.max(1, 3 * root.u)
        radius: height / 2
        anchors.horizontalCenter: parent.horizontalCenter
        y: authorText.y - authorText.gap / 2 - height / 2
        color: root.aqua
    }

    Text {
        id: authorText
        readonly property real gap: 64 * root.u
        visible: root.author.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: quoteText.width
        y: quoteText.y + (quoteText.height + quoteText.contentHeight) / 2 + gap
        text: root.author.toUpperCase(); textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap; maximumLineCount: 2; elide: Text.ElideRight
        font { family: "Noto Sans"; bold: true; pixelSize: 24 * root.u; letterSpacing: 5 * root.u }
        color: root.aqua
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: parent.bottom
        anchors.bottomMargin: 48 * root.u
        text: "TOVI"
        font { family: "Noto Sans"; pixelSize: 18 * root.u; letterSpacing: 9 * root.u }
        color: "#FFFFFF"
        opacity: 0.45
    }
}
