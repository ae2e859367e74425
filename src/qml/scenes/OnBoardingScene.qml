pragma ComponentBehavior: Bound
import QtQuick
import Tovi

// The first-run slide show.
Item {
    id: scene

    required property OnBoardingUIManager manager
    readonly property real ratio: Theme.ratio

    objectName: "onBoardingScene"

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.onBoardingTop }
            GradientStop { position: 1; color: Theme.background }
        }
    }

    Item {
        id: slides
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: dots.top

        SlideView {
            objectName: "slide0"
            anchors.fill: parent
            // The linter of Qt 6.4 cannot see the item type of a C++ list of objects.
            slideState: scene.manager.sliderContents[0] // qmllint disable type
            ratio: scene.ratio
            icon: Theme.imageQuote
            title: "Un citat, pe rând"
            body: "Citește câte un gând bun odată. Cere unul nou când vrei și întoarce-te oricând la cele deja văzute."
        }
        SlideView {
            objectName: "slide1"
            anchors.fill: parent
            slideState: scene.manager.sliderContents[1] // qmllint disable type
            ratio: scene.ratio
            icon: Theme.imageHeart
            title: "Favoritele tale"
            body: "Păstrează citatele dragi în categorii alese de tine și regăsește-le cu o căutare care nu ține cont de diacritice."
        }
        SlideView {
            objectName: "slide2"
            anchors.fill: parent
            slideState: scene.manager.sliderContents[2] // qmllint disable type
            ratio: scene.ratio
            icon: Theme.imageBell
            title: "Ziua ta, cu Tovi"
            body: "Primește citate prin notificări la orele potrivite, salvează-le ca imagini frumoase și ascultă muzică liniștită."
        }
    }

    Row {
        id: dots
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: buttons.top
        anchors.bottomMargin: 90 * scene.ratio
        spacing: 24 * scene.ratio
        height: 15 * 2 * scene.ratio

        Repeater {
            model: scene.manager.sliderDots // qmllint disable type
            delegate: Rectangle {
                required property OnBoardingDot modelData
                required property int index
                objectName: "dot" + index
                anchors.verticalCenter: parent.verticalCenter
                width: modelData.size * 2.5 * scene.ratio
                height: width
                radius: width / 2
                color: modelData.color
                Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
            }
        }
    }

    Item {
        id: buttons
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 70 * scene.ratio
        height: next.implicitHeight

        PillButton {
            objectName: "backButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            ratio: scene.ratio
            filled: false
            text: "Înapoi"
            visible: scene.manager.progress > 0
            onClicked: scene.manager.BackInScene()
        }
        PillButton {
            id: next
            objectName: "nextButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            ratio: scene.ratio
            text: "Înainte"
            visible: scene.manager.nextButtonShown
            onClicked: scene.manager.NextInScene()
        }
        PillButton {
            objectName: "lastNextButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            ratio: scene.ratio
            text: "Să începem"
            visible: scene.manager.lastNextButtonShown
            onClicked: scene.manager.NextAnotherScene()
        }
    }
}
