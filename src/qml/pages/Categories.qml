pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tovi

// The category page: a new category's input while there is room, every category with the
// number of its favorites, and the confirmation before one is removed.
Item {
    id: categoriesPage

    required property FavoritesScope scope
    readonly property CategoriesManager manager: scope.categories
    readonly property real ratio: Theme.ratio

    objectName: "Categories"
    Accessible.role: Accessible.Pane
    Accessible.name: "Categorii"
    visible: scope.categoriesPage.shown
    opacity: scope.categoriesPage.opacity

    IconButton {
        id: back
        objectName: "categoriesBack"
        anchors.left: parent.left
        anchors.leftMargin: 50 * categoriesPage.ratio
        anchors.top: parent.top
        anchors.topMargin: 70 * categoriesPage.ratio
        ratio: categoriesPage.ratio * 0.8
        text: "Înapoi la favorite"
        path: Theme.backPath
        onClicked: categoriesPage.scope.BackToFavorites()
    }
    Text {
        id: title
        anchors.left: back.right
        anchors.leftMargin: 30 * categoriesPage.ratio
        anchors.verticalCenter: back.verticalCenter
        text: "Categorii"
        color: Theme.accent
        font.family: Theme.serif
        font.pixelSize: Math.max(22, 84 * categoriesPage.ratio)
    }
    Text {
        id: hint
        anchors.top: back.bottom
        anchors.topMargin: 40 * categoriesPage.ratio
        anchors.left: parent.left
        anchors.leftMargin: 72 * categoriesPage.ratio
        anchors.right: parent.right
        anchors.rightMargin: 72 * categoriesPage.ratio
        text: "Cel mult 10 categorii, cu „General” cu tot."
        wrapMode: Text.Wrap
        color: Theme.softText
        font.family: Theme.sans
        font.pixelSize: Math.max(12, 36 * categoriesPage.ratio)
    }

    Flickable {
        id: list
        objectName: "categoriesContainer"
        anchors.top: hint.bottom
        anchors.topMargin: 40 * categoriesPage.ratio
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: column.implicitHeight + 80 * categoriesPage.ratio
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: 72 * categoriesPage.ratio
            width: list.width - 144 * categoriesPage.ratio
            spacing: 30 * categoriesPage.ratio

            Repeater {
                model: categoriesPage.manager.addItem ? [categoriesPage.manager.addItem] : []
                delegate: AddCategoryItem {
                    required property AddCategoryPrefab modelData
                    width: column.width
                    prefab: modelData
                    ratio: categoriesPage.ratio
                }
            }
            Repeater {
                model: categoriesPage.manager.categoryItems
                delegate: CategoryEditItem {
                    required property CategoryEditPrefab modelData
                    prefab: modelData
                    ratio: categoriesPage.ratio
                }
            }
        }
    }

    ConfirmationModal {
        anchors.fill: parent
        manager: categoriesPage.manager
        ratio: categoriesPage.ratio
    }
}
