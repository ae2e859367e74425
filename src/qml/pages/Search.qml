pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tovi

// The search page: the start view with the input, or the results with their list.
Item {
    id: searchPage

    required property SearchScope scope
    readonly property SearchQuoteManager search: scope.search
    readonly property real ratio: Theme.ratio

    objectName: "Search"
    Accessible.role: Accessible.Pane
    Accessible.name: "Caută"
    visible: scope.page.shown
    opacity: scope.page.opacity

    Connections {
        target: searchPage.search
        function onInputFocusRequested() { input.forceActiveFocus() }
    }

    // --- the start view -------------------------------------------------------------
    Item {
        id: startView
        objectName: "startSearching"
        anchors.fill: parent
        visible: searchPage.search.startSearching.shown

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 72 * searchPage.ratio
            y: 230 * searchPage.ratio
            spacing: 40 * searchPage.ratio

            Text {
                text: "Caută"
                color: Theme.accent
                font.family: Theme.serif
                font.pixelSize: Math.max(22, 84 * searchPage.ratio)
            }
            Text {
                width: parent.width
                text: "Un cuvânt sau o parte dintr-o frază, cu sau fără diacritice."
                color: Theme.softText
                wrapMode: Text.Wrap
                font.family: Theme.sans
                font.pixelSize: Math.max(13, 40 * searchPage.ratio)
            }
            TextField {
                id: input
                objectName: "searchInput"
                width: parent.width
                height: Math.max(44, 140 * searchPage.ratio)
                text: searchPage.search.searchInput
                onTextEdited: searchPage.search.searchInput = text
                placeholderText: "Scrie aici…"
                placeholderTextColor: Theme.inactiveText
                color: Theme.text
                font.family: Theme.sans
                font.pixelSize: Math.max(15, 46 * searchPage.ratio)
                leftPadding: 50 * searchPage.ratio
                Accessible.name: "Textul căutat"
                Keys.onReturnPressed: searchPage.search.ReturnKeyPressed()
                Keys.onEnterPressed: searchPage.search.ReturnKeyPressed()
                background: Rectangle {
                    radius: height / 2
                    color: Theme.surface
                    border.color: input.activeFocus ? Theme.accent : Theme.inactiveButton
                }
            }
            PillButton {
                objectName: "searchButton"
                anchors.right: parent.right
                ratio: searchPage.ratio
                text: "Caută"
                onClicked: searchPage.search.BeginSearch()
            }
        }
    }

    // --- the results view -----------------------------------------------------------
    Item {
        id: resultView
        objectName: "resultSearching"
        anchors.fill: parent
        visible: searchPage.search.resultSearching.shown

        IconButton {
            id: back
            objectName: "searchAgain"
            anchors.left: parent.left
            anchors.leftMargin: 50 * searchPage.ratio
            anchors.top: parent.top
            anchors.topMargin: 70 * searchPage.ratio
            ratio: searchPage.ratio * 0.8
            text: "Caută din nou"
            path: Theme.backPath
            onClicked: searchPage.search.SelectSearchInput()
        }
        Column {
            id: header
            anchors.left: back.right
            anchors.leftMargin: 30 * searchPage.ratio
            anchors.right: parent.right
            anchors.rightMargin: 72 * searchPage.ratio
            anchors.verticalCenter: back.verticalCenter
            spacing: 6 * searchPage.ratio
            Text {
                objectName: "searchedKeyword"
                width: parent.width
                text: searchPage.search.searchedKeywordText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.text
                font.family: Theme.serif
                font.pixelSize: Math.max(16, 54 * searchPage.ratio)
            }
            Text {
                objectName: "resultCount"
                text: searchPage.search.resultCountText
                color: Theme.accent
                font.family: Theme.sans
                font.pixelSize: Math.max(12, 36 * searchPage.ratio)
            }
        }

        ListView {
            id: results
            objectName: "SearchResultsContent"
            anchors.top: back.bottom
            anchors.topMargin: 50 * searchPage.ratio
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            reuseItems: true
            model: searchPage.search.searchAdapter
            boundsBehavior: Flickable.StopAtBounds
            Component.onCompleted: searchPage.search.searchAdapter.viewInitialized = true
            Component.onDestruction: searchPage.search.searchAdapter.viewInitialized = false
            // Any movement of the list closes open rows: a drag, a flick, the mouse wheel.
            onMovingChanged: if (moving) searchPage.search.ResetPrefabsOnDrag()
            ScrollIndicator.vertical: ScrollIndicator {}

            delegate: SearchResultRow {
                width: results.width
                adapter: searchPage.search.searchAdapter
                ratio: searchPage.ratio
            }
        }
    }
}
