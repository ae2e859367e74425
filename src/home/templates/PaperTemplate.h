#pragma once

#include "BackgroundTemplate.h"

namespace home {

// Cream laid paper with fibres and a soft aged edge; brown italic serif like ink.
class PaperTemplate : public BackgroundTemplate {
public:
    void Paint(QPainter& painter, const QSizeF& size, const QuoteParts& parts) const override;
};

} // namespace home
