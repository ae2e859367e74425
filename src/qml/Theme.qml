pragma Singleton
import QtQuick

// The app's colours and type. Sizes are for a layout 1080 units wide: multiply by the
// app's screen ratio.
QtObject {
    readonly property color accent: "#D6AE5B"
    readonly property color inactiveText: "#727272"
    readonly property color inactiveButton: "#434346"
    readonly property color darkBorder: "#242526"
    readonly property color background: "#111113"
    readonly property color surface: "#1B1B1F"
    readonly property color text: "#F4F1EA"
    readonly property color softText: "#B9B4A9"

    readonly property string serif: "Noto Serif"
    readonly property string sans: "Noto Sans"

    // The app's screen ratio (column width / 1080), kept up to date by the window.
    property real ratio: 1
}
