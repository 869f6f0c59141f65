/*
 * Renders bar charts in two forms, as SVG text and as pixels for a PNG. Both take bar positions
 * from BarBox and the vertical scale from MaxValue, so the two forms agree on geometry; titles,
 * labels and legends are placed separately in each. Canvas is a small software rasteriser with y
 * down, matching chart coordinates, and it flips its rows only when the picture is handed over.
 * Every series must hold a value for each category, because bars are looked up by index.
 */
#include "app/StatsChart.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/render/Font.h"
#include "engine/render/PixelImage.h"

namespace Classes::App {
namespace {

// Margins round the plot in chart pixels. With a 960 by 300 chart they leave 880 by 210 for the
// bars.
constexpr double Left = 60, Right = 20, Top = 40, Bottom = 50;
/// Widest room for one category: a few categories do not make slabs of their bars.
constexpr double MaxSlotWidth = 180;

// Makes text fit to stand between tags, which is where Svg puts the result. Working character by
// character keeps the added ampersands from being escaped again.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// Whole numbers lose their decimals: 12 gives "12%" and 62.5 gives "62.5%". The tolerance absorbs
// floating-point error, so 100 * 0.29, which falls just short of 29, still prints as "29%".
std::string ValueLabel(double value, const std::string& unit) {
    return (std::abs(value - std::round(value)) < 1e-9 ? fmt::format("{:.0f}", value) : fmt::format("{:.1f}", value)) +
           unit;
}

/// A small canvas, y down, for the picture form of the charts.
class Canvas {
public:
    // Four bytes per pixel, all 255, make the canvas start as opaque white.
    Canvas(int width, int height) : image{width, height, std::vector<uint8_t>(size_t(width) * height * 4, 255)} {}

    // Edges are cut to whole pixels and clipped to the image, which Blend relies on. Example: y
    // 100.6 with height 2 fills rows 100 and 101.
    void Fill(double x, double y, double w, double h, const std::string& color) {
        uint8_t rgb[3];
        Parse(color, rgb);
        for (int py = std::max(0, int(y)); py < std::min(image.height, int(y + h)); ++py)
            for (int px = std::max(0, int(x)); px < std::min(image.width, int(x + w)); ++px) Blend(px, py, rgb, 1.0f);
    }

    /// Text with its baseline's left end at (x, y).
    void Text(const std::string& text, double x, double y, float size, const std::string& color) {
        Engine::Font* font = Engine::Font::Default();
        // Without a default font the text is left out and the rest of the chart is still drawn.
        if (!font) return;
        uint8_t rgb[3];
        Parse(color, rgb);
        const std::vector<Engine::GlyphQuad> quads =
            font->Layout({Engine::TextRun{text, size, Engine::Color(0, 0, 0, 1)}}, Engine::Rect{0, 0, 4000, size * 2}, 0);
        const std::vector<uint8_t>& atlas = font->Atlas();
        // The layout is y up inside a box whose top line holds the text: shift its baseline to y.
        const double baseline = size * 2 - size * 0.8;
        for (const auto& q : quads) {
            // Boxes without area have nothing to paint and would cause a division by zero below.
            if (q.box.width <= 0 || q.box.height <= 0) continue;
            // Every pixel the glyph's box touches, sampled at its centre clamped into the box, so
            // that narrow glyphs (i, l) keep their stroke.
            for (int py = int(std::floor(q.box.y)); py < int(std::ceil(q.box.y + q.box.height)); ++py)
                for (int px = int(std::floor(q.box.x)); px < int(std::ceil(q.box.x + q.box.width)); ++px) {
                    const float fx = std::clamp((px + 0.5f - q.box.x) / q.box.width, 0.0f, 1.0f);
                    const float fy = std::clamp((py + 0.5f - q.box.y) / q.box.height, 0.0f, 1.0f);
                    // The position inside the box is carried over to the glyph's rectangle in the
                    // atlas, whose coordinates are fractions of its side; the clamp keeps a value
                    // of 1 on the last texel.
                    const float u = q.uv0.x + fx * (q.uv1.x - q.uv0.x);
                    const float v = q.uv0.y + fy * (q.uv1.y - q.uv0.y);
                    const int ax = std::clamp(int(u * Engine::Font::AtlasSize), 0, Engine::Font::AtlasSize - 1);
                    const int ay = std::clamp(int(v * Engine::Font::AtlasSize), 0, Engine::Font::AtlasSize - 1);
                    const float alpha = atlas[size_t(ay) * Engine::Font::AtlasSize + ax] / 255.0f;
                    const int tx = int(x) + px;
                    // Turns the layout's y up into the canvas's y down. For size 12 the baseline
                    // is 24 - 9.6 = 14.4; with y = 100, layout row 14 lands on 114 - 14 = 100, the
                    // requested baseline.
                    const int ty = int(y + baseline) - py;
                    if (alpha > 0 && tx >= 0 && ty >= 0 && tx < image.width && ty < image.height)
                        Blend(tx, ty, rgb, alpha);
                }
        }
    }

