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
    // The most UTF-16 units the input takes; none when negative.
    property int maximumLength: -1
    property real ratio: Theme.ratio
    signal edited(string text)
    // What was typed or pasted past the maximum length was taken back.
    signal overflowed()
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
        onTextChanged: {
            // As a line input's maximum length does: the excess is taken back where it was
            // typed or pasted, and never half of a character.
            const over = text.length - field.maximumLength
            if (field.maximumLength >= 0 && over > 0) {
                const end = cursorPosition >= over ? cursorPosition : text.length
                let start = end - over
                const code = start > 0 ? text.charCodeAt(start - 1) : 0
                if (code >= 0xD800 && code <= 0xDBFF)
                    start -= 1
                remove(start, end)
                field.overflowed()
                return
            }
            field.edited(text)
        }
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
