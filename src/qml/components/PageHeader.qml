import QtQuick
import Tovi

// A page's head, the same on every page: the way back (when the page has one), the title and,
// on the right, the page's own actions.
Item {
    id: header

    property string title
    // The title's objectName, for a page whose title says more than its name.
    property string titleName
    property bool backShown: true
    property string backName: "backButton"
    property string backLabel: "Înapoi"
    property string backIcon: Theme.iconArrow
    property real ratio: Theme.ratio
    // The page's actions, laid out in a row at the right.
    default property alias actions: actionRow.data
    signal back()

    implicitHeight: Math.max(52, Theme.headerHeight * ratio)

    IconButton {
        id: backButton
        objectName: header.backName
        visible: header.backShown
        anchors.left: parent.left
        anchors.leftMargin: 40 * header.ratio
        anchors.verticalCenter: parent.verticalCenter
        ratio: header.ratio * 0.8
        text: header.backLabel
        path: header.backIcon
        onClicked: header.back()
    }
    Text {
        objectName: header.titleName
        anchors.left: header.backShown ? backButton.right : parent.left
        anchors.leftMargin: header.backShown ? 30 * header.ratio : Theme.pageMargin * header.ratio
        anchors.right: actionRow.left
        anchors.rightMargin: 30 * header.ratio
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        text: header.title
        textFormat: Text.PlainText
        color: Theme.accent
        font.family: Theme.serif
        font.pixelSize: Math.max(Theme.titleMinSize, Theme.titleSize * header.ratio)
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: 40 * header.ratio
        anchors.verticalCenter: parent.verticalCenter
        spacing: 20 * header.ratio
    }
}
