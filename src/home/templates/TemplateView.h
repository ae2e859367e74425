#pragma once

#include <QQuickPaintedItem>

namespace home {

// Template `templateId` with `mainText` on it, painted at the item's size: thumbnails,
// previews and the settings page's pictures. `layoutWidth`, when set, lays the picture out
// at that width and shrinks it to the item, so a small copy shows the text as a large one
// does.
class TemplateView : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(int templateId READ templateId WRITE setTemplateId NOTIFY templateIdChanged)
    Q_PROPERTY(QString mainText READ mainText WRITE setMainText NOTIFY mainTextChanged)
    Q_PROPERTY(double layoutWidth READ layoutWidth WRITE setLayoutWidth NOTIFY layoutWidthChanged)

public:
    explicit TemplateView(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    int templateId() const { return m_templateId; }
    void setTemplateId(int templateId);
    QString mainText() const { return m_mainText; }
    void setMainText(const QString& mainText);
    double layoutWidth() const { return m_layoutWidth; }
    void setLayoutWidth(double layoutWidth);

Q_SIGNALS:
    void templateIdChanged();
    void mainTextChanged();
    void layoutWidthChanged();

private:
    int m_templateId = 0;
    QString m_mainText;
    double m_layoutWidth = 0;
};

} // namespace home
