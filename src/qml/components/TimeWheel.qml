pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// One wheel of the time picker: the adapter's recycled rows, moved by its position; the
// middle row is the value. Turned by dragging, the mouse wheel and the arrow keys.
FocusScope {
    id: wheel

    required property TimePickerAdapter adapter
    property real ratio: 1
    property string label
    readonly property real rowHeight: Math.max(30, 120 * ratio)

    implicitWidth: Math.max(64, 240 * ratio)
    implicitHeight: rowHeight * adapter.visibleRows
    activeFocusOnTab: true
    clip: true

    Accessible.role: Accessible.SpinBox
    Accessible.name: label
    Accessible.description: String(adapter.selectedValue)

    Keys.onUpPressed: adapter.ScrollRows(-1)
    Keys.onDownPressed: adapter.ScrollRows(1)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_PageUp) {
            adapter.ScrollRows(-5)
            event.accepted = true
        } else if (event.key === Qt.Key_PageDown) {
            adapter.ScrollRows(5)
            event.accepted = true
        }
    }

    // The band behind the selected row.
    Rectangle {
        objectName: wheel.objectName + "Band"
        y: Math.floor(wheel.adapter.visibleRows / 2) * wheel.rowHeight
        width: parent.width
        height: wheel.rowHeight
        radius: height / 4
        color: Theme.controlFill
        border.color: wheel.activeFocus ? Theme.accent : Theme.clear
        border.width: 1
    }

    Repeater {
        model: wheel.adapter
        delegate: Text {
            required property int index
            required property string title
            required property color textColor
            required property bool selected

            objectName: wheel.objectName + "Row" + index
            y: (index - wheel.adapter.fraction) * wheel.rowHeight
            width: wheel.width
            height: wheel.rowHeight
            text: title
            color: textColor
            font.family: Theme.sans
            font.pixelSize: Math.max(14, (selected ? 76 : 60) * wheel.ratio)
            font.bold: selected
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    // Fades the rows out towards the edges, as a wheel turning away.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.surface }
            GradientStop { position: 0.3; color: Theme.clear }
            GradientStop { position: 0.7; color: Theme.clear }
            GradientStop { position: 1.0; color: Theme.surface }
        }
    }

    MouseArea {
        id: drag
        property real lastY: 0

        anchors.fill: parent
        preventStealing: true
        onPressed: mouse => {
            wheel.forceActiveFocus()
            lastY = mouse.y
        }
        onPositionChanged: mouse => {
            wheel.adapter.Drag((lastY - mouse.y) / wheel.rowHeight)
            lastY = mouse.y
        }
        onReleased: wheel.adapter.Release()
        onWheel: event => {
            if (event.angleDelta.y !== 0)
                wheel.adapter.ScrollRows(event.angleDelta.y > 0 ? -1 : 1)
        }
    }
}
