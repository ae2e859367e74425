#pragma once

#include "BackgroundTemplate.h"

namespace home {

// Charcoal card with an art-deco gold frame and gold serif type.
class GoldTemplate : public BackgroundTemplate {
public:
    void Paint(QPainter& painter, const QSizeF& size, const QuoteParts& parts) const override;
};

} // namespace home
