#pragma once

#include "BackgroundTemplate.h"

namespace home {

// Warm sunrise: a striped sun rising out of the bottom edge, dark plum serif on top.
class DawnTemplate : public BackgroundTemplate {
public:
    void Paint(QPainter& painter, const QSizeF& size, const QuoteParts& parts) const override;
};

} // namespace home
