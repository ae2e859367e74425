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

    Connections {
        target: field.form
        function onInputsReset() { field.input.cursorPosition = field.input.length }
    }
}
