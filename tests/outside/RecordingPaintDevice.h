#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>

namespace zivo::test {

// A page-sized paint device that keeps the texts painted on each page, in painting order, so that
// tests can read what the report renderer put where.
class RecordingPaintDevice : public QPaintDevice
{
public:
    RecordingPaintDevice(double widthMm, double heightMm, int dpi = 1200)
        : m_widthMm(widthMm), m_heightMm(heightMm), m_dpi(dpi)
    {}

    QPaintEngine *paintEngine() const override { return &m_engine; }

    bool newPage()
    {
        m_engine.pages.append(QStringList());
        return true;
    }
    int pageCount() const { return int(m_engine.pages.size()); }
    // The text items of a page as drawn (a line of a cell is one or more items).
    QStringList items(int page) const { return m_engine.pages.at(page); }
    // The page's texts run together, for looking up texts that may be drawn in several items.
    QString text(int page) const { return m_engine.pages.at(page).join(QString()); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return int(m_widthMm * m_dpi / 25.4);
        case PdmHeight:
            return int(m_heightMm * m_dpi / 25.4);
        case PdmWidthMM:
            return int(m_widthMm);
        case PdmHeightMM:
            return int(m_heightMm);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmNumColors:
            return 0xffffff;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override
        {
            pages = {QStringList()};
            return true;
        }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawRects(const QRectF *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { pages.last() << item.text(); }
        Type type() const override { return QPaintEngine::User; }

        QList<QStringList> pages;
    };

    double m_widthMm;
    double m_heightMm;
    int m_dpi;
    mutable Engine m_engine;
};

} // namespace zivo::test
