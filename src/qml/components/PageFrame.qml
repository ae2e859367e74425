import QtQuick
import Tovi

// What every page is built on: the background, the head (PageHeader) at the top, the page's
// content under it, and a layer over both for the page's dialogs. The page's `visible` and
// `opacity` follow its Page, and screen readers see a pane named after its title.
//
// The main scene makes every page with its `page`, its `scope` (which the page declares with
// its own type) and `fileDialogs`, and keeps `covered` up to date.
Rectangle {
    id: frame

    required property Page page
    // Opens the desktop's file dialogs, for a page that has any.
    property FileDialogOpener fileDialogs
    // Something of the scene lies over the page (the key help, the share sheet).
    property bool covered: false
    property string title
    property alias header: header
    // The page's own actions, at the right of its head.
    property alias actions: header.actions
    // The page's content, under the head.
    default property alias content: body.data
    // Dialogs and overlays that cover the whole page, head included.
    property alias overlays: overlayLayer.data
    readonly property real ratio: Theme.ratio
    // For a page laid over another: taps on it never reach the page under it.
    property bool blocksTaps: false
    signal back()

    color: Theme.background
    visible: page.shown
    opacity: page.opacity
    Accessible.role: Accessible.Pane
    Accessible.name: title

    // Not a control: it only keeps taps from the page beneath.
    MouseArea {
        anchors.fill: parent
        enabled: frame.blocksTaps
        Accessible.ignored: true
    }
    PageHeader {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: frame.title
        ratio: frame.ratio
        onBack: frame.back()
    }
    Item {
        id: body
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
    Item {
        id: overlayLayer
        anchors.fill: parent
    }
}
