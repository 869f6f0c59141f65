#pragma once
// A bar chart of the stats report: categories along the bottom, one bar per series in each,
// drawn as inline SVG or into a picture.
#include <filesystem>
#include <string>
#include <vector>

namespace Classes::App {

struct StatsChart {
    struct Series {
        std::string name;
        std::string color;  ///< "#rrggbb"
        std::vector<double> values;  ///< one per category
    };

    std::string title;
    std::string unit;  ///< after each value label ("%", " fps")
    std::vector<std::string> categories;
    std::vector<Series> series;

    static constexpr int Width = 960;
    static constexpr int Height = 300;

    std::string Svg() const;
    /// The charts one below the other in one PNG; false with `error` set when it cannot be written.
    static bool SavePng(const std::vector<StatsChart>& charts, const std::filesystem::path& file, std::string& error);

    /// The bar's box in chart pixels (y down): x, y, width, height.
    struct Box {
        double x, y, w, h;
    };
    Box BarBox(size_t category, size_t serie) const;
    double MaxValue() const;
};

}  // namespace Classes::App
