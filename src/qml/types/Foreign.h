#pragma once

// Registers a C++ type the layouts see under `Name` in the Tovi module. The controllers'
// libraries do not link QtQml, so the registration lives here, one header per subsystem.
// None of these types is created from QML: the app's scopes make them and hand them over.

#include <QtQml/qqml.h>

#define TOVI_FOREIGN(Type, Name)                                                                   \
    struct Name##Foreign {                                                                         \
        Q_GADGET                                                                                   \
        QML_FOREIGN(Type)                                                                          \
        QML_NAMED_ELEMENT(Name)                                                                    \
        QML_UNCREATABLE("made by the app's scopes")                                                \
    }

// Registers a visual item the layouts create themselves under `Name` in the Tovi module.
#define TOVI_FOREIGN_ITEM(Type, Name)                                                              \
    struct Name##Foreign {                                                                         \
        Q_GADGET                                                                                   \
        QML_FOREIGN(Type)                                                                          \
        QML_NAMED_ELEMENT(Name)                                                                    \
    }
