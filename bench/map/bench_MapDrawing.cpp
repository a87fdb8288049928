// The map display's drawing styles. Strokes: n short polylines on a 1024 × 1024 image, each
// with its pen taken anew from map::PenCache_t::find and set on a gdi::BitmapRender_t, beside
// the same QPainter calls with one prebuilt QPen of the same look. Labels: n labels measured
// with map::FontCache_t::GetTextDimensions beside QFontMetricsF::horizontalAdvance of one
// font. Ratios at n and 10n.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MAP/linux/map_FontCache.h"
#include "MAP/linux/map_PenCache.h"
#include "MAP/map_Scale.h"

#include "GDI/gdi_Bitmap.h"
#include "GDI/gdi_Render.h"
#include "TDB/tdb_ProductSelection.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPen>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr int gcDrawingSide = 1024;

class DrawingBenchScale_t : public map::Scale_t, public map::GeoProjectorIntf_t
{
public:
    void AddListener(map::ScaleListener_t*) const override {}
    void RemoveListener(map::ScaleListener_t*) const override {}
    const map::GeoProjectorIntf_t& Projector() const override { return *this; }
    map::ScaleState_t State() const override { return map::ScaleState_t{826.0, {}}; }
    double SemicirclesPerPixel() const override { return 826.0; }
};

// Polylines of four points, each step up to 12 pixels.
const std::vector<gdi::Point_t>& Polylines(std::size_t count)
{
    static std::vector<gdi::Point_t> points;
    if (points.size() != count * 4)
    {
        std::mt19937 random(163);
        std::uniform_real_distribution<float> where(0.0f, gcDrawingSide);
        std::uniform_real_distribution<float> step(-12.0f, 12.0f);
        points.clear();
        for (std::size_t i = 0; i < count; ++i)
        {
            gdi::Point_t p(where(random), where(random));
            for (int k = 0; k < 4; ++k)
            {
                points.push_back(p);
                p = gdi::Point_t(p.x + step(random), p.y + step(random));
            }
        }
    }
    return points;
}

std::vector<std::wstring> Labels(std::size_t count)
{
    static const wchar_t* const streets[] = {L"Harbour Road", L"Main Street", L"Mill Lane",
                                             L"Station Avenue", L"Church Walk"};
    std::vector<std::wstring> labels;
    for (std::size_t i = 0; i < count; ++i)
        labels.push_back(std::to_wstring(i % 997) + L" " + streets[i % 5]);
    return labels;
}

// Pen type 3: solid, 4 wide; 14: dashed, 3 wide.
QPen PrebuiltPen(std::int64_t type)
{
    QPen pen(Qt::white, type == 3 ? 4.0 : 3.0);
    pen.setJoinStyle(Qt::RoundJoin);
    if (type == 3)
        pen.setCapStyle(Qt::RoundCap);
    else
    {
        pen.setColor(QColor(0x80, 0x80, 0x80));
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern({6.0, 3.5});
    }
    return pen;
}

void BM_Strokes_Ours(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(1));
    const std::vector<gdi::Point_t>& points = Polylines(count);
    const tdb::ProductSelection_t selection;
    const DrawingBenchScale_t scale;
    const map::PenCache_t cache(selection, scale, false);
    const auto type = static_cast<map::PenCache_t::PenType_t>(state.range(0));
    gdi::Bitmap_t bitmap(gcDrawingSide, gcDrawingSide);
    for (auto _ : state)
    {
        gdi::BitmapRender_t render(bitmap);
        for (std::size_t i = 0; i < count; ++i)
        {
            render.SetPen(cache.find(type));
            render.StrokePolyline(&points[i * 4], 4);
        }
    }
}

void BM_Strokes_QPainter(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(1));
    const std::vector<gdi::Point_t>& points = Polylines(count);
    std::vector<QPointF> qpoints;
    for (const gdi::Point_t& p : points)
        qpoints.emplace_back(p.x, p.y);
    const QPen pen = PrebuiltPen(state.range(0));
    QImage image(gcDrawingSide, gcDrawingSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    for (auto _ : state)
    {
        QPainter painter(&image);
        for (std::size_t i = 0; i < count; ++i)
        {
            painter.setPen(pen);
            painter.drawPolyline(&qpoints[i * 4], 4);
        }
    }
}

void BM_DrawingLabels_Ours(benchmark::State& state)
{
    const std::vector<std::wstring> labels = Labels(static_cast<std::size_t>(state.range(0)));
    const map::FontCache_t cache;
    gdi::Bitmap_t bitmap(4, 4);
    gdi::BitmapRender_t render(bitmap);
    const map::FontCache_t::FontDescriptor_t descriptor(4, map::FontCache_t::gcCustomFont);
    gdi::Size_t size;
    for (auto _ : state)
        for (const std::wstring& label : labels)
        {
            cache.GetTextDimensions(label, descriptor, render, size);
            benchmark::DoNotOptimize(size.width);
        }
}

void BM_Labels_QFontMetricsF(benchmark::State& state)
{
    const std::vector<std::wstring> labels = Labels(static_cast<std::size_t>(state.range(0)));
    const map::FontCache_t cache;
    const QFontMetricsF metrics(
        cache.find(map::FontCache_t::FontDescriptor_t(4, map::FontCache_t::gcCustomFont))
            .NativeFont());
    for (auto _ : state)
        for (const std::wstring& label : labels)
            benchmark::DoNotOptimize(metrics.horizontalAdvance(QString::fromStdWString(label)));
}
} // namespace

BENCHMARK(BM_Strokes_Ours)->ArgsProduct({{3, 14}, {10000, 100000}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Strokes_QPainter)
    ->ArgsProduct({{3, 14}, {10000, 100000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawingLabels_Ours)
    ->Name("BM_Labels_Ours")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Labels_QFontMetricsF)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(MapDrawing)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTimeRatios("Strokes_Ours", "Strokes_QPainter");
    reporter.PrintTimeRatios("Labels_Ours", "Labels_QFontMetricsF");
    benchmark::Shutdown();
    return 0;
}
