pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Tovi

// "Citatele mele": the user's own quotes, newest first, each with its buttons to send it for
// review, change it and delete it; the editor, the question before a delete and the import's
// counts come over the page.
PageFrame {
    id: ownPage

    required property FavoritesScope scope
    readonly property OwnQuotesManager manager: scope.ownQuotes

    objectName: "OwnQuotes"
    title: "Citatele mele"
    header.backName: "ownQuotesBack"
    header.backLabel: "Înapoi la favorite"
    onBack: ownPage.scope.BackToFavorites()

    Row {
        id: actions
        anchors.top: parent.top
        anchors.topMargin: 10 * ownPage.ratio
        anchors.left: parent.left
        anchors.leftMargin: 60 * ownPage.ratio
        spacing: 30 * ownPage.ratio
        PillButton {
            objectName: "addOwnQuote"
            ratio: ownPage.ratio * 0.85
            text: "Adaugă un citat"
            onClicked: ownPage.manager.StartAdding()
        }
        PillButton {
            objectName: "importOwnQuotes"
            ratio: ownPage.ratio * 0.85
            filled: false
            text: "Din fișier"
            Accessible.description: "Adaugă citate dintr-un fișier text sau CSV"
            onClicked: ownPage.fileDialogs.Open(importDialog)
        }
    }

    Text {
        id: count
        objectName: "ownQuoteCount"
        anchors.top: actions.bottom
        anchors.topMargin: 40 * ownPage.ratio
        anchors.left: parent.left
        anchors.leftMargin: 72 * ownPage.ratio
        text: ownPage.manager.countText
        color: Theme.softText
        font.family: Theme.sans
        font.capitalization: Font.AllUppercase
        font.letterSpacing: 3 * ownPage.ratio
        font.pixelSize: Math.max(12, 34 * ownPage.ratio)
    }

    ListView {
        id: list
        objectName: "ownQuotesList"
        anchors.top: count.bottom
        anchors.topMargin: 30 * ownPage.ratio
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        spacing: 30 * ownPage.ratio
        boundsBehavior: Flickable.StopAtBounds
        model: ownPage.manager
        ScrollIndicator.vertical: ScrollIndicator {}

        delegate: Rectangle {
            id: row
            required property string title
            required property int index
            objectName: "ownQuote" + row.index
            x: (list.width - width) / 2
            width: 935 * ownPage.ratio
            height: quoteText.implicitHeight + buttons.height + 110 * ownPage.ratio
            radius: 36 * ownPage.ratio
            color: Theme.surface
            border.color: Theme.darkBorder

            Text {
                id: quoteText
                objectName: "ownQuoteText"
                anchors.top: parent.top
                anchors.topMargin: 45 * ownPage.ratio
                anchors.left: parent.left
                anchors.leftMargin: 50 * ownPage.ratio
                anchors.right: parent.right
                anchors.rightMargin: 50 * ownPage.ratio
                text: row.title
                textFormat: Text.PlainText
                color: Theme.text
                font.family: Theme.serif
                font.pixelSize: Math.max(13, 42 * ownPage.ratio)
                lineHeight: 1.2
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: row.title
            }
            // On one line at any width: the way to review with its words, and the two
            // changes to the quote as icons at the right.
            Item {
                id: buttons
                anchors.top: quoteText.bottom
                anchors.topMargin: 25 * ownPage.ratio
                anchors.left: parent.left
                anchors.leftMargin: 40 * ownPage.ratio
                anchors.right: parent.right
                anchors.rightMargin: 40 * ownPage.ratio
                height: Math.max(send.implicitHeight, tools.height)

                PillButton {
                    id: send
                    objectName: "sendOwnQuote"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - tools.width - 16 * ownPage.ratio)
                    ratio: ownPage.ratio * 0.7
                    filled: false
                    text: "Trimite spre publicare"
                    Accessible.description: row.title
                    onClicked: ownPage.manager.SendForReview(row.index)
                }
                Row {
                    id: tools
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 16 * ownPage.ratio
                    IconButton {
                        objectName: "editOwnQuote"
                        ratio: ownPage.ratio * 0.7
                        text: "Modifică"
                        path: Theme.iconPen
                        Accessible.description: row.title
                        onClicked: ownPage.manager.StartEditing(row.index)
                    }
                    IconButton {
                        objectName: "deleteOwnQuote"
                        ratio: ownPage.ratio * 0.7
                        text: "Șterge"
                        path: Theme.iconDelete
                        Accessible.description: row.title
                        onClicked: ownPage.manager.AskDelete(row.index)
                    }
                }
            }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 120 * ownPage.ratio
            visible: list.count === 0
            width: parent.width - 144 * ownPage.ratio
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Niciun citat al tău deocamdată. Scrie unul sau adaugă-le dintr-un fișier text, câte un citat pe rând."
            color: Theme.inactiveText
            font.family: Theme.sans
            font.pixelSize: Math.max(13, 40 * ownPage.ratio)
        }
    }

    overlays: [
        // The editor, over the list.
        Rectangle {
            id: editor
            objectName: "ownQuoteEditor"
            anchors.fill: parent
            visible: ownPage.manager.editorOpen
            color: Theme.background
            Accessible.role: Accessible.Dialog
            Accessible.name: ownPage.manager.editingExisting ? "Modifică citatul" : "Citat nou"
            onVisibleChanged: {
                if (visible) {
                    textInput.text = ownPage.manager.editorText
                    authorInput.text = ownPage.manager.editorAuthor
                    textInput.forceActiveFocus()
                }
            }
            MouseArea {
                anchors.fill: parent
                Accessible.ignored: true
            }
            Keys.onEscapePressed: ownPage.manager.CancelEditing()

            Column {
                anchors.top: parent.top
                anchors.topMargin: 120 * ownPage.ratio
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width - 140 * ownPage.ratio
                spacing: 36 * ownPage.ratio

                Text {
                    text: editor.Accessible.name
                    color: Theme.accent
                    font.family: Theme.serif
                    font.pixelSize: Math.max(18, 64 * ownPage.ratio)
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    text: "Citatul"
                    color: Theme.softText
                    font.family: Theme.sans
                    font.pixelSize: Math.max(12, 36 * ownPage.ratio)
                }
                ScrollView {
                    id: textScroll
                    width: parent.width
                    height: Math.max(120, 520 * ownPage.ratio)
                    // The frame is the scroll view's: a text area's own background scrolls
                    // and widens with its text, and was cut at the right edge.
                    background: Rectangle {
                        radius: 24 * ownPage.ratio
                        color: Theme.surface
                        border.color: ownPage.manager.editorError !== "" ? Theme.accent
                                                                         : Theme.inactiveButton
                    }
                    TextArea {
                        id: textInput
                        objectName: "ownQuoteTextInput"
                        wrapMode: TextEdit.Wrap
                        color: Theme.text
                        placeholderText: "Scrie citatul; Enter trece pe un rând nou."
                        placeholderTextColor: Theme.inactiveText
                        font.family: Theme.serif
                        font.pixelSize: Math.max(14, 44 * ownPage.ratio)
                        Accessible.name: "Citatul"
                        KeyNavigation.tab: authorInput
                        width: textScroll.availableWidth
                        background: null
                    }
                }
                Text {
                    text: "Autorul (nu e obligatoriu)"
                    color: Theme.softText
                    font.family: Theme.sans
                    font.pixelSize: Math.max(12, 36 * ownPage.ratio)
                }
                TextField {
                    id: authorInput
                    objectName: "ownQuoteAuthorInput"
                    width: parent.width
                    maximumLength: ownPage.manager.authorMaxLength
                    color: Theme.text
                    font.family: Theme.sans
                    font.pixelSize: Math.max(14, 42 * ownPage.ratio)
                    Accessible.name: "Autorul"
                    onAccepted: ownPage.manager.Save(textInput.text, authorInput.text)
                    background: Rectangle {
                        radius: 24 * ownPage.ratio
                        color: Theme.surface
                        border.color: Theme.inactiveButton
                    }
                }
                Text {
                    objectName: "ownQuoteError"
                    width: parent.width
                    visible: text !== ""
                    text: ownPage.manager.editorError
                    wrapMode: Text.Wrap
                    color: Theme.accent
                    font.family: Theme.sans
                    font.pixelSize: Math.max(12, 36 * ownPage.ratio)
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                Row {
                    anchors.right: parent.right
                    spacing: 30 * ownPage.ratio
                    PillButton {
                        objectName: "cancelOwnQuote"
                        ratio: ownPage.ratio
                        filled: false
                        text: "Renunță"
                        onClicked: ownPage.manager.CancelEditing()
                    }
                    PillButton {
                        objectName: "saveOwnQuote"
                        ratio: ownPage.ratio
                        text: "Salvează"
                        onClicked: ownPage.manager.Save(textInput.text, authorInput.text)
                    }
                }
            }
        },
        // Asks before a quote goes; the toast after it brings the quote back.
        ConfirmationDialog {
            id: deleteQuestion
            objectName: "ownQuoteDeleteModal"
            overlay: ownPage.manager.deleteDialog
            title: "Ștergi acest citat?"
            detail: "Îl poți aduce înapoi din mesajul care apare după ștergere."
            confirmText: "Șterge"
            cancelName: "cancelOwnQuoteDelete"
            confirmName: "confirmOwnQuoteDelete"
            Keys.onEscapePressed: ownPage.manager.CancelDelete()
            onVisibleChanged: if (visible) deleteQuestion.focusAnswer()
            onCancelled: ownPage.manager.CancelDelete()
            onConfirmed: ownPage.manager.ConfirmDelete()
        },
        // What a file would add, skip and refuse, before anything is stored.
        ConfirmationDialog {
            id: importCounts
            objectName: "ownQuotesImportPreview"
            overlay: ownPage.manager.importPreview
            title: ownPage.manager.previewSummary
            detail: ownPage.manager.previewRefused
            cancelText: ownPage.manager.previewAdds ? "Renunță" : "Închide"
            confirmText: "Adaugă"
            confirmShown: ownPage.manager.previewAdds
            cancelName: "cancelOwnQuotesImport"
            confirmName: "confirmOwnQuotesImport"
            Keys.onEscapePressed: ownPage.manager.CancelImport()
            onVisibleChanged: if (visible) importCounts.focusAnswer()
            onCancelled: ownPage.manager.CancelImport()
            onConfirmed: ownPage.manager.ConfirmImport()
        },
        FileDialog {
            id: importDialog
            // Qt has no Romanian for its own dialog's buttons.
            acceptLabel: "Deschide"
            rejectLabel: "Renunță"
            objectName: "ownQuotesImportDialog"
            title: "Adaugă citate dintr-un fișier"
            fileMode: FileDialog.OpenFile
            nameFilters: ["Citate (*.txt *.csv)", "Toate fișierele (*)"]
            onAccepted: ownPage.manager.PreviewImport(selectedFile)
        }
    ]
}
