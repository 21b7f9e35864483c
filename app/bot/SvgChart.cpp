/*
 * Turns a chart description into one self-contained SVG string. The highest value is found first,
 * because it fixes the axis step and top, and with them the mapping from value to pixel that grid,
 * bars and lines share. The parts are then written back to front: frame, grid, labels, data,
 * legend. Titles, labels and names go through escapeXml on their way in, and a series shorter than
 * the category list counts as having no value for the rest.
 */
#include "app/bot/SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace bot {

namespace {

std::string num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
}

// A round step for about five grid lines up to top: 1, 2 or 5 times a power of ten.
double niceStep(double top) {
    if (top <= 0.0) return 1.0;
    // For a top of 340 the raw step is 68 and the power 10; 10, 20 and 50 are too small, so the
    // step becomes 100.
    const double raw = top / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    return 10.0 * power;
}

// Values from 10000 up are shortened to thousands, so 20000 reads 20K; below that whole numbers
// lose their decimals and others keep one, as in 2.5.
std::string tickText(double v) {
    char buffer[32];
    if (std::abs(v) >= 10000.0)
        std::snprintf(buffer, sizeof buffer, "%.0fK", v / 1000.0);
    else if (v == std::floor(v))
        std::snprintf(buffer, sizeof buffer, "%.0f", v);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
}

} // namespace

