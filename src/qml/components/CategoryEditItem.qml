import QtQuick
import Tovi

// One category of the category page: its name, the number of its favorites in the accent
// colour, and the control that asks to remove it. As wide as its text, within a limit.
Rectangle {
    id: item

    required property CategoryEditPrefab prefab
    required property real ratio

    objectName: "category_" + prefab.categoryName
    visible: prefab.shown
    // The text's width with room for the remove control, plus the item's own padding.
    width: Math.min(prefab.minimumWidth + 110, parent ? parent.width / ratio : 936) * ratio
    height: Math.max(44, 130 * ratio)
    radius: height / 2
    color: Theme.surface
    border.color: item.prefab.borderColor
    border.width: Math.max(1, 3 * ratio)

    // Measures the text at its natural width; the shown label elides within the item.
    Text {
        id: measure
        visible: false
        text: item.prefab.categoryInfo
        textFormat: Text.StyledText
        font: label.font
        onImplicitWidthChanged: item.prefab.SetPreferredTextWidth(implicitWidth / item.ratio)
        Component.onCompleted: item.prefab.SetPreferredTextWidth(implicitWidth / item.ratio)
    }
    Text {
        id: label
        objectName: "categoryInfo"
        anchors.left: parent.left
        anchors.leftMargin: 50 * item.ratio
        anchors.right: remove.visible ? remove.left : parent.right
        anchors.rightMargin: remove.visible ? 0 : 40 * item.ratio
        anchors.verticalCenter: parent.verticalCenter
        text: item.prefab.categoryInfo
        textFormat: Text.StyledText
        elide: Text.ElideRight
        color: Theme.text
        font.family: Theme.sans
        font.pixelSize: Math.max(13, 42 * item.ratio)
    }
    IconButton {
        id: remove
        objectName: "remove_" + item.prefab.categoryName
        visible: item.prefab.removeShown
        anchors.right: parent.right
        anchors.rightMargin: 14 * item.ratio
        anchors.verticalCenter: parent.verticalCenter
        ratio: item.ratio * 0.5
        text: "Șterge categoria " + item.prefab.categoryName
        path: Theme.iconClose
        color: Theme.softText
        onClicked: item.prefab.RemoveThis()
    }
}
