pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Tovi

// The search page: the start view with the input, or the results with their list.
PageFrame {
    id: searchPage

    required property SearchScope scope
    readonly property SearchQuoteManager search: scope.search
    readonly property bool resultsShown: search.resultSearching.shown

    objectName: "Search"
    // The start view's title, or the searched words over the results.
    title: resultsShown ? search.searchedKeywordText : "Caută"
    Accessible.name: "Caută"
    header.titleName: resultsShown ? "searchedKeyword" : ""
    header.backShown: resultsShown
    header.backName: "searchAgain"
    header.backLabel: "Caută din nou"
    onBack: searchPage.search.SelectSearchInput()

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
            y: 10 * searchPage.ratio
            spacing: 40 * searchPage.ratio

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

        Text {
            id: resultCount
            objectName: "resultCount"
            x: Theme.pageMargin * searchPage.ratio
            y: 10 * searchPage.ratio
            text: searchPage.search.resultCountText
            color: Theme.accent
            font.family: Theme.sans
            font.pixelSize: Math.max(12, 36 * searchPage.ratio)
        }

        ListView {
            id: results
            objectName: "SearchResultsContent"
            anchors.top: resultCount.bottom
            anchors.topMargin: 40 * searchPage.ratio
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
