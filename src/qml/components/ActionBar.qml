import QtQuick
import Tovi

// The home page's action bar: the new-quote button and the actions; the arrow slides the
// extra actions open, the heart may open the category strip over the bar.
Item {
    id: bar

    required property HomeButtonsActions footer
    required property GlobalManager home
    required property GesturesManager gestures
    required property real ratio

    objectName: "FooterActions"
    clip: true

    // The strip covers the bar while it shows: what slides under it is hidden, or its
    // edges would peek out beside the strip's rounded ends.
    readonly property bool covered: strip.visible

    PillButton {
        id: generate
        objectName: "generateButton"
        visible: !bar.covered
        x: (40 + bar.footer.generateOffset) * bar.ratio
        anchors.verticalCenter: parent.verticalCenter
        width: 310 * bar.ratio
        ratio: bar.ratio
        text: "Citat nou"
        onClicked: bar.home.Generate()
    }

    Row {
        id: actions
        objectName: "actionsGroup"
        visible: !bar.covered
        x: (480 + bar.footer.actionsOffset) * bar.ratio
        anchors.verticalCenter: parent.verticalCenter
        spacing: 40 * bar.ratio

        IconButton {
            objectName: "heartButton"
            ratio: bar.ratio
            text: bar.home.isFavorite ? "Elimină din favorite" : "Adaugă la favorite"
            path: "M48 80 C 22 63 12 48 12 34 C 12 22 21 14 32 14 C 39 14 45 18 48 24 C 51 18 57 14 64 14 C 75 14 84 22 84 34 C 84 48 74 63 48 80 Z"
            color: bar.home.heartColor
            fillColor: bar.home.isFavorite ? bar.home.heartColor : "transparent"
            iconScale: bar.home.heartScale
            onClicked: bar.footer.FavoriteAction()
        }
        IconButton {
            objectName: "shareButton"
            ratio: bar.ratio
            text: "Distribuie"
            path: "M48 16 V 60 M 30 34 L 48 16 L 66 34 M 24 50 V 80 H 72 V 50"
            onClicked: bar.footer.ShareText()
        }
        IconButton {
            objectName: "extendButton"
            ratio: bar.ratio
            text: bar.footer.extended ? "Mai puține acțiuni" : "Mai multe acțiuni"
            path: "M 58 22 L 32 48 L 58 74"
            transform: Rotation {
                origin.x: 75 * bar.ratio
                origin.y: 75 * bar.ratio
                axis { x: 0; y: 1; z: 0 }
                angle: bar.footer.arrowAngle
            }
            onClicked: bar.footer.ToggleExtended()
        }

        // The extra actions, beyond the right edge until the bar is extended.
        Row {
            objectName: "extraActions"
            visible: bar.footer.extendButtonsShown
            spacing: 40 * bar.ratio
            leftPadding: 40 * bar.ratio

            IconButton {
                objectName: "imageButton"
                ratio: bar.ratio
                text: "Creează o imagine"
                path: "M 14 24 H 82 V 74 H 14 Z M 14 64 L 36 44 L 56 62 L 66 52 L 82 66 M 60 38 A 5 5 0 1 0 60.1 38"
                onClicked: bar.footer.ScreenAction()
            }
            IconButton {
                objectName: "copyButton"
                ratio: bar.ratio
                text: "Copiază citatul"
                path: "M 36 32 H 72 V 80 H 36 Z M 24 66 V 18 H 60"
                onClicked: bar.gestures.CopyQuoteToClipboard()
            }
        }
    }

    CategoryStrip {
        id: strip
        objectName: "categoryStrip"
        footer: bar.footer
        ratio: bar.ratio
        x: (40 + 35 + bar.footer.categoriesOffset) * bar.ratio
        width: parent.width - 80 * bar.ratio
        height: 170 * bar.ratio
        anchors.verticalCenter: parent.verticalCenter
        // While it slides away after closing it still covers the bar.
        visible: bar.footer.categoriesShown
                 && (bar.footer.categoriesOpen || bar.footer.categoriesOffset < -0.5)
    }
}