    /// Rows bottom to top, as pictures are kept.
    Engine::PixelImage Picture() const {
        // The copy supplies the size and the buffer; each row is then overwritten by its mirror,
        // so canvas row 0 becomes the last one.
        Engine::PixelImage flipped = image;
        const size_t row = size_t(image.width) * 4;
        for (int y = 0; y < image.height; ++y)
            std::copy_n(image.pixels.begin() + std::ptrdiff_t(y * row), row,
                        flipped.pixels.begin() + std::ptrdiff_t((image.height - 1 - y) * row));
        return flipped;
    }

private:
    // Expects "#rrggbb" and reads two hex digits at offsets 1, 3 and 5: "#4e79a7" gives 78, 121,
    // 167. std::stoi throws when a pair does not start with a hex digit.
    static void Parse(const std::string& color, uint8_t rgb[3]) {
        for (int i = 0; i < 3; ++i) rgb[i] = uint8_t(std::stoi(color.substr(1 + 2 * i, 2), nullptr, 16));
    }
    // Mixes the colour over what is there: black at alpha 0.5 on white gives 128. The coordinates
    // are not checked here, so callers must clip first.
    void Blend(int x, int y, const uint8_t rgb[3], float alpha) {
        uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
        for (int i = 0; i < 3; ++i) p[i] = uint8_t(std::lround(p[i] * (1 - alpha) + rgb[i] * alpha));
        p[3] = 255;
    }

