pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes

// Midnight blue with clusters of gold triangles breaking in from two corners; bold white sans.
Item {
    id: root
    objectName: "templateGeometric"
    // The artwork bleeds past the edges; keep it inside the square wherever it is shown.
    clip: true

    property string mainText

    // Laid out on a 1080 grid and scaled, so thumbnails match the saved picture.
    readonly property real u: width / 1080
    readonly property int cut: mainText.lastIndexOf("\n— ")
    readonly property string quote: (cut >= 0 ? mainText.slice(0, cut) : mainText).trim()
    readonly property string author: cut >= 0 ? mainText.slice(cut + 3).trim() : ""
    readonly property color gold: "#E3B65E"

    // Fixed pseudo-random numbers, so the pattern is identical at every size.
    function rnd(n) {
        const x = Math.sin(n * 78.233 + 12.9898) * 43758.5453
        return x - Math.floor(x)
    }

    // Triangles of one kind for both corners, on an equilateral lattice. Nearer the corner
    // they are denser and more often gold; further out they thin into faint blue facets.
    function triangles(kind) {
        const c = 80 * u, h = c * 0.866, inset = 4 * u, reach = 5
        let d = ""
        for (let r = 0; r < 7; ++r) for (let k = 0; k < 14; ++k) {
            const n = r * 14 + k
            const x0 = (k - 1) * c / 2, y0 = r * h, y1 = y0 + h
            const pts = (k + r) % 2 === 0 ? [[x0, y1], [x0 + c, y1], [x0 + c / 2, y0]]
                                          : [[x0, y0], [x0 + c, y0], [x0 + c / 2, y1]]
            const gx = (pts[0][0] + pts[1][0] + pts[2][0]) / 3
            const gy = (pts[0][1] + pts[1][1] + pts[2][1]) / 3
            const t = ((gx + gy) / c + rnd(n) * 1.4) / reach
            if (gx < 0 || t > 1)
                continue
            const pick = rnd(n + 300)
            const k2 = pick < 0.14 + 0.4 * (1 - t) ? 0 : pick < 0.66 ? 2 : pick < 0.86 ? 3 : 1
            if (k2 !== kind)
                continue
            for (let corner = 0; corner < 2; ++corner) {
                pts.forEach((q, i) => {
                    // Pull each vertex towards the centroid to leave an even seam.
                    const len = Math.hypot(q[0] - gx, q[1] - gy)
                    let x = q[0] + (gx - q[0]) * inset * 2 / len, y = q[1] + (gy - q[1]) * inset * 2 / len
                    if (corner === 1) { x = width - x; y = height - y }
                    d += (i === 0 ? "M" : "L") + x + " " + y
                })
                d += "Z"
            }
        }
        return d
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#0C1430" }
            GradientStop { position: 1; color: "#142250" }
        }
    }

    Shape {
        anchors.fill: parent
        // Multisampling smooths the shapes on the GPU; the software renderer smooths them
        // itself, and a layer there is only one more full-size pass.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4
        ShapePath { strokeColor: "transparent"; fillColor: "#1A2859"; PathSvg { path: root.triangles(3) } }
        ShapePath { strokeColor: "transparent"; fillColor: "#22336E"; PathSvg { path: root.triangles(2) } }
        ShapePath {
            strokeColor: root.gold; strokeWidth: Math.max(1, 2 * root.u); fillColor: "transparent"
            joinStyle: ShapePath.MiterJoin
            PathSvg { path: root.triangles(1) }
        }
        ShapePath {
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x2: root.width; y2: root.height
                GradientStop { position: 0; color: "#F2D088" }
                GradientStop { position: 1; color: "#C89640" }
            }
            PathSvg { path: root.triangles(0) }
        }
    }

    Text {
        id: quoteText
        objectName: "templateText"
        readonly property real lift: authorText.visible ? (authorText.height + authorText.gap) / 2 : 0
        x: 150 * root.u; width: root.width - 2 * x
        height: 560 * root.u
        y: root.height * 0.5 - height / 2 - lift
        text: root.quote; textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.Fit; lineHeight: 1.25
        minimumPixelSize: Math.max(6, 27 * root.u)
        font.pixelSize: 68 * root.u
        font { family: "Noto Sans"; bold: true }
        color: "#FFFFFF"
    }

    // A small gold triangle between the quote and its author.
    Shape {
        visible: authorText.visible
        width: 22 * root.u; height: 14 * root.u
        anchors.horizontalCenter: parent.horizontalCenter
        y: authorText.y - authorText.gap / 2 - height / 2
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4
        ShapePath {
            strokeColor: "transparent"
            fillColor: root.gold
            PathLine { x: 22 * root.u; y: 0 }
            PathLine { x: 11 * root.u; y: 14 * root.u }
        }
    }

    Text {
        id: authorText
        readonly property real gap: 66 * root.u
        visible: root.author.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: quoteText.width
        y: quoteText.y + (quoteText.height + quoteText.contentHeight) / 2 + gap
        text: root.author.toUpperCase(); textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap; maximumLineCount: 2; elide: Text.ElideRight
        font { family: "Noto Sans"; pixelSize: 25 * root.u; letterSpacing: 6 * root.u }
        color: root.gold
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: parent.bottom
        anchors.bottomMargin: 48 * root.u
        text: "TOVI"
        font { family: "Noto Sans"; pixelSize: 18 * root.u; letterSpacing: 9 * root.u }
        color: "#FFFFFF"
        opacity: 0.4
    }
}
