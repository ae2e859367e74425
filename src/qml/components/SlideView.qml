import QtQuick
import Tovi

// One onboarding slide: a picture, a title and a few lines.
Item {
    id: slide

    required property OnBoardingSlide slideState
    required property real ratio
    property alias icon: picture.source
    property alias title: heading.text
    property alias body: text.text

    visible: slideState.shown
    opacity: slideState.opacity

    Column {
        anchors.centerIn: parent
        width: parent.width - 160 * slide.ratio
        spacing: 50 * slide.ratio

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 300 * slide.ratio
            height: width
            radius: width / 2
            color: Theme.surface
            border.color: Theme.slideRing
            border.width: Math.max(1, 3 * slide.ratio)

            Image {
                id: picture
                anchors.centerIn: parent
                width: 150 * slide.ratio
                height: width
                sourceSize.width: Math.round(width)
                sourceSize.height: Math.round(height)
            }
        }
        Text {
            id: heading
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.text
            font.family: Theme.serif
            font.pixelSize: 78 * slide.ratio
        }
        Text {
            id: text
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.softText
            font.family: Theme.sans
            font.pixelSize: 44 * slide.ratio
            lineHeight: 1.35
        }
    }
}
