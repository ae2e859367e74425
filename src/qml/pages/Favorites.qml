pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Tovi

// The favorites page: the categories as tabs, the chosen one's quotes below with their
// number, the way to the category page and the copy of the favorites to and from a file.
PageFrame {
    id: favoritesPage

    required property FavoritesScope scope
    readonly property FavoritesLogicHandler favorites: scope.logic
    readonly property FavoritesBackup backup: scope.backup

    objectName: "Favorites"
    title: "Favorite"
    header.backShown: false

    actions: [
        IconButton {
            objectName: "exportFavorites"
            ratio: favoritesPage.ratio * 0.8
            text: "Salvează o copie a favoritelor"
            path: Theme.iconSaveCopy
            onClicked: favoritesPage.fileDialogs.Open(exportDialog)
        },
        IconButton {
            objectName: "importFavorites"
            ratio: favoritesPage.ratio * 0.8
            text: "Adaugă favorite dintr-o copie"
            path: Theme.iconLoadCopy
            onClicked: favoritesPage.fileDialogs.Open(importDialog)
        },
        IconButton {
            objectName: "openOwnQuotes"
            ratio: favoritesPage.ratio * 0.8
            text: "Citatele mele"
            path: Theme.iconPen
            opens: PagesManipulator.OwnQuotes
            onClicked: favoritesPage.scope.OpenOwnQuotes()
        },
        IconButton {
            objectName: "openCategories"
            ratio: favoritesPage.ratio * 0.8
            text: "Categorii"
            path: Theme.iconList
            opens: PagesManipulator.Categories
            onClicked: favoritesPage.scope.OpenCategories()
        }
    ]

    ListView {
        id: tabs
        objectName: "CategoryList"
        anchors.top: parent.top
        anchors.topMargin: 10 * favoritesPage.ratio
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

        delegate: Clickable {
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
                color: tab.isActive ? Theme.activeTab : Theme.clear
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

    overlays: [
        FileDialog {
            id: exportDialog
            // Qt has no Romanian for its own dialog's buttons.
            acceptLabel: "Salvează"
            rejectLabel: "Renunță"
            title: "Salvează o copie a favoritelor"
            fileMode: FileDialog.SaveFile
            defaultSuffix: "json"
            nameFilters: ["Copie Tovi (*.json)"]
            onAccepted: favoritesPage.backup.ExportTo(selectedFile)
        },
        FileDialog {
            id: importDialog
            // Qt has no Romanian for its own dialog's buttons.
            acceptLabel: "Deschide"
            rejectLabel: "Renunță"
            title: "Adaugă favorite dintr-o copie"
            fileMode: FileDialog.OpenFile
            nameFilters: ["Copie Tovi (*.json)", "Toate fișierele (*)"]
            onAccepted: favoritesPage.backup.ImportFrom(selectedFile)
        }
    ]
}
