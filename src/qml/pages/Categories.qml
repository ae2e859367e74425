pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// The category page: a new category's input while there is room, every category with the
// number of its favorites, and the confirmation before one is removed.
PageFrame {
    id: categoriesPage

    required property FavoritesScope scope
    readonly property CategoriesManager manager: scope.categories

    objectName: "Categories"
    title: "Categorii"
    header.backName: "categoriesBack"
    header.backLabel: "Înapoi la favorite"
    onBack: categoriesPage.scope.BackToFavorites()

    Text {
        id: hint
        anchors.top: parent.top
        anchors.topMargin: 10 * categoriesPage.ratio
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

    overlays: [
        // Asks before a category and its favorites go.
        ConfirmationDialog {
            objectName: "confirmationModal"
            overlay: categoriesPage.manager.modal
            title: "Ștergi categoria „" + categoriesPage.manager.modalCategoryName + "”?"
            detail: "Citatele ei vor fi scoase de la favorite."
            confirmText: "Șterge"
            cancelName: "cancelRemove"
            confirmName: "confirmRemove"
            onCancelled: categoriesPage.manager.CancelRemoveThisCategory()
            onConfirmed: categoriesPage.manager.ConfirmRemoveThisCategory()
        }
    ]
}
