import QtQuick
import Tovi

// The ring around the control that has the keyboard's focus. As it appears it scrolls every
// view around the control just enough to show it, so Tab never leads out of sight.
Rectangle {
    id: ring

    property real ratio: Theme.ratio
    readonly property Item target: parent

    anchors.fill: parent
    anchors.margins: -6 * ratio
    radius: 30 * ratio
    color: Theme.clear
    border.color: Theme.accent
    border.width: 3
    visible: target !== null && target.activeFocus
    onVisibleChanged: if (visible) reveal()

    function reveal() {
        for (let view = target.parent; view; view = view.parent) {
            if (!(view instanceof Flickable))
                continue
            const at = target.mapToItem(view.contentItem, 0, 0)
            const margin = 30 * ratio
            if (view.contentHeight > view.height) {
                if (at.y < view.contentY)
                    view.contentY = Math.max(0, at.y - margin)
                else if (at.y + target.height > view.contentY + view.height)
                    view.contentY = Math.min(view.contentHeight - view.height,
                                             at.y + target.height - view.height + margin)
            }
            if (view.contentWidth > view.width) {
                if (at.x < view.contentX)
                    view.contentX = Math.max(0, at.x - margin)
                else if (at.x + target.width > view.contentX + view.width)
                    view.contentX = Math.min(view.contentWidth - view.width,
                                             at.x + target.width - view.width + margin)
            }
        }
    }
}
