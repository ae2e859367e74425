pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Tovi

// The home page: the quote of the moment, the gestures on it, the log line and the bar.
PageFrame {
    id: homePage

    required property HomeScope scope
    readonly property GlobalManager home: scope.globalManager
    readonly property GesturesManager gestures: scope.gestures
    readonly property ReadAloud readAloud: scope.readAloud

    // The page's keys work while it is shown and nothing lies over it (the help, the share
    // sheet, the picture page); single letters (and Space, and the copy key) are off while a
    // text field has the keyboard.
    readonly property bool keysActive: visible && !covered && !scope.picturePage.shown
    readonly property bool typing: {
        const focused = Window.activeFocusItem
        return focused !== null && focused.cursorPosition !== undefined
    }
    readonly property bool letterKeysActive: keysActive && !typing

    objectName: "Home"
    title: "Tovi"
    Accessible.name: "Acasă"
    header.backShown: false

    Shortcut {
        sequences: ["Space", "N"]
        enabled: homePage.letterKeysActive
        onActivated: homePage.home.Generate()
    }
    Shortcut {
        sequence: "Left"
        enabled: homePage.letterKeysActive
        onActivated: homePage.gestures.SwipeQuotes("Left")
    }
    Shortcut {
        sequence: "Right"
        enabled: homePage.letterKeysActive
        onActivated: homePage.gestures.SwipeQuotes("Right")
    }
    Shortcut {
        sequence: "F"
        enabled: homePage.letterKeysActive
        onActivated: homePage.scope.footer.FavoriteAction()
    }
    Shortcut {
        sequence: "R"
        enabled: homePage.letterKeysActive && homePage.readAloud.available
        onActivated: homePage.readAloud.Toggle()
    }
    Shortcut {
        sequence: "Ctrl+C"
        enabled: homePage.letterKeysActive
        onActivated: homePage.gestures.CopyQuoteToClipboard()
    }
    Shortcut {
        sequence: "Ctrl+S"
        enabled: homePage.keysActive
        onActivated: homePage.scope.footer.ScreenAction()
    }

    // Reads the quote aloud; only where the desktop has a Romanian voice.
    actions: IconButton {
        objectName: "readAloudButton"
        ratio: homePage.ratio * 0.8
        visible: homePage.readAloud.available
        text: homePage.readAloud.speaking ? "Oprește citirea" : "Citește cu voce tare"
        path: homePage.readAloud.speaking ? Theme.iconStop : Theme.iconSpeak
        onClicked: homePage.readAloud.Toggle()
    }

    // The quote area: its pointer events feed the gestures.
    MouseArea {
        id: quoteArea
        objectName: "quoteArea"
        anchors.top: parent.top
        anchors.topMargin: 10 * homePage.ratio
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bar.top
        preventStealing: true
        // One text for screen readers, quote and author; its name changing is announced.
        Accessible.role: Accessible.StaticText
        Accessible.name: homePage.home.currentQuoteText
        Accessible.description: "Glisează sau folosește săgețile pentru citatele anterioare"
        onPressed: (mouse) => homePage.gestures.PointerDown(mouse.x, mouse.y)
        onPositionChanged: (mouse) => homePage.gestures.PointerMoved(mouse.x, mouse.y)
        onReleased: homePage.gestures.PointerUp()
        onCanceled: homePage.gestures.PointerUp()

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: quote.top
            anchors.bottomMargin: 50 * homePage.ratio
            width: 90 * homePage.ratio
            height: width
            path: Theme.iconQuoteMark
            color: Theme.clear
            fillColor: Theme.accent
            lineWidth: 0
            opacity: 0.85
        }

        Text {
            id: quote
            objectName: "quoteText"
            Accessible.ignored: true
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -50 * homePage.ratio
            width: parent.width - 150 * homePage.ratio
            height: Math.min(implicitHeight, parent.height - 420 * homePage.ratio)
            text: homePage.home.quoteBody
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.serif
            font.pixelSize: homePage.home.quoteFontSize * homePage.ratio
            minimumPixelSize: 26 * homePage.ratio
            fontSizeMode: Text.VerticalFit
            lineHeight: 1.28
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            onContentHeightChanged: homePage.home.SetQuoteTextHeight(contentHeight / homePage.ratio)
        }

        Text {
            objectName: "quoteAuthor"
            Accessible.ignored: true
            y: quote.y + quote.height / 2 + homePage.home.subtextOffset * homePage.ratio
               - (quote.height - quote.contentHeight) / 2
            anchors.horizontalCenter: parent.horizontalCenter
            width: quote.width
            horizontalAlignment: Text.AlignHCenter
            text: homePage.home.quoteAuthor
            textFormat: Text.PlainText
            color: Theme.accent
            font.family: Theme.serif
            font.italic: true
            font.pixelSize: 44 * homePage.ratio
        }
    }

    ActionBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 260 * homePage.ratio
        footer: homePage.scope.footer
        home: homePage.home
        gestures: homePage.gestures
        ratio: homePage.ratio
    }

    overlays: [
        // The log line slides down from above the top edge, rests and slides back.
        Rectangle {
            objectName: "logLine"
            Accessible.role: Accessible.AlertMessage
            Accessible.name: homePage.home.logText
            anchors.horizontalCenter: parent.horizontalCenter
            y: -height + (homePage.home.logShift - 20) * homePage.ratio
            width: logText.implicitWidth + 120 * homePage.ratio
            height: 120 * homePage.ratio
            radius: height / 2
            color: Theme.surface
            border.color: Theme.accent
            visible: homePage.home.inProgressLog

            Text {
                id: logText
                objectName: "logText"
                Accessible.ignored: true
                anchors.centerIn: parent
                text: homePage.home.logText
                color: Theme.accent
                font.family: Theme.sans
                font.pixelSize: Math.max(13, 40 * homePage.ratio)
            }
        },
        PicturePage {
            anchors.fill: parent
            scope: homePage.scope
        }
    ]
}
