import QtQuick
import Tovi

// The settings page's links: the store, the contact address, the server's pages and the
// app's social pages.
SettingsSection {
    id: section

    required property SettingsManager manager
    required property CreditsUIManager credits

    title: "Despre"

    SettingsRow {
        objectName: "evaluate"
        label: "Evaluează aplicația"
        onClicked: section.manager.Evaluate()
    }
    SettingsRow {
        objectName: "contactUs"
        label: "Scrie-ne"
        onClicked: section.manager.ContactUs()
    }
    SettingsRow {
        objectName: "policy"
        label: "Politica de confidențialitate"
        onClicked: section.manager.Policy()
    }
    SettingsRow {
        objectName: "terms"
        label: "Termeni și condiții"
        onClicked: section.manager.Terms()
    }
    SettingsRow {
        objectName: "facebook"
        label: "Facebook"
        onClicked: section.credits.FacebookRedirect("tovi.citate")
    }
    SettingsRow {
        objectName: "instagram"
        label: "Instagram"
        onClicked: section.credits.InstagramRedirect("tovi.citate")
    }
}
