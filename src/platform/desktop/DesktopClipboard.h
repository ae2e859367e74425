/*
 * Puts text on the system clipboard through Qt, which needs a running QGuiApplication.
 */
#pragma once

#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

class DesktopClipboard : public Clipboard {
public:
    void SetText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
};

} // namespace platform
