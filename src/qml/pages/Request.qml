pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tovi

// The quote submission form: six inputs, error and message rows that come and go under
// them, the submit button and the overlay while the form is being sent.
PageFrame {
    id: page

    required property ClientScope scope
    readonly property RequestsHandler form: scope.requests

    objectName: "Request"
    title: "Trimite un citat"
    onBack: page.scope.LeaveForm()

    Flickable {
        id: fieldsScroll
        objectName: "fieldsScrollrect"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: rows.height + 120 * page.ratio
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Connections {
            target: page.form
            function onScrollToTop() { fieldsScroll.contentY = 0 }
        }

        Column {
            id: rows
            objectName: "scrollContent"
            x: 80 * page.ratio
            y: 40 * page.ratio
            width: fieldsScroll.width - 160 * page.ratio
            spacing: 44 * page.ratio

            Repeater {
                model: page.form.rows
                // One row of the form: the piece its kind names is the one shown.
                delegate: Column {
                    id: row
                    required property string kind
                    required property string text
                    readonly property bool isInput: kind === "fullName" || kind === "age"
                                                    || kind === "email" || kind === "hashtag"
                                                    || kind === "instagram" || kind === "quote"
                    width: rows.width

                    Text {
                        visible: row.kind === "title"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: "Ai un citat al tău? Trimite-l, iar după ce îl citim îl putem adăuga în listă."
                        color: Theme.softText
                        font.family: Theme.sans
                        font.pixelSize: Math.max(13, 40 * page.ratio)
                        lineHeight: 1.2
                    }
                    Text {
                        objectName: visible ? row.kind : ""
                        visible: row.kind === "emailError" || row.kind === "quoteError"
                                 || row.kind === "message"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: row.text
                        color: row.kind === "message" ? Theme.inactiveText : Theme.accent
                        font.family: Theme.sans
                        font.pixelSize: Math.max(12, 36 * page.ratio)
                        Accessible.role: Accessible.AlertMessage
                        Accessible.name: text
                    }
                    RequestField {
                        visible: row.isInput
                        width: parent.width
                        kind: row.kind
                        form: page.form
                    }
                    Clickable {
                        id: submit
                        objectName: visible ? "submitButton" : ""
                        visible: row.kind === "submit"
                        width: parent.width
                        height: Math.max(44, 140 * page.ratio)
                        text: "Trimite"
                        ringRadius: height / 2 + 6 * page.ratio
                        // Once the fields are filled in as the form asks.
                        opens: PagesManipulator.RequestSubmit
                        onClicked: page.form.SubmitForm()
                        contentItem: Text {
                            text: submit.text
                            color: page.form.submitTextColor
                            font.family: Theme.sans
                            font.bold: true
                            font.pixelSize: Math.max(15, 46 * page.ratio)
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        background: Rectangle {
                            objectName: "submitBtnImage"
                            radius: height / 2
                            color: submit.down ? Qt.darker(page.form.submitColor, 1.15)
                                               : page.form.submitColor
                        }
                    }
                }
            }
        }
    }

    overlays: [
        // Covers the form while it is sent.
        Rectangle {
            objectName: "loadingPage"
            anchors.fill: parent
            color: Theme.busyVeil
            visible: page.form.loadingShown
            // Not a control: it only keeps taps from the form while it is sent.
            MouseArea {
                anchors.fill: parent
                Accessible.ignored: true
            }
            Column {
                anchors.centerIn: parent
                spacing: 40 * page.ratio
                BusyIndicator {
                    anchors.horizontalCenter: parent.horizontalCenter
                    running: parent.parent.visible
                }
                Text {
                    text: "Se trimite…"
                    color: Theme.softText
                    font.family: Theme.sans
                    font.pixelSize: Math.max(14, 42 * page.ratio)
                }
            }
        }
    ]
}
