pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import Tovi

// The settings page: background music, the templates in full screen, the other settings
// pages, and the links to the store, the contact address and the server's pages.
PageFrame {
    id: settingsPage

    required property SettingsScope scope
    readonly property SettingsManager manager: scope.settings

    objectName: "Settings"
    title: "Setări"
    header.backShown: false

    Connections {
        target: settingsPage.manager
        function onScrollsReset() {
            flick.contentY = 0
            music.resetScroll()
            templates.resetScroll()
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
            topPadding: 20 * settingsPage.ratio
            bottomPadding: 90 * settingsPage.ratio
            spacing: 60 * settingsPage.ratio

            MusicSection {
                id: music
                width: parent.width
                manager: settingsPage.manager
            }
            TemplateSection {
                id: templates
                width: parent.width
                manager: settingsPage.manager
            }
            SettingsSection {
                width: parent.width
                title: "Preferințe"

                SwitchRow {
                    objectName: "trayToggle"
                    visible: settingsPage.scope.hasTray
                    height: visible ? implicitHeight : 0
                    checked: settingsPage.scope.keepInTray
                    label: "Rămâi în zona de notificare"
                    detail: "La închiderea ferestrei, citatul zilei rămâne la îndemână"
                    onToggled: on => settingsPage.scope.ToggleKeepInTray(on)
                }
                SettingsRow {
                    objectName: "openGestures"
                    label: "Gesturi"
                    detail: "Atingere dublă, glisare, apăsare lungă"
                    opens: PagesManipulator.Gestures
                    onClicked: settingsPage.manager.OpenPage(opens)
                }
                SettingsRow {
                    objectName: "openNotifications"
                    label: "Notificări"
                    detail: "Citate la orele alese de tine"
                    opens: PagesManipulator.Notifications
                    onClicked: settingsPage.manager.OpenPage(opens)
                }
                SettingsRow {
                    objectName: "openUpdates"
                    label: "Actualizări"
                    detail: "Lista de citate"
                    opens: PagesManipulator.Updates
                    onClicked: settingsPage.manager.OpenPage(opens)
                }
                SettingsRow {
                    objectName: "openRequest"
                    label: "Trimite un citat"
                    detail: "Propune un citat al tău"
                    opens: PagesManipulator.Request
                    onClicked: settingsPage.manager.OpenPage(opens)
                }
                SwitchRow {
                    objectName: "ownQuotesToggle"
                    checked: settingsPage.scope.includeOwnQuotes
                    label: "Include citatele mele"
                    detail: "Citatele tale apar și pe pagina de start"
                    onToggled: on => settingsPage.scope.ToggleIncludeOwnQuotes(on)
                }
            }
            AboutSection {
                width: parent.width
                manager: settingsPage.manager
                credits: settingsPage.scope.credits
            }
        }
    }

    overlays: [
        // The confirmation before the user's own file leaves the list.
        ConfirmationDialog {
            objectName: "removeMusicDialog"
            overlay: settingsPage.manager.customMusicCard.modal
            title: "Elimini melodia ta din listă?"
            detail: "Fișierul rămâne pe dispozitiv."
            cancelText: "Anulează"
            confirmText: "Elimină"
            cancelName: "cancelRemoveMusic"
            confirmName: "confirmRemoveMusic"
            onCancelled: settingsPage.manager.customMusicCard.CancelRemoveMusic()
            onConfirmed: settingsPage.manager.customMusicCard.ConfirmRemoveMusic()
        },
        TemplatePreview {
            manager: settingsPage.manager
        },
        // The desktop's file dialog, for the picker that the window draws. The scope hands
        // the picker over as a plain object (the settings library does not know the
        // desktop's classes), so the linter cannot see its members.
        FileDialog {
            id: fileDialog
            // Qt has no Romanian for its own dialog's buttons.
            acceptLabel: "Alege"
            rejectLabel: "Renunță"
            title: "Alege o melodie"
            nameFilters: settingsPage.scope.fileDialog ? settingsPage.scope.fileDialog.nameFilters : [] // qmllint disable
            currentFolder: settingsPage.scope.fileDialog ? settingsPage.scope.fileDialog.startFolder : "" // qmllint disable
            onAccepted: settingsPage.scope.fileDialog.Accept(selectedFile) // qmllint disable
            onRejected: settingsPage.scope.fileDialog.Cancel() // qmllint disable
        },
        Connections {
            target: settingsPage.scope.fileDialog
            ignoreUnknownSignals: true
            function onOpenChanged() {
                if (settingsPage.scope.fileDialog.open && !settingsPage.fileDialogs.Open(fileDialog)) // qmllint disable
                    settingsPage.scope.fileDialog.Cancel() // qmllint disable
            }
        }
    ]
}
