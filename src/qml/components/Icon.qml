import QtQuick
import QtQuick.Shapes
import Tovi

// A line icon drawn from an SVG path on a 96 × 96 grid.
Item {
    id: icon

    property string path
    property color color: Theme.text
    property color fillColor: Theme.clear
    property real lineWidth: 6

    implicitWidth: 48
    implicitHeight: 48

    Shape {
        anchors.centerIn: parent
        width: 96
        height: 96
        scale: Math.min(icon.width, icon.height) / 96
        antialiasing: true
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            strokeColor: icon.color
            strokeWidth: icon.lineWidth
            fillColor: icon.fillColor
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: icon.path }
        }
    }
}
