pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes

// Charcoal card with an art-deco gold frame and gold serif type.
Item {
    id: root
    objectName: "templateGold"
    // The artwork bleeds past the edges; keep it inside the square wherever it is shown.
    clip: true

    property string mainText

    // Everything is laid out on a 1080 grid and scaled, so thumbnails match the saved picture.
    readonly property real u: width / 1080
    readonly property real hair: Math.max(1, 2 * u)
    readonly property int cut: mainText.lastIndexOf("\n— ")
    readonly property string quote: (cut >= 0 ? mainText.slice(0, cut) : mainText).trim()
    readonly property string author: cut >= 0 ? mainText.slice(cut + 3).trim() : ""
    readonly property color gold: "#D8B46A"

    Rectangle { anchors.fill: parent; color: "#121215" }

    // A soft glow behind the text keeps the charcoal from looking flat.
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: root.width / 2; centerY: root.height * 0.46
                focalX: centerX; focalY: centerY
                centerRadius: root.width * 0.72
                GradientStop { position: 0; color: "#26252B" }
                GradientStop { position: 1; color: "#0F0F12" }
            }
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
        }
    }

    // Outer frame with concave corners; multisampled because its lines are thin.
    Shape {
        anchors.fill: parent
        // Multisampling smooths the shapes on the GPU; the software renderer smooths them
        // itself, and a layer there is only one more full-size pass.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4
        ShapePath {
            id: frame
            readonly property real m: 54 * root.u
            readonly property real r: 34 * root.u
            readonly property real f: root.width - m
            strokeColor: root.gold; strokeWidth: root.hair; fillColor: "transparent"
            PathSvg {
                path: { const m = frame.m, r = frame.r, f = frame.f, a = " A" + r + " " + r + " 0 0 0 "
                        return "M" + (m + r) + " " + m + " L" + (f - r) + " " + m + a + f + " " + (m + r)
                             + " L" + f + " " + (f - r) + a + (f - r) + " " + f + " L" + (m + r) + " " + f
                             + a + m + " " + (f - r) + " L" + m + " " + (m + r) + a + (m + r) + " " + m }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 76 * root.u
        color: "transparent"
        border.color: root.gold
        border.width: Math.max(1, root.u)
        opacity: 0.45
    }

    // Small diamonds tucked into the frame's corners.
    Repeater {
        model: 4
        Rectangle {
            required property int index
            readonly property real c: 54 * root.u
            width: 11 * root.u; height: width
            x: (index % 2 ? root.width - c : c) - width / 2
            y: (index < 2 ? c : root.height - c) - height / 2
            rotation: 45
            antialiasing: true
            color: root.gold
        }
    }

    // Rule with a diamond, sitting just above the first line of the quote.
    Item {
        width: 220 * root.u; height: 14 * root.u
        anchors.horizontalCenter: parent.horizontalCenter
        y: quoteText.y + (quoteText.height - quoteText.contentHeight) / 2 - 64 * root.u
        Rectangle {
            width: parent.width; height: root.hair
            anchors.centerIn: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 0.5; color: root.gold }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Rectangle {
            width: parent.height; height: width
            anchors.centerIn: parent
            rotation: 45
            antialiasing: true
            color: "#151518"
            border.color: root.gold
            border.width: root.hair
        }
    }

    Text {
        id: quoteText
        objectName: "templateText"
        readonly property real lift: authorText.visible ? (authorText.height + authorText.gap) / 2 : 0
        x: 150 * root.u; width: root.width - 2 * x
        height: 620 * root.u
        y: root.height * 0.5 - height / 2 - lift
        text: root.quote; textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.Fit; lineHeight: 1.25
        minimumPixelSize: Math.max(6, 30 * root.u)
        font { pixelSize: 78 * root.u; family: "Noto Serif" }
        color: root.gold
    }

    Text {
        id: authorText
        readonly property real gap: 44 * root.u
        visible: root.author.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: quoteText.width
        y: quoteText.y + (quoteText.height + quoteText.contentHeight) / 2 + gap
        text: root.author.toUpperCase(); textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap; maximumLineCount: 2; elide: Text.ElideRight
        font { family: "Noto Sans"; pixelSize: 26 * root.u; letterSpacing: 6 * root.u }
        color: "#EAD9AE"
        opacity: 0.8
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: parent.bottom
        anchors.bottomMargin: 96 * root.u
        text: "TOVI"
        font { family: "Noto Sans"; pixelSize: 18 * root.u; letterSpacing: 9 * root.u }
        color: root.gold
        opacity: 0.5
    }
}
