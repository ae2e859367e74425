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

    PillButton {
        id: generate
        objectName: "generateButton"
        visible: bar.footer.groupsVisible
        x: bar.footer.generateX * bar.ratio
        anchors.verticalCenter: parent.verticalCenter
        width: 310 * bar.ratio
        ratio: bar.ratio
        text: "Citat nou"
        onClicked: bar.home.Generate()
    }

    Row {
        id: actions
        objectName: "actionsGroup"
        visible: bar.footer.groupsVisible
        x: bar.footer.actionsX * bar.ratio
        anchors.verticalCenter: parent.verticalCenter
        spacing: 40 * bar.ratio

        IconButton {
            objectName: "heartButton"
            ratio: bar.ratio
            text: bar.home.isFavorite ? "Elimină din favorite" : "Adaugă la favorite"
            path: Theme.iconHeart
            color: bar.home.heartColor
            fillColor: bar.home.isFavorite ? bar.home.heartColor : Theme.clear
            iconScale: bar.home.heartScale
            onClicked: bar.footer.FavoriteAction()
        }
        IconButton {
            objectName: "shareButton"
            ratio: bar.ratio
            text: "Distribuie"
            path: Theme.iconShare
            onClicked: bar.footer.ShareText()
        }
        IconButton {
            objectName: "extendButton"
            ratio: bar.ratio
            text: bar.footer.extended ? "Mai puține acțiuni" : "Mai multe acțiuni"
            path: Theme.iconArrow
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
                path: Theme.iconImage
                onClicked: bar.footer.ScreenAction()
            }
            IconButton {
                objectName: "copyButton"
                ratio: bar.ratio
                text: "Copiază citatul"
                path: Theme.iconCopy
                onClicked: bar.gestures.CopyQuoteToClipboard()
            }
        }
    }

    CategoryStrip {
        objectName: "categoryStrip"
        footer: bar.footer
        ratio: bar.ratio
        x: bar.footer.categoriesX * bar.ratio
        width: parent.width - 80 * bar.ratio
        height: 170 * bar.ratio
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.footer.stripVisible
    }
}
