pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// The user's categories in a row, to file the quote under one of them.
Rectangle {
    id: strip

    required property HomeButtonsActions footer
    required property real ratio

    color: Theme.surface
    radius: height / 2
    border.color: Theme.darkBorder

    IconButton {
        id: close
        objectName: "closeCategories"
        anchors.left: parent.left
        anchors.leftMargin: 20 * strip.ratio
        anchors.verticalCenter: parent.verticalCenter
        ratio: strip.ratio * 0.8
        text: "Închide categoriile"
        path: Theme.iconClose
        onClicked: strip.footer.ToggleExtended()
    }

    ListView {
        id: list
        objectName: "categoryList"
        anchors.left: close.right
        anchors.leftMargin: 20 * strip.ratio
        anchors.right: parent.right
        anchors.rightMargin: 30 * strip.ratio
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        orientation: ListView.Horizontal
        spacing: 20 * strip.ratio
        clip: true
        model: strip.footer.homeCategories
        boundsBehavior: Flickable.StopAtBounds

        Connections {
            target: strip.footer.homeCategories
            function onScrollPositionChanged() {
                if (strip.footer.homeCategories.scrollPosition >= 1)
                    list.positionViewAtEnd()
            }
        }

        delegate: Clickable {
            id: chip
            required property CategoryPrefab item
            required property int index
            // A rebuild deletes the items before the list lets go of their delegates.
            readonly property string name: item ? item.categoryName : ""
            readonly property color nameColor: item ? item.nameColor : Theme.text
            readonly property bool picked: item ? item.picked : false
            objectName: "category" + index
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            height: Math.max(36, 110 * strip.ratio)
            width: implicitContentWidth + 80 * strip.ratio
            enabled: item ? item.interactable : false
            text: name
            Accessible.name: "Adaugă la " + name
            onClicked: strip.footer.SelectCategory(index)

            background: Rectangle {
                radius: height / 2
                color: chip.down ? Theme.chipPressed : Theme.controlFill
                border.color: chip.picked ? Theme.accent : Theme.faintBorder
            }
            contentItem: Text {
                text: chip.name
                textFormat: Text.PlainText
                color: chip.nameColor
                opacity: chip.enabled || chip.picked ? 1 : 0.55
                font.family: Theme.sans
                font.pixelSize: Math.max(13, 40 * strip.ratio)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