    Engine::PixelImage image;
};

}  // namespace

// Falls back to 1 when no value is above zero, because BarBox divides by the result. Such a chart
// shows 1 as its top label.
double StatsChart::MaxValue() const {
    double top = 0;
    for (const Series& s : series)
        for (double v : s.values) top = std::max(top, v);
    return top > 0 ? top : 1;
}

// Each category gets a slot with 10% free at either side, shared evenly by the series. Example
// with 3 categories and 2 series: the slot is min(180, 880/3) = 180 and a bar is 72 wide, so the
// second bar of the second category starts at 60 + 180 + 18 + 72 = 330. A value of half the
// maximum is 105 high with its top at 145. Negative values get height 0.
StatsChart::Box StatsChart::BarBox(size_t category, size_t serie) const {
    const double plotWidth = Width - Left - Right, plotHeight = Height - Top - Bottom;
    const double slot = std::min(MaxSlotWidth, plotWidth / double(std::max<size_t>(categories.size(), 1)));
    const double bar = slot * 0.8 / double(std::max<size_t>(series.size(), 1));
    const double value = series[serie].values[category];
    const double h = plotHeight * std::max(0.0, value) / MaxValue();
    return {Left + slot * double(category) + slot * 0.1 + bar * double(serie), Top + plotHeight - h, bar, h};
}

std::string StatsChart::Svg() const {
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"sans-serif\" font-size=\"12\">\n<text x=\"{2}\" y=\"22\" font-size=\"16\" "
        "font-weight=\"bold\">{3}</text>\n",
        Width, Height, Left, Escape(title));
    auto out = std::back_inserter(svg);
    fmt::format_to(out, "<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"#888\"/>\n", Left, Height - Bottom,
                   Width - Right);
    fmt::format_to(out, "<text x=\"{}\" y=\"{}\" text-anchor=\"end\">{}</text>\n", Left - 6, Top + 4,
                   Escape(ValueLabel(MaxValue(), unit)));
    if (categories.empty())
        fmt::format_to(out, "<text x=\"{}\" y=\"{}\" fill=\"#888\">no data</text>\n", Left + 10, Height / 2);
    for (size_t c = 0; c < categories.size(); ++c) {
        for (size_t s = 0; s < series.size(); ++s) {
            const Box b = BarBox(c, s);
            fmt::format_to(out,
                           "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\">"
                           "<title>{}: {}</title></rect>\n",
                           b.x, b.y, b.w, b.h, series[s].color, Escape(series[s].name),
                           Escape(ValueLabel(series[s].values[c], unit)));
            fmt::format_to(out, "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\" font-size=\"10\">{}</text>\n",
                           b.x + b.w / 2, b.y - 3, Escape(ValueLabel(series[s].values[c], unit)));
        }
        // The category name is centred under its group, from the first bar's left edge to the last
        // bar's right edge. This needs at least one series, since size() - 1 wraps at zero.
        const Box first = BarBox(c, 0), last = BarBox(c, series.size() - 1);
        fmt::format_to(out, "<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", (first.x + last.x + last.w) / 2,
                       Height - Bottom + 16, Escape(categories[c]));
    }
    double legendX = Left;
    for (const Series& s : series) {
        fmt::format_to(out, "<rect x=\"{}\" y=\"{}\" width=\"12\" height=\"12\" fill=\"{}\"/>"
                            "<text x=\"{}\" y=\"{}\">{}</text>\n",
                       legendX, Height - 20, s.color, legendX + 16, Height - 10, Escape(s.name));
        // The text is not measured here; 7 pixels per byte is an estimate, and 30 covers the
        // swatch and the gaps. "started" advances by 79.
        legendX += 30 + 7.0 * double(s.name.size());
    }
    svg += "</svg>";
    return svg;
}

bool StatsChart::SavePng(const std::vector<StatsChart>& charts, const std::filesystem::path& file, std::string& error) {
    // An empty list still gives a canvas one chart high, blank.
    Canvas canvas(Width, Height * int(std::max<size_t>(charts.size(), 1)));
    for (size_t i = 0; i < charts.size(); ++i) {
        const StatsChart& chart = charts[i];
        // Offset of this chart in the shared picture. BarBox knows nothing of it, so it is added
        // to every y below: the second chart's axis is at 300 + 250 = 550.
        const double top = double(i) * Height;
        canvas.Text(chart.title, Left, top + 24, 18, "#222222");
        canvas.Fill(Left, top + Height - Bottom, Width - Left - Right, 1, "#888888");
        canvas.Text(ValueLabel(chart.MaxValue(), chart.unit), 4, top + Top + 6, 12, "#444444");
        if (chart.categories.empty()) canvas.Text("no data", Left + 10, top + Height / 2.0, 14, "#888888");
        for (size_t c = 0; c < chart.categories.size(); ++c) {
            for (size_t s = 0; s < chart.series.size(); ++s) {
                const Box b = chart.BarBox(c, s);
                canvas.Fill(b.x, top + b.y, b.w, b.h, chart.series[s].color);
                // Canvas text starts at its x and cannot be centred, so labels line up with the
                // bar's left edge, unlike in the SVG.
                canvas.Text(ValueLabel(chart.series[s].values[c], chart.unit), b.x, top + b.y - 4, 11, "#222222");
            }
            canvas.Text(chart.categories[c], chart.BarBox(c, 0).x, top + Height - Bottom + 16, 12, "#222222");
        }
        double legendX = Left;
        for (const Series& s : chart.series) {
            canvas.Fill(legendX, top + Height - 22, 12, 12, s.color);
            canvas.Text(s.name, legendX + 16, top + Height - 11, 12, "#222222");
            legendX += 30 + 7.0 * double(s.name.size());
        }
    }
    return canvas.Picture().SavePng(file, error);
}

}  // namespace Classes::App
