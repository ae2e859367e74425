import QtQuick
import QtQuick.Controls.Basic
import Tovi

// A labelled text input of a form, with a border that can be coloured to mark an error.
Column {
    id: field

    property alias label: caption.text
    property alias text: input.text
    property alias placeholder: input.placeholderText
    property alias input: input
    property color borderColor: Theme.inactiveButton
    property bool multiline: false
    property real ratio: Theme.ratio
    signal edited(string text)
    signal focusGained()
    signal focusLost()

    spacing: 16 * ratio

    Text {
        id: caption
        color: Theme.softText
        font.family: Theme.sans
        font.pixelSize: Math.max(12, 36 * field.ratio)
    }
    TextArea {
        id: input
        width: field.width
        wrapMode: field.multiline ? TextEdit.Wrap : TextEdit.NoWrap
        color: Theme.text
        placeholderTextColor: Theme.inactiveText
        selectionColor: Theme.accent
        font.family: Theme.sans
        font.pixelSize: Math.max(14, 44 * field.ratio)
        padding: 30 * field.ratio
        implicitHeight: field.multiline ? Math.max(110, 330 * field.ratio)
                                        : Math.max(40, 120 * field.ratio)
        Accessible.name: caption.text
        // One line unless the field is for longer text: Return moves on instead.
        Keys.onReturnPressed: (event) => {
            if (field.multiline)
                event.accepted = false
            else
                nextItemInFocusChain().forceActiveFocus()
        }
        onTextChanged: field.edited(text)
        onActiveFocusChanged: activeFocus ? field.focusGained() : field.focusLost()
        background: Rectangle {
            radius: 24 * field.ratio
            color: Theme.surface
            border.color: input.activeFocus && field.borderColor === Theme.inactiveButton
                          ? Theme.softText : field.borderColor
            border.width: Math.max(1, 3 * field.ratio)
        }
    }
}
