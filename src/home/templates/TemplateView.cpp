/*
 * Draws a catalog template with its text, laid out at one width and scaled to the item's. The
 * setters store a value, signal the change and ask for a repaint, so paint works from stored state
 * alone. Setting an unchanged text or id ends early, which spares a repaint.
 */
#include "TemplateView.h"

#include "TemplateCatalog.h"

#include <QPainter>

namespace home {

TemplateView::TemplateView(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    // Every template covers its whole square.
    setOpaquePainting(true);
    setAntialiasing(true);
}

void TemplateView::paint(QPainter* painter)
{
    const qreal w = width();
    const qreal h = height();
    // A zero width would make the scale zero and the division of the height by it meaningless.
    if (w <= 0 || h <= 0)
        return;
    const qreal laidOut = m_layoutWidth > 0 ? m_layoutWidth : w;
    // An item 100 wide and 200 high with a layout width of 400 gets scale 0.25 and a layout of 400
    // by 800, so the proportions hold.
    const qreal scale = w / laidOut;
    painter->save();
    painter->scale(scale, scale);
    TemplateCatalog::Paint(*painter, m_templateId, QSizeF(laidOut, h / scale), m_mainText);
    painter->restore();
}

void TemplateView::setTemplateId(int templateId)
{
    if (templateId == m_templateId)
        return;
    m_templateId = templateId;
    Q_EMIT templateIdChanged();
    update();
}

void TemplateView::setMainText(const QString& mainText)
{
    if (mainText == m_mainText)
        return;
    m_mainText = mainText;
    Q_EMIT mainTextChanged();
    update();
}

void TemplateView::setLayoutWidth(double layoutWidth)
{
    if (qFuzzyCompare(layoutWidth, m_layoutWidth))
        return;
    m_layoutWidth = layoutWidth;
    Q_EMIT layoutWidthChanged();
    update();
}

} // namespace home
