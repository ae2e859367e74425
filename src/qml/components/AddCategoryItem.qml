import QtQuick
import QtQuick.Controls.Basic
import Tovi

// The category page's input for a new category, with its add control.
Rectangle {
    id: item

    required property AddCategoryPrefab prefab
    required property real ratio

    objectName: "addCategoryItem"
    height: Math.max(44, 130 * ratio)
    radius: height / 2
    color: Theme.surface
    border.color: prefab.borderColor
    border.width: Math.max(1, 3 * ratio)

    TextField {
        id: input
        objectName: "categoryNameInput"
        anchors.left: parent.left
        anchors.leftMargin: 30 * item.ratio
        anchors.right: add.left
        anchors.verticalCenter: parent.verticalCenter
        // The controller keeps the limit: the field's own maximumLength would cut a
        // character in two (half of an emoji).
        text: item.prefab.text
        onTextEdited: item.prefab.text = text
        placeholderText: "Categorie nouă"
        placeholderTextColor: Theme.inactiveText
        color: Theme.text
        font.family: Theme.sans
        font.pixelSize: Math.max(13, 42 * item.ratio)
        background: null
        Accessible.name: "Numele categoriei noi"
        Keys.onReturnPressed: item.prefab.AddThis()
        Keys.onEnterPressed: item.prefab.AddThis()
    }
    IconButton {
        id: add
        objectName: "addCategory"
        anchors.right: parent.right
        anchors.rightMargin: 14 * item.ratio
        anchors.verticalCenter: parent.verticalCenter
        ratio: item.ratio * 0.6
        text: "Adaugă categoria"
        path: Theme.iconAdd
        color: item.prefab.addIconColor
        onClicked: item.prefab.AddThis()
    }
}
