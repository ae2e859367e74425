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

    // Icon paths on the 96 × 96 grid of Icon.
    readonly property string heartPath: "M48 80 C 22 63 12 48 12 34 C 12 22 21 14 32 14 C 39 14 45 18 48 24 C 51 18 57 14 64 14 C 75 14 84 22 84 34 C 84 48 74 63 48 80 Z"
    readonly property string backPath: "M 58 22 L 32 48 L 58 74"
    readonly property string plusPath: "M 48 22 V 74 M 22 48 H 74"
    readonly property string closePath: "M 26 26 L 70 70 M 70 26 L 26 70"

    readonly property string serif: "Noto Serif"
    readonly property string sans: "Noto Sans"

    // The app's screen ratio (column width / 1080), kept up to date by the window.
    property real ratio: 1
}
