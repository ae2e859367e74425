#pragma once

#include "BackgroundTemplate.h"

namespace home {

// Deep forest green with leafy sprigs reaching in from two corners; cream serif type.
class ForestTemplate : public BackgroundTemplate {
public:
    void Paint(QPainter& painter, const QSizeF& size, const QuoteParts& parts) const override;
};

} // namespace home
