pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes

// Cream laid paper with fibres and a soft aged edge; brown italic serif like ink.
Item {
    id: root
    objectName: "templatePaper"
    // The artwork bleeds past the edges; keep it inside the square wherever it is shown.
    clip: true

    property string mainText

    // Laid out on a 1080 grid and scaled, so thumbnails match the saved picture.
    readonly property real u: width / 1080
    readonly property int cut: mainText.lastIndexOf("\n— ")
    readonly property string quote: (cut >= 0 ? mainText.slice(0, cut) : mainText).trim()
    readonly property string author: cut >= 0 ? mainText.slice(cut + 3).trim() : ""
    readonly property color ink: "#4A3122"

    // Fixed pseudo-random numbers: the same fibres every time, at every size.
    function rnd(n) {
        const x = Math.sin(n * 91.713 + 17.31) * 43758.5453
        return x - Math.floor(x)
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#F7F0E1" }
            GradientStop { position: 1; color: "#EFE4CE" }
        }
    }

    // Short curled fibres, a few lighter than the paper like bits of rag.
    function fibres(first, count) {
        let d = ""
        for (let i = first; i < first + count; ++i) {
            const x = rnd(i * 5 + 1) * width, y = rnd(i * 5 + 2) * height
            const a = rnd(i * 5 + 3) * Math.PI, len = (12 + 34 * rnd(i * 5 + 4)) * u
            const bend = (rnd(i * 5 + 5) - 0.5) * len * 0.9
            const ex = x + Math.cos(a) * len, ey = y + Math.sin(a) * len
            const cx = (x + ex) / 2 - Math.sin(a) * bend, cy = (y + ey) / 2 + Math.cos(a) * bend
            d += "M" + x + " " + y + "Q" + cx + " " + cy + " " + ex + " " + ey
        }
        return d
    }

    Shape {
        anchors.fill: parent
        // Multisampling smooths the shapes on the GPU; the software renderer smooths them
        // itself, and a layer there is only one more full-size pass.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4
        ShapePath {
            // Thin strokes get rounded up to a pixel on thumbnails; fade them to match.
            strokeColor: Qt.rgba(0.42, 0.29, 0.17, 0.1 * Math.min(1, 1.4 * root.u))
            strokeWidth: Math.max(1, 1.4 * root.u); fillColor: "transparent"; capStyle: ShapePath.RoundCap
            PathSvg { path: root.fibres(0, 260) }
        }
        ShapePath {
            strokeColor: Qt.rgba(1, 0.99, 0.97, 0.6 * Math.min(1, 1.6 * root.u))
            strokeWidth: Math.max(1, 1.6 * root.u); fillColor: "transparent"; capStyle: ShapePath.RoundCap
            PathSvg { path: root.fibres(1000, 90) }
        }
    }

    Repeater {
        model: 40
        Rectangle {
            required property int index
            width: (2 + 3 * root.rnd(index * 3 + 7001)) * root.u; height: width; radius: width / 2
            x: root.rnd(index * 3 + 7002) * root.width
            y: root.rnd(index * 3 + 7003) * root.height
            color: "#6B4A2C"; opacity: 0.14
        }
    }

    // Edges darken a little, as old paper does.
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: root.width / 2; centerY: root.height / 2
                focalX: centerX; focalY: centerY
                centerRadius: root.width * 0.78
                GradientStop { position: 0.3; color: "#008A6336" }
                GradientStop { position: 1; color: "#388A6336" }
            }
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
        }
    }

    // Large opening quote mark, sitting over the first line.
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: quoteText.y + (quoteText.height - quoteText.contentHeight) / 2 - 170 * root.u
        text: "“"
        font { family: "Noto Serif"; bold: true; pixelSize: 220 * root.u }
        color: "#A9825A"
        opacity: 0.45
    }

    Text {
        id: quoteText
        objectName: "templateText"
        readonly property real lift: authorText.visible ? (authorText.height + authorText.gap) / 2 : 0
        x: 150 * root.u; width: root.width - 2 * x
        height: 580 * root.u
        y: root.height * 0.52 - height / 2 - lift
        text: root.quote; textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.Fit; lineHeight: 1.25
        minimumPixelSize: Math.max(6, 30 * root.u)
        font.pixelSize: 76 * root.u
        font { family: "Noto Serif"; italic: true }
        color: root.ink
    }

    Rectangle {
        visible: authorText.visible
        width: 56 * root.u; height: Math.max(1, 2 * root.u)
        anchors.horizontalCenter: parent.horizontalCenter
        y: authorText.y - authorText.gap / 2 - height / 2
        color: "#A9825A"
    }

    Text {
        id: authorText
        readonly property real gap: 70 * root.u
        visible: root.author.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: quoteText.width
        y: quoteText.y + (quoteText.height + quoteText.contentHeight) / 2 + gap
        text: root.author.toUpperCase(); textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap; maximumLineCount: 2; elide: Text.ElideRight
        font { family: "Noto Serif"; pixelSize: 26 * root.u; letterSpacing: 5 * root.u }
        color: "#8A6546"
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: parent.bottom
        anchors.bottomMargin: 52 * root.u
        text: "TOVI"
        font { family: "Noto Sans"; pixelSize: 18 * root.u; letterSpacing: 9 * root.u }
        color: root.ink
        opacity: 0.4
    }
}
