pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import Tovi

// The settings page: background music, the templates in full screen, the other settings
// pages, and the links to the store, the contact address and the server's pages.
Rectangle {
    id: page

    required property SettingsScope scope
    required property FileDialogOpener fileDialogs
    readonly property SettingsManager manager: scope.settings
    readonly property CustomMusicCardPrefab custom: manager.customMusicCard
    readonly property real ratio: Theme.ratio

    objectName: "Settings"
    Accessible.role: Accessible.Pane
    Accessible.name: "Setări"
    color: Theme.background
    visible: scope.page.shown
    opacity: scope.page.opacity

    Connections {
        target: page.manager
        function onScrollsReset() {
            flick.contentY = 0
            musicRow.contentX = 0
            templateRow.contentX = 0
        }
    }

    Flickable {
        id: flick
        objectName: "settingsScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            width: flick.width
            topPadding: 70 * page.ratio
            bottomPadding: 90 * page.ratio
            spacing: 60 * page.ratio

            Text {
                x: 60 * page.ratio
                text: "Setări"
                color: Theme.text
                font.family: Theme.serif
                font.pixelSize: Math.max(22, 80 * page.ratio)
            }

            SettingsSection {
                width: parent.width
                title: "Muzică"

                SwitchRow {
                    objectName: "musicToggle"
                    box: page.manager.musicToggle
                    toggler: page.manager.musicToggler
                    label: "Muzică de fundal"
                    detail: "Melodii liniștite cât citești"
                }
                Item {
                    objectName: "musicEntries"
                    width: parent.width
                    height: visible ? 400 * page.ratio : 0
                    visible: page.manager.musicEntriesShown

                    Flickable {
                        id: musicRow
                        objectName: "musicRow"
                        anchors.fill: parent
                        contentWidth: cards.width + 80 * page.ratio
                        contentHeight: height
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true

                        Row {
                            id: cards
                            x: 40 * page.ratio
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 30 * page.ratio

                            Repeater {
                                // The linter of Qt 6.4 cannot see the item type of a C++ list of objects.
                                model: page.manager.musicCards // qmllint disable type
                                delegate: MusicCard {
                                    id: card
                                    required property MusicCardPrefab modelData
                                    objectName: "musicCard" + modelData.index
                                    entry: modelData
                                    offset: modelData.index === 0 ? page.custom.cardOffset : 0
                                    onClicked: page.manager.PlayMusic(modelData.index)

                                    IconButton {
                                        objectName: "removeMusic"
                                        visible: card.modelData.index === 0
                                        anchors.right: parent.right
                                        anchors.top: parent.top
                                        anchors.margins: 20 * page.ratio
                                        ratio: page.ratio * 0.55
                                        text: "Elimină melodia"
                                        path: Theme.iconRemove
                                        onClicked: page.custom.OpenRemoveButton()
                                    }
                                }
                            }
                            // The way to one audio file of the user's own.
                            Rectangle {
                                objectName: "addMusic"
                                width: 300 * page.ratio
                                height: width
                                radius: 36 * page.ratio
                                color: "transparent"
                                border.color: Theme.quietButtonBorder
                                border.width: 1
                                Accessible.role: Accessible.Button
                                Accessible.name: "Adaugă melodia ta"
                                activeFocusOnTab: true
                                Keys.onReturnPressed: page.manager.AddCustomMusic()
                                Keys.onEnterPressed: page.manager.AddCustomMusic()
                                Keys.onSpacePressed: page.manager.AddCustomMusic()

                                FocusRing {}

                                Column {
                                    anchors.centerIn: parent
                                    spacing: 16 * page.ratio
                                    Icon {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        width: 80 * page.ratio
                                        height: width
                                        color: Theme.accent
                                        path: Theme.iconAdd
                                    }
                                    Text {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: "Melodia ta"
                                        color: Theme.softText
                                        font.family: Theme.sans
                                        font.pixelSize: Math.max(11, 32 * page.ratio)
                                    }
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: page.manager.AddCustomMusic()
                                }
                            }
                        }
                    }
                }
            }

            SettingsSection {
                width: parent.width
                title: "Fundaluri"

                Flickable {
                    id: templateRow
                    objectName: "templateRow"
                    width: parent.width
                    height: 420 * page.ratio
                    contentWidth: thumbnails.width + 80 * page.ratio
                    contentHeight: height
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    Row {
                        id: thumbnails
                        x: 40 * page.ratio
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 30 * page.ratio
                        Repeater {
                            model: page.manager.templatePrefabs // qmllint disable type
                            delegate: Item {
                                id: thumbnail
                                required property TemplatePrefab modelData
                                objectName: "settingsTemplate" + modelData.templateId
                                width: 340 * page.ratio
                                height: width
                                // A template's vignette is drawn past the row's clip: the ones
                                // scrolled out of the row are not drawn at all (opacity, so the
                                // row keeps its places).
                                opacity: thumbnails.x + x + width > templateRow.contentX &&
                                         thumbnails.x + x < templateRow.contentX + templateRow.width
                                         ? 1 : 0
                                Accessible.role: Accessible.Button
                                Accessible.name: "Fundalul " + (modelData.templateId + 1)
                                activeFocusOnTab: true
                                Keys.onReturnPressed: modelData.PreviewThisTemplate()
                                Keys.onEnterPressed: modelData.PreviewThisTemplate()
                                Keys.onSpacePressed: modelData.PreviewThisTemplate()

                                FocusRing {}

                                // Laid out at the preview's size and drawn small, so the
                                // quote sits on it as it will in full screen.
                                TemplateView {
                                    anchors.fill: parent
                                    layoutWidth: 1080 * page.ratio
                                    templateId: thumbnail.modelData.templateId
                                    mainText: thumbnail.modelData.mainText
                                }
                                Rectangle {
                                    anchors.fill: parent
                                    color: "transparent"
                                    radius: 24 * page.ratio
                                    border.color: Theme.darkBorder
                                    border.width: 1
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: thumbnail.modelData.PreviewThisTemplate()
                                }
                            }
                        }
                    }
                }
            }

            SettingsSection {
                width: parent.width
                title: "Preferințe"

                SwitchRow {
                    objectName: "trayToggle"
                    visible: page.scope.hasTray
                    height: visible ? implicitHeight : 0
                    box: page.scope.trayToggle
                    toggler: page.scope.trayToggler
                    label: "Rămâi în zona de notificare"
                    detail: "La închiderea ferestrei, citatul zilei rămâne la îndemână"
                }
                SettingsRow {
                    objectName: "openGestures"
                    label: "Gesturi"
                    detail: "Atingere dublă, glisare, apăsare lungă"
                    onClicked: page.manager.OpenPage(PagesManipulator.Gestures)
                }
                SettingsRow {
                    objectName: "openNotifications"
                    label: "Notificări"
                    detail: "Citate la orele alese de tine"
                    onClicked: page.manager.OpenPage(PagesManipulator.Notifications)
                }
                SettingsRow {
                    objectName: "openUpdates"
                    label: "Actualizări"
                    detail: "Lista de citate"
                    onClicked: page.manager.OpenPage(PagesManipulator.Updates)
                }
                SettingsRow {
                    objectName: "openRequest"
                    label: "Trimite un citat"
                    detail: "Propune un citat al tău"
                    onClicked: page.manager.OpenPage(PagesManipulator.Request)
                }
                SwitchRow {
                    objectName: "ownQuotesToggle"
                    box: page.scope.ownQuotesToggle
                    toggler: page.scope.ownQuotesToggler
                    label: "Include citatele mele"
                    detail: "Citatele tale apar și pe pagina de start"
                }
            }

            SettingsSection {
                width: parent.width
                title: "Despre"

                SettingsRow {
                    objectName: "evaluate"
                    label: "Evaluează aplicația"
                    onClicked: page.manager.Evaluate()
                }
                SettingsRow {
                    objectName: "contactUs"
                    label: "Scrie-ne"
                    onClicked: page.manager.ContactUs()
                }
                SettingsRow {
                    objectName: "policy"
                    label: "Politica de confidențialitate"
                    onClicked: page.manager.Policy()
                }
                SettingsRow {
                    objectName: "terms"
                    label: "Termeni și condiții"
                    onClicked: page.manager.Terms()
                }
                SettingsRow {
                    objectName: "facebook"
                    label: "Facebook"
                    onClicked: page.scope.credits.FacebookRedirect("tovi.citate")
                }
                SettingsRow {
                    objectName: "instagram"
                    label: "Instagram"
                    onClicked: page.scope.credits.InstagramRedirect("tovi.citate")
                }
            }
        }
    }

    // The confirmation before the user's own file leaves the list.
    Rectangle {
        objectName: "removeMusicDialog"
        anchors.fill: parent
        color: Theme.dialogBackdrop
        visible: page.custom.modalShown
        opacity: page.custom.modalOpacity

        MouseArea { anchors.fill: parent }
        Rectangle {
            anchors.centerIn: parent
            width: parent.width - 160 * page.ratio
            height: dialogColumn.implicitHeight + 120 * page.ratio
            radius: 40 * page.ratio
            color: Theme.surface
            border.color: Theme.darkBorder

            Column {
                id: dialogColumn
                anchors.centerIn: parent
                width: parent.width - 120 * page.ratio
                spacing: 50 * page.ratio
                Text {
                    width: parent.width
                    text: "Elimini melodia ta din listă?"
                    color: Theme.text
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    font.family: Theme.serif
                    font.pixelSize: Math.max(16, 50 * page.ratio)
                }
                Text {
                    width: parent.width
                    text: "Fișierul rămâne pe dispozitiv."
                    color: Theme.softText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    font.family: Theme.sans
                    font.pixelSize: Math.max(12, 36 * page.ratio)
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 40 * page.ratio
                    PillButton {
                        objectName: "cancelRemoveMusic"
                        ratio: page.ratio
                        filled: false
                        text: "Anulează"
                        onClicked: page.custom.CancelRemoveMusic()
                    }
                    PillButton {
                        objectName: "confirmRemoveMusic"
                        ratio: page.ratio
                        text: "Elimină"
                        onClicked: page.custom.ConfirmRemoveMusic()
                    }
                }
            }
        }
    }

    // A template in full screen, with the quote of the home page on it.
    Rectangle {
        objectName: "templatePreview"
        anchors.fill: parent
        color: Theme.background
        visible: page.manager.previewShown
        opacity: page.manager.previewOpacity

        MouseArea { anchors.fill: parent }
        Repeater {
            model: page.manager.templatePreviews // qmllint disable type
            delegate: TemplateView {
                required property TemplatePrefab modelData
                anchors.centerIn: parent
                width: Math.min(parent.width, parent.height)
                height: width
                templateId: modelData.templateId
                mainText: modelData.mainText
                visible: modelData.shown
            }
        }
        IconButton {
            objectName: "closeTemplatePreview"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: 50 * page.ratio
            ratio: page.ratio * 0.85
            text: "Închide"
            path: Theme.iconClose
            onClicked: page.manager.CloseTemplatePreview()
        }
    }

    // The desktop's file dialog, for the picker that the window draws. The scope hands the
    // picker over as a plain object (the settings library does not know the desktop's
    // classes), so the linter cannot see its members.
    FileDialog {
        id: fileDialog
        title: "Alege o melodie"
        nameFilters: page.scope.fileDialog ? page.scope.fileDialog.nameFilters : [] // qmllint disable
        currentFolder: page.scope.fileDialog ? page.scope.fileDialog.startFolder : "" // qmllint disable
        onAccepted: page.scope.fileDialog.Accept(selectedFile) // qmllint disable
        onRejected: page.scope.fileDialog.Cancel() // qmllint disable
    }
    Connections {
        target: page.scope.fileDialog
        ignoreUnknownSignals: true
        function onOpenChanged() {
            if (page.scope.fileDialog.open && !page.fileDialogs.Open(fileDialog)) // qmllint disable
                page.scope.fileDialog.Cancel() // qmllint disable
        }
    }
}