std::string escapeXml(const std::string& text) {
    std::string out;
    // One pass over the input, so the ampersands of the replacements are not escaped again.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string svgChart(const ChartContent& chart) {
    const double left = 78, right = 20, top = 46, bottom = 70;
    const double plotW = chart.width - left - right, plotH = chart.height - top - bottom;
    const size_t n = chart.categories.size();
    const bool stacked = chart.style == ChartContent::Style::StackedBars;

    // Starting from zero keeps the base line on the axis, and gives an empty or all-NaN chart a
    // usable scale.
    double highest = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double sum = 0.0;
        for (const ChartSeries& s : chart.series) {
            const double v = i < s.values.size() ? s.values[i] : NAN;
            if (std::isnan(v)) continue;
            sum += std::max(0.0, v);
            highest = std::max(highest, v);
        }
        // A stack is as tall as the sum of its parts, so stacked bars need the axis to reach the
        // sum and not just the largest value.
        if (stacked) highest = std::max(highest, sum);
    }
    const double step = niceStep(highest);
    // The top is rounded up to a whole step: a highest value of 340 with step 100 gives 400.
    // Taking at least one step avoids a division by zero in yOf when nothing is above zero.
    const double yTop = std::max(step, std::ceil(highest / step) * step);
    // SVG y grows downwards, so zero lies at the bottom of the plot and yTop at its upper edge:
    // 270 and 46 at the default height of 340.
    auto yOf = [&](double v) { return top + plotH - v / yTop * plotH; };
    const double slot = n ? plotW / static_cast<double>(n) : plotW;
    // The half slot puts a point, label or bar group in the middle of its category's share of the
    // width.
    auto xOf = [&](size_t i) { return left + slot * (static_cast<double>(i) + 0.5); };

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" viewBox=\"0 0 " << chart.width << ' '
        << chart.height << "\" width=\"" << chart.width << "\" height=\"" << chart.height << "\" role=\"img\">\n";
    svg << "<title>" << escapeXml(chart.title) << "</title>\n";
    svg << "<rect x=\"0\" y=\"0\" width=\"" << chart.width << "\" height=\"" << chart.height
        << "\" rx=\"10\" fill=\"#ffffff\" stroke=\"#d8dde6\"/>\n";
    svg << "<text x=\"" << left << "\" y=\"28\" class=\"title\">" << escapeXml(chart.title) << "</text>\n";

    // Grid lines and their values.
    for (double v = 0.0; v <= yTop + step * 0.01; v += step) {
        const double y = yOf(v);
        svg << "<line x1=\"" << left << "\" y1=\"" << num(y) << "\" x2=\"" << left + plotW << "\" y2=\"" << num(y)
            << "\" stroke=\"" << (v == 0.0 ? "#6b7280" : "#e5e7eb") << "\"/>\n";
        svg << "<text x=\"" << left - 8 << "\" y=\"" << num(y + 4) << "\" class=\"tick\" text-anchor=\"end\">"
            << tickText(v) << "</text>\n";
    }
    // Category labels: every one when they fit, otherwise every k-th.
    const size_t every = std::max<size_t>(1, static_cast<size_t>(std::ceil(static_cast<double>(n) * 28.0 / plotW)));
    for (size_t i = 0; i < n; i += every)
        svg << "<text x=\"" << num(xOf(i)) << "\" y=\"" << top + plotH + 18
            << "\" class=\"tick\" text-anchor=\"middle\">" << escapeXml(chart.categories[i]) << "</text>\n";
    svg << "<text x=\"" << left + plotW / 2 << "\" y=\"" << chart.height - 30
        << "\" class=\"axis\" text-anchor=\"middle\">" << escapeXml(chart.xLabel) << "</text>\n";
    svg << "<text transform=\"translate(20 " << top + plotH / 2 << ") rotate(-90)\" class=\"axis\" "
        << "text-anchor=\"middle\">" << escapeXml(chart.yLabel) << "</text>\n";

    // The data.
    const size_t groups = chart.series.size();
    if (chart.style == ChartContent::Style::Lines) {
        for (const ChartSeries& s : chart.series) {
            std::string points;
            for (size_t i = 0; i < n && i < s.values.size(); ++i) {
                // A missing value adds no point, so the line runs straight from the value before
                // it to the one after.
                if (std::isnan(s.values[i])) continue;
                points += num(xOf(i)) + "," + num(yOf(s.values[i])) + " ";
            }
            svg << "<polyline fill=\"none\" stroke=\"" << s.color << "\" stroke-width=\"2.5\" points=\"" << points
                << "\"/>\n";
            // Dots also show a lone value, for which a polyline has no segment to draw; beyond 60
            // categories they are left out.
            if (n <= 60)
                for (size_t i = 0; i < n && i < s.values.size(); ++i)
                    if (!std::isnan(s.values[i]))
                        svg << "<circle cx=\"" << num(xOf(i)) << "\" cy=\"" << num(yOf(s.values[i]))
                            << "\" r=\"3\" fill=\"" << s.color << "\"/>\n";
        }
    } else {
        const double barSpace = slot * 0.8;
        for (size_t i = 0; i < n; ++i) {
            double base = 0.0;
            for (size_t g = 0; g < groups; ++g) {
                const ChartSeries& s = chart.series[g];
                const double v = i < s.values.size() ? s.values[i] : NAN;
                // Zero still gets a hairline, so it reads apart from "no value".
                if (std::isnan(v) || v < 0.0 || (stacked && v == 0.0)) continue;
                double x, w, y0, y1;
                // Stacked parts use the full bar width and each starts where the last one ended,
                // while grouped bars split that width by series and all stand on zero.
                if (stacked) {
                    w = barSpace;
                    x = xOf(i) - w / 2;
                    y0 = yOf(base);
                    base += v;
                    y1 = yOf(base);
                } else {
                    w = barSpace / static_cast<double>(groups);
                    x = xOf(i) - barSpace / 2 + w * static_cast<double>(g);
                    y0 = yOf(0.0);
                    y1 = yOf(v);
                }
                // SVG places a rect by its upper left corner, hence y1. One pixel of the width is
                // left as a gap between neighbours, but a bar never gets narrower than one pixel.
                svg << "<rect x=\"" << num(x) << "\" y=\"" << num(y1) << "\" width=\"" << num(std::max(w - 1.0, 1.0))
                    << "\" height=\"" << num(std::max(y0 - y1, 0.5)) << "\" fill=\"" << s.color << "\"><title>"
                    << escapeXml(s.name + ", run " + chart.categories[i] + ": " + tickText(v)) << "</title></rect>\n";
            }
        }
    }

    // The legend, along the bottom.
    double lx = left;
    for (const ChartSeries& s : chart.series) {
        svg << "<rect x=\"" << num(lx) << "\" y=\"" << chart.height - 18 << "\" width=\"12\" height=\"12\" rx=\"2\" fill=\""
            << s.color << "\"/>\n";
        svg << "<text x=\"" << num(lx + 17) << "\" y=\"" << chart.height - 8 << "\" class=\"legend\">"
            << escapeXml(s.name) << "</text>\n";
        // Text width is estimated at 8 pixels a character on top of 30 for swatch and gaps, so a
        // four-letter name moves the next entry on by 62.
        lx += 30 + 8.0 * static_cast<double>(s.name.size());
    }
    svg << "</svg>\n";
    return svg.str();
}

} // namespace bot
