import QtQuick
import QtQuick.Controls.Basic
import Tovi

// The base of every control that is pressed rather than swiped: Tab brings it the keyboard's
// focus and shows the focus ring, Enter and Space press it, and assistive technology sees it
// with its role and name and can press it as a click does. Its look is its content.
AbstractButton {
    id: control

    property real ratio: Theme.ratio
    // The focus ring's corner radius.
    property alias ringRadius: ring.radius
    // The page a press leads to, for a control that opens one (a PagesManipulator id; 0 for
    // none). It does not open the page itself: it says where the click handler goes, and the
    // navigation test walks the app, and checks each such control, by it.
    property int opens: 0

    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    FocusRing {
        id: ring
        ratio: control.ratio
        z: 1
    }
}
