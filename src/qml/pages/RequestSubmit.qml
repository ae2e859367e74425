import QtQuick
import Tovi

// What became of a sent quote: a title, a message and the way back to the form.
PageFrame {
    id: page

    required property ClientScope scope
    readonly property RequestsHandler form: scope.requests

    objectName: "RequestSubmit"
    title: "Trimite un citat"
    Accessible.name: form.bigTitle || "Trimiterea citatului"
    // The way on is one of the buttons below, home among them.
    header.backShown: false

    Column {
        anchors.centerIn: parent
        width: parent.width - 200 * page.ratio
        spacing: 60 * page.ratio

        Text {
            objectName: "bigTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.form.bigTitle
            color: Theme.accent
            font.family: Theme.serif
            font.pixelSize: Math.max(26, 110 * page.ratio)
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "infoText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.form.infoText
            color: Theme.softText
            font.family: Theme.sans
            font.pixelSize: Math.max(14, 44 * page.ratio)
            lineHeight: 1.25
        }
        PillButton {
            objectName: "tryAgainBtn"
            anchors.horizontalCenter: parent.horizontalCenter
            ratio: page.ratio
            visible: page.form.tryAgainShown
            text: "Încearcă din nou"
            onClicked: page.form.TryAgain()
        }
        PillButton {
            objectName: "sendMoreBtn"
            anchors.horizontalCenter: parent.horizontalCenter
            ratio: page.ratio
            visible: page.form.sendMoreShown
            text: "Trimite încă un citat"
            onClicked: page.form.SendMore()
        }
        PillButton {
            objectName: "resultHomeBtn"
            anchors.horizontalCenter: parent.horizontalCenter
            ratio: page.ratio
            filled: false
            text: "Înapoi acasă"
            opens: PagesManipulator.Home
            onClicked: page.scope.GoHome()
        }
    }
}
