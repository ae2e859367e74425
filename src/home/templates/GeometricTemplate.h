#pragma once

#include "BackgroundTemplate.h"

namespace home {

// Midnight blue with clusters of gold triangles breaking in from two corners; bold white
// sans.
class GeometricTemplate : public BackgroundTemplate {
public:
    void Paint(QPainter& painter, const QSizeF& size, const QuoteParts& parts) const override;
};

} // namespace home
