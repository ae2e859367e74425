pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Tovi

// The favorites page: the categories as tabs, the chosen one's quotes below with their
// number, the way to the category page and the copy of the favorites to and from a file.
Item {
    id: favoritesPage

    required property FavoritesScope scope
    required property FileDialogOpener fileDialogs
    readonly property FavoritesLogicHandler favorites: scope.logic
    readonly property FavoritesBackup backup: scope.backup
    readonly property real ratio: Theme.ratio

    objectName: "Favorites"
    Accessible.role: Accessible.Pane
    Accessible.name: "Favorite"
    visible: scope.favoritesPage.shown
    opacity: scope.favoritesPage.opacity

    Text {
        id: pageTitle
        anchors.left: parent.left
        anchors.leftMargin: 72 * favoritesPage.ratio
        anchors.top: parent.top
        anchors.topMargin: 80 * favoritesPage.ratio
        text: "Favorite"
        color: Theme.accent
        font.family: Theme.serif
        font.pixelSize: Math.max(22, 84 * favoritesPage.ratio)
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 50 * favoritesPage.ratio
        anchors.verticalCenter: pageTitle.verticalCenter
        spacing: 20 * favoritesPage.ratio
        IconButton {
            objectName: "exportFavorites"
            ratio: favoritesPage.ratio * 0.8
            text: "Salvează o copie a favoritelor"
            path: "M48 16 V 60 M 30 42 L 48 60 L 66 42 M 24 72 H 72"
            onClicked: favoritesPage.fileDialogs.Open(exportDialog)
        }
        IconButton {
            objectName: "importFavorites"
            ratio: favoritesPage.ratio * 0.8
            text: "Adaugă favorite dintr-o copie"
            path: "M48 60 V 16 M 30 34 L 48 16 L 66 34 M 24 72 H 72"
            onClicked: favoritesPage.fileDialogs.Open(importDialog)
        }
        IconButton {
            objectName: "openOwnQuotes"
            ratio: favoritesPage.ratio * 0.8
            text: "Citatele mele"
            path: "M 28 74 L 30 60 L 62 28 L 70 36 L 38 68 Z M 56 34 L 64 42"
            onClicked: favoritesPage.scope.OpenOwnQuotes()
        }
        IconButton {
            objectName: "openCategories"
            ratio: favoritesPage.ratio * 0.8
            text: "Categorii"
            path: "M 22 30 H 74 M 22 48 H 74 M 22 66 H 52"
            onClicked: favoritesPage.scope.OpenCategories()
        }
    }

    ListView {
        id: tabs
        objectName: "CategoryList"
        anchors.top: pageTitle.bottom
        anchors.topMargin: 40 * favoritesPage.ratio
        anchors.left: parent.left
        anchors.right: parent.right
        height: Math.max(40, 120 * favoritesPage.ratio)
        leftMargin: 60 * favoritesPage.ratio
        rightMargin: 60 * favoritesPage.ratio
        orientation: ListView.Horizontal
        spacing: 20 * favoritesPage.ratio
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: favoritesPage.favorites.favoritesCategoryAdapter
        Component.onCompleted: favoritesPage.favorites.favoritesCategoryAdapter.viewInitialized = true
        Component.onDestruction: favoritesPage.favorites.favoritesCategoryAdapter.viewInitialized = false

        delegate: AbstractButton {
            id: tab
            required property string title
            required property bool isActive
            required property color labelColor
            required property int index
            objectName: "tab" + index
            height: tabs.height
            width: implicitContentWidth + 70 * favoritesPage.ratio
            text: tab.title
            Accessible.name: tab.title
            onClicked: favoritesPage.favorites.favoritesCategoryAdapter.ToggleToThisElement(tab.title)
            background: Rectangle {
                radius: height / 2
                color: tab.isActive ? "#22D6AE5B" : "transparent"
                border.color: tab.isActive ? Theme.accent : Theme.darkBorder
            }
            contentItem: Text {
                text: tab.title
                textFormat: Text.PlainText
                color: tab.labelColor
                font.family: Theme.sans
                font.pixelSize: Math.max(13, 40 * favoritesPage.ratio)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    Text {
        id: count
        objectName: "favoriteCount"
        anchors.top: tabs.bottom
        anchors.topMargin: 40 * favoritesPage.ratio
        anchors.left: parent.left
        anchors.leftMargin: 72 * favoritesPage.ratio
        text: favoritesPage.favorites.favoriteCountText
        color: Theme.softText
        font.family: Theme.sans
        font.letterSpacing: 3 * favoritesPage.ratio
        font.pixelSize: Math.max(12, 34 * favoritesPage.ratio)
    }

    ListView {
        id: quotes
        objectName: "favoriteQuotes"
        anchors.top: count.bottom
        anchors.topMargin: 30 * favoritesPage.ratio
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        reuseItems: true
        spacing: 30 * favoritesPage.ratio
        boundsBehavior: Flickable.StopAtBounds
        model: favoritesPage.favorites.favoritesQuotesAdapter
        Component.onCompleted: favoritesPage.favorites.favoritesQuotesAdapter.viewInitialized = true
        Component.onDestruction: favoritesPage.favorites.favoritesQuotesAdapter.viewInitialized = false
        ScrollIndicator.vertical: ScrollIndicator {}

        delegate: QuoteCard {
            id: favoriteRow
            required property string title
            required property int index
            objectName: "favorite" + favoriteRow.index
            x: (quotes.width - width) / 2
            width: 935 * favoritesPage.ratio
            quote: favoriteRow.title
            ratio: favoritesPage.ratio
            onTextTapped: favoritesPage.favorites.favoritesQuotesAdapter.AssignQuote(favoriteRow.index)
            onHeartTapped: favoritesPage.favorites.favoritesQuotesAdapter.TryFavorite(favoriteRow.index)
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 120 * favoritesPage.ratio
            visible: quotes.count === 0
            width: parent.width - 144 * favoritesPage.ratio
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Niciun citat aici deocamdată. Apasă inima unui citat ca să-l păstrezi."
            color: Theme.inactiveText
            font.family: Theme.sans
            font.pixelSize: Math.max(13, 40 * favoritesPage.ratio)
        }
    }

    FileDialog {
        id: exportDialog
        title: "Salvează o copie a favoritelor"
        fileMode: FileDialog.SaveFile
        defaultSuffix: "json"
        nameFilters: ["Copie Tovi (*.json)"]
        onAccepted: favoritesPage.backup.ExportTo(selectedFile)
    }
    FileDialog {
        id: importDialog
        title: "Adaugă favorite dintr-o copie"
        fileMode: FileDialog.OpenFile
        nameFilters: ["Copie Tovi (*.json)", "Toate fișierele (*)"]
        onAccepted: favoritesPage.backup.ImportFrom(selectedFile)
    }
}
