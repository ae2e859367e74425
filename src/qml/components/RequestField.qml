import QtQuick
import Tovi

// One input of the submission form, bound to its field of the form's controller.
FormField {
    id: field

    required property string kind
    required property RequestsHandler form

    readonly property var captions: ({
        fullName: "Nume și prenume",
        age: "Vârsta",
        email: "Adresa de e-mail",
        hashtag: "Hashtag",
        instagram: "Numele de Instagram",
        quote: "Citatul tău"
    })

    readonly property bool isInput: captions[kind] !== undefined

    objectName: isInput ? kind + "Input" : ""
    label: captions[kind] ?? ""
    multiline: kind === "quote"
    maximumLength: isInput ? form.MaxLength(kind) : -1
    text: isInput ? form[kind] : ""
    borderColor: kind === "email" ? form.emailBorderColor
                                  : kind === "quote" ? form.quoteBorderColor : Theme.inactiveButton
    onEdited: (text) => {
        if (isInput && form[kind] !== text)
            form[kind] = text
    }
    onFocusGained: {
        if (kind === "email") {
            form.TryRemoveEmailError()
            form.PutInformativeMessage()
        } else if (kind === "quote") {
            form.TryRemoveInputError()
        }
    }
    onFocusLost: {
        if (kind === "email")
            form.RemoveInformativeMessage()
    }
    onOverflowed: {
        if (kind === "quote")
            form.QuoteOverflowed()
    }

    // How much room the quote has left, near its limit, and that it is too long past it.
    Text {
        objectName: field.kind === "quote" ? "quoteLimit" : ""
        visible: field.kind === "quote" && field.form.quoteLimitShown
        width: field.width
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: field.form.quoteLimitText
        color: field.form.quoteOverflowed ? Theme.accent : Theme.inactiveText
        font.family: Theme.sans
        font.pixelSize: Math.max(12, 34 * field.ratio)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Connections {
        target: field.form
        function onInputsReset() { field.input.cursorPosition = field.input.length }
    }
}
