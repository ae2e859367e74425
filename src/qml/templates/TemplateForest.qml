pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes

// Deep forest green with leafy sprigs reaching in from two corners; cream serif type.
Item {
    id: root
    objectName: "templateForest"
    // The artwork bleeds past the edges; keep it inside the square wherever it is shown.
    clip: true

    property string mainText

    // Laid out on a 1080 grid and scaled, so thumbnails match the saved picture.
    readonly property real u: width / 1080
    readonly property int cut: mainText.lastIndexOf("\n— ")
    readonly property string quote: (cut >= 0 ? mainText.slice(0, cut) : mainText).trim()
    readonly property string author: cut >= 0 ? mainText.slice(cut + 3).trim() : ""
    readonly property color vein: "#123222"
    readonly property real veinWidth: Math.max(1, 2 * u)

    // [base x, base y, direction in degrees, length, bend, leaf length], on the 1080 grid.
    readonly property var sprigs: [
        [1040, -40, 95, 420, 0.07, 110], [1120, 40, 170, 380, -0.14, 100],
        [40, 1120, -85, 390, 0.07, 104], [-40, 1040, -10, 340, -0.14, 96]
    ]

    function rnd(n) {
        const x = Math.sin(n * 12.9898 + 4.1414) * 43758.5453
        return x - Math.floor(x)
    }

    // Walks every sprig: emit(kind, x, y, angle, length) is called for each leaf, and the
    // stems come back as one path.
    function walk(emit) {
        let stems = ""
        sprigs.forEach((s, si) => {
            const a = s[2] * Math.PI / 180, len = s[3] * u, bend = s[4]
            const dx = Math.cos(a), dy = Math.sin(a)
            const at = t => [s[0] * u + dx * len * t - dy * bend * len * t * t,
                             s[1] * u + dy * len * t + dx * bend * len * t * t]
            const heading = t => Math.atan2(dy + 2 * dx * bend * t, dx - 2 * dy * bend * t)
            stems += "M" + at(0).join(" ") + "Q" + at(0.5)[0] + " " + at(0.5)[1] + " " + at(1).join(" ")
            const count = 9
            for (let i = 0; i < count; ++i) {
                const t = 0.2 + 0.8 * i / (count - 1), n = si * 20 + i
                const side = i === count - 1 ? 0 : (i % 2 ? 1 : -1)
                const p = at(t)
                emit(Math.floor(rnd(n) * 3), p[0], p[1], heading(t) + side * (0.8 + 0.25 * rnd(n + 7)),
                     s[5] * u * (1 - 0.35 * t) * (0.85 + 0.3 * rnd(n + 3)))
            }
        })
        return stems
    }

    function leaves(kind) {
        let d = ""
        walk((k, x, y, a, l) => {
            if (k !== kind)
                return
            const c = Math.cos(a), s = Math.sin(a), w = l * 0.34
            const pt = (f, g) => (x + c * l * f - s * w * g) + " " + (y + s * l * f + c * w * g)
            d += "M" + pt(0, 0) + "C" + pt(0.25, 1) + " " + pt(0.7, 0.9) + " " + pt(1, 0)
               + "C" + pt(0.7, -0.9) + " " + pt(0.25, -1) + " " + pt(0, 0) + "Z"
        })
        return d
    }

    // Veins go with their own shade, so a leaf lying on top hides the veins beneath it.
    function veins(kind) {
        let d = ""
        walk((k, x, y, a, l) => {
            if (k === kind)
                d += "M" + x + " " + y + "L" + (x + Math.cos(a) * l * 0.8) + " " + (y + Math.sin(a) * l * 0.8)
        })
        return d
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#12301F" }
            GradientStop { position: 1; color: "#0A1F15" }
        }
    }

    Shape {
        anchors.fill: parent
        // Multisampling smooths the shapes on the GPU; the software renderer smooths them
        // itself, and a layer there is only one more full-size pass.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4
        ShapePath {
            strokeColor: "#3A7450"; strokeWidth: Math.max(1, 3 * root.u); fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg { path: root.walk(() => {}) }
        }
        ShapePath { strokeColor: "transparent"; fillColor: "#245A3B"; PathSvg { path: root.leaves(0) } }
        ShapePath { strokeColor: root.vein; strokeWidth: root.veinWidth; fillColor: "transparent"; PathSvg { path: root.veins(0) } }
        ShapePath { strokeColor: "transparent"; fillColor: "#2F6D48"; PathSvg { path: root.leaves(1) } }
        ShapePath { strokeColor: root.vein; strokeWidth: root.veinWidth; fillColor: "transparent"; PathSvg { path: root.veins(1) } }
        ShapePath {
            strokeColor: "#5E9470"; strokeWidth: Math.max(1, 2 * root.u); fillColor: "#1A4630"
            PathSvg { path: root.leaves(2) }
        }
        ShapePath { strokeColor: root.vein; strokeWidth: root.veinWidth; fillColor: "transparent"; PathSvg { path: root.veins(2) } }
    }

    Text {
        id: quoteText
        objectName: "templateText"
        readonly property real lift: authorText.visible ? (authorText.height + authorText.gap) / 2 : 0
        x: 160 * root.u; width: root.width - 2 * x
        height: 560 * root.u
        y: root.height * 0.5 - height / 2 - lift
        text: root.quote; textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.Fit; lineHeight: 1.25
        minimumPixelSize: Math.max(6, 28 * root.u)
        font { pixelSize: 74 * root.u; family: "Noto Serif" }
        color: "#F3EBD3"
    }

    Text {
        id: authorText
        readonly property real gap: 40 * root.u
        visible: root.author.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: quoteText.width
        y: quoteText.y + (quoteText.height + quoteText.contentHeight) / 2 + gap
        text: "— " + root.author; textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap; maximumLineCount: 2; elide: Text.ElideRight
        font { family: "Noto Serif"; italic: true; pixelSize: 34 * root.u }
        color: "#A9C99B"
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: parent.bottom
        anchors.bottomMargin: 48 * root.u
        text: "TOVI"
        font { family: "Noto Sans"; pixelSize: 18 * root.u; letterSpacing: 9 * root.u }
        color: "#F3EBD3"
        opacity: 0.4
    }
}
