#pragma once
// Small charts drawn as inline SVG text for a self-contained HTML page: bars
// (side by side or stacked) and lines over a run axis, with a title, labelled
// axes, grid lines and a legend. No script, no outside files.
#include <string>
#include <vector>

namespace bot {

struct ChartSeries {
    std::string name;
    std::string color; // CSS colour
    std::vector<double> values; // one per category; NaN: no value
};

struct ChartContent {
    std::string title;
    std::string xLabel;
    std::string yLabel;
    std::vector<std::string> categories; // the x axis, one per value
    std::vector<ChartSeries> series;
    enum class Style { Bars, StackedBars, Lines } style = Style::Bars;
    int width = 1080;
    int height = 340;
};

std::string svgChart(const ChartContent& chart);

// Text made safe inside HTML and SVG.
std::string escapeXml(const std::string& text);

} // namespace bot
