import QtQuick
import Tovi

// One background template with a quote on it, drawn from the catalog: the same item serves
// thumbnails, previews and the picture capture.
Loader {
    id: view

    required property TemplatePrefab prefab
    required property TemplateCatalog catalog

    sourceComponent: catalog.templates[Math.max(0, Math.min(prefab.templateId,
                                                              catalog.count - 1))]
    onLoaded: item.mainText = Qt.binding(() => view.prefab.mainText)
}
