pragma Singleton
import QtQuick

// The app's colours, icons, type and the sizes every page shares. Sizes are for a layout 1080
// units wide: multiply by the app's screen ratio. Layouts take their colours and icons from
// here only, one name for each.
QtObject {
    readonly property color accent: "#D6AE5B"
    readonly property color inactiveText: "#727272"
    readonly property color inactiveButton: "#434346"
    readonly property color darkBorder: "#242526"
    readonly property color background: "#111113"
    readonly property color surface: "#1B1B1F"
    readonly property color text: "#F4F1EA"
    readonly property color softText: "#B9B4A9"
    readonly property color accentPressed: Qt.darker(accent, 1.15)

    // Tints over the dark background.
    readonly property color controlFill: "#14FFFFFF"
    readonly property color controlFillPressed: "#2AFFFFFF"
    readonly property color controlBorder: "#22FFFFFF"
    readonly property color quietButtonPressed: "#22FFFFFF"
    readonly property color quietButtonBorder: "#44FFFFFF"
    readonly property color faintBorder: "#33FFFFFF"
    readonly property color chipPressed: "#33D6AE5B"
    readonly property color slideRing: "#3AD6AE5B"
    readonly property color toastBackground: "#E62A2A30"
    readonly property color backdrop: "#99000000"
    readonly property color dialogBackdrop: "#C0000000"
    readonly property color playingCard: "#2A2418"
    readonly property color overlay: "#D90B0B0D"
    readonly property color veil: "black"
    readonly property color splashTop: "#1A1A1F"
    readonly property color splashBottom: "#0B0B0D"
    readonly property color onBoardingTop: "#19191D"
    readonly property color activeTab: "#22D6AE5B"
    readonly property color busyVeil: "#CC111113"
    readonly property color clear: "transparent"

    // Line icons: SVG paths on a 96 × 96 grid, drawn by Icon.
    readonly property string iconClose: "M 26 26 L 70 70 M 70 26 L 26 70"
    readonly property string iconHeart: "M48 80 C 22 63 12 48 12 34 C 12 22 21 14 32 14 C 39 14 45 18 48 24 C 51 18 57 14 64 14 C 75 14 84 22 84 34 C 84 48 74 63 48 80 Z"
    readonly property string iconShare: "M48 16 V 60 M 30 34 L 48 16 L 66 34 M 24 50 V 80 H 72 V 50"
    readonly property string iconArrow: "M 58 22 L 32 48 L 58 74"
    readonly property string iconForward: "M 36 22 L 62 48 L 36 74"
    readonly property string iconRemove: "M 30 30 L 66 66 M 30 66 L 66 30"
    readonly property string iconDelete: "M 22 30 H 74 M 40 30 V 20 H 56 V 30 M 30 30 L 34 78 H 62 L 66 30 M 44 42 V 66 M 52 42 V 66"
    readonly property string iconAdd: "M 48 20 L 48 76 M 20 48 L 76 48"
    readonly property string iconImage: "M 14 24 H 82 V 74 H 14 Z M 14 64 L 36 44 L 56 62 L 66 52 L 82 66 M 60 38 A 5 5 0 1 0 60.1 38"
    readonly property string iconCopy: "M 36 32 H 72 V 80 H 36 Z M 24 66 V 18 H 60"
    readonly property string iconSaveCopy: "M48 16 V 60 M 30 42 L 48 60 L 66 42 M 24 72 H 72"
    readonly property string iconLoadCopy: "M48 60 V 16 M 30 34 L 48 16 L 66 34 M 24 72 H 72"
    readonly property string iconList: "M 22 30 H 74 M 22 48 H 74 M 22 66 H 52"
    readonly property string iconPen: "M 28 74 L 30 60 L 62 28 L 70 36 L 38 68 Z M 56 34 L 64 42"
    readonly property string iconSpeak: "M 16 38 H 30 L 48 22 V 74 L 30 58 H 16 Z M 60 36 Q 68 48 60 60 M 68 26 Q 84 48 68 70"
    readonly property string iconStop: "M 30 30 H 66 V 66 H 30 Z"
    readonly property string iconQuoteMark: "M14 60c0-22 11-38 29-45l4 8c-11 5-17 14-18 24 11 0 18 7 18 17 0 10-8 18-18 18-9 0-15-8-15-22zm42 0c0-22 11-38 29-45l4 8c-11 5-17 14-18 24 11 0 18 7 18 17 0 10-8 18-18 18-9 0-15-8-15-22z"

    // Picture icons from the app's resources.
    readonly property url imageQuote: "qrc:/tovi/icons/quote.svg"
    readonly property url imageHeart: "qrc:/tovi/icons/heart.svg"
    readonly property url imageBell: "qrc:/tovi/icons/bell.svg"
    readonly property url imageHome: "qrc:/tovi/icons/home.svg"
    readonly property url imageSettings: "qrc:/tovi/icons/settings.svg"
    readonly property url imageSearch: "qrc:/tovi/icons/search.svg"
    readonly property url imageFavorites: "qrc:/tovi/icons/favorites.svg"

    readonly property string serif: "Noto Serif"
    readonly property string sans: "Noto Sans"

    // A page's head: its height, the title's size and where it starts.
    readonly property real headerHeight: 190
    readonly property real titleSize: 72
    readonly property real titleMinSize: 20
    readonly property real pageMargin: 60

    // The app's screen ratio (column width / 1080), kept up to date by the window.
    property real ratio: 1
}
