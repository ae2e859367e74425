#pragma once

#include "BackgroundTemplate.h"

namespace home {

// Deep sea: a navy-to-teal diagonal with translucent overlapping discs, white sans type.
class SeaTemplate : public BackgroundTemplate {
public:
    void Paint(QPainter& painter, const QSizeF& size, const QuoteParts& parts) const override;
};

} // namespace home
