import QtQuick

// The picture backgrounds the user can choose from, in the order they are offered.
// names[i] is the label for templates[i]; both lists always have the same length.
//
//     TemplateCatalog { id: catalog }
//     Repeater {
//         model: catalog.count
//         Loader {
//             width: 300; height: 300
//             sourceComponent: catalog.templates[index]
//             onLoaded: item.mainText = Qt.binding(() => quoteText)
//         }
//     }
QtObject {
    readonly property list<Component> templates: [
        Component { TemplateGold {} },
        Component { TemplateDawn {} },
        Component { TemplateSea {} },
        Component { TemplatePaper {} },
        Component { TemplateGeometric {} },
        Component { TemplateForest {} }
    ]
    readonly property var names: ["Aur", "Zori", "Mare", "Hârtie", "Geometric", "Pădure"]
    readonly property int count: templates.length
}
