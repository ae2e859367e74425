pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// One search result. The row's state (its slide, its category picker, its heart) lives in
// its QuotePrefab, which every recycling hands a fresh start.
Item {
    id: row

    required property string title
    required property string storedText
    required property int index
    required property SearchAdapter adapter
    required property real ratio
    readonly property QuotePrefab prefab: prefabObject

    objectName: "result" + index
    implicitHeight: card.implicitHeight + 30 * ratio
    clip: true

    QuotePrefab {
        id: prefabObject
        adapter: row.adapter
        quoteName: row.storedText
    }
    Component.onCompleted: prefabObject.OnEnable()
    ListView.onReused: prefabObject.OnEnable()
    ListView.onPooled: prefabObject.OnDisable()

    // The row's content, slid by the row's offset; the picker rides just beyond its edge.
    Item {
        id: content
        x: (row.width - 935 * row.ratio) / 2 + prefabObject.offset * row.ratio
        width: 935 * row.ratio
        height: card.implicitHeight

        QuoteCard {
            id: card
            objectName: "resultCard"
            width: parent.width
            quote: row.title
            heartColor: prefabObject.heartColor
            ratio: row.ratio
            onTextTapped: prefabObject.AssignQuote()
            onHeartTapped: prefabObject.OpenCategories()
        }

        ListView {
            id: picker
            objectName: "picker"
            x: prefabObject.pickerX * row.ratio
            width: 800 * row.ratio
            height: parent.height
            visible: prefabObject.picker !== null
            orientation: ListView.Horizontal
            spacing: 20 * row.ratio
            clip: true
            model: prefabObject.picker
            boundsBehavior: Flickable.StopAtBounds

            delegate: Clickable {
                id: chip
                required property CategoryPrefab item
                required property int index
                // The picker may go (the row closed or recycled) before its buttons do.
                readonly property string name: item ? item.categoryName : ""
                ratio: row ? row.ratio : 0
                objectName: "pickerCategory" + index
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                height: Math.max(36, 110 * chip.ratio)
                width: implicitContentWidth + 80 * chip.ratio
                enabled: item ? item.interactable : false
                text: name
                Accessible.name: "Adaugă la " + name
                onClicked: prefabObject.SelectCategory(index)

                background: Rectangle {
                    radius: height / 2
                    color: chip.down ? Theme.chipPressed : Theme.controlFill
                    border.color: Theme.faintBorder
                }
                contentItem: Text {
                    text: chip.name
                    textFormat: Text.PlainText
                    color: chip.item ? chip.item.nameColor : Theme.text
                    font.family: Theme.sans
                    font.pixelSize: Math.max(13, 40 * chip.ratio)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
