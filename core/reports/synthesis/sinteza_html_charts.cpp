// The inline SVG charts of the synthesis: monthly turnover with its margin
// line, cash-flow bars, paired monthly bars, and the horizontal expense bars.
// Plain SVG with no script or font of its own; the colours are the style
// sheet's custom properties and the view box sets only the proportions.

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_account_names.h"
#include "core/reports/synthesis/sinteza_expense_name.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {

using common::Decimal;

namespace {

//! The smallest and largest value; an empty series counts as the single value 0.
std::pair<Decimal, Decimal> Bounds(std::span<const Decimal> series) {
    // minmax_element returns end iterators for an empty range, and dereferencing those is
    // undefined, so the empty case must leave first.
    if (series.empty()) return {Decimal(0), Decimal(0)};
    const auto [low, high] = std::minmax_element(series.begin(), series.end());
    return {*low, *high};
}

//! The share of the plot height a series needs above its zero line.
double Need(std::span<const Decimal> series) {
    const auto [low, high] = Bounds(series);
    // An empty or all-zero series also lands here and asks for the full height, so it never pulls
    // the zero line up by itself.
    if (low >= 0) return 1;
    if (high <= 0) return 0;
    // Here low < 0 < high, so the divisor is positive. Margins from -20 to 10 need 10 / 30, a
    // third of the height.
    return (high / (high - low)).ToDouble();
}

// The sign is dropped, so callers choose a bar's direction and colour themselves. The whole must
// not be zero; the bar charts ensure this by starting their maximum at 1.
double Ratio(const Decimal& part, const Decimal& whole) { return (part.Abs() / whole).ToDouble(); }

std::string OpenSvg(int width, int height) {
    return fmt::format("<svg viewBox=\"0 0 {} {}\" role=\"img\">", width, height);
}

}  // namespace

// Places one zero line for two series drawn in the same plot, as a fraction of its height from the
// top. The series reaching further below zero decides, and the floor of 0.45 keeps room for bars
// above the line even when a series is entirely negative.
double SintezaHtml::ZeroFraction(std::span<const Decimal> first, std::span<const Decimal> second) {
    return std::clamp(std::min(Need(first), Need(second)), 0.45, 1.0);
}

// Finds the units per value at which the series fits both above and below the zero line. For -20
// to 10 with 35 units on each side, the limits are 35 / 10 = 3.5 and 35 / 20 = 1.75, and the
// smaller one wins.
double SintezaHtml::SeriesScale(std::span<const Decimal> series, double above, double below) {
    constexpr double kUnbounded = std::numeric_limits<double>::infinity();
    const auto [low, high] = Bounds(series);
    const double up = high > 0 ? above / high.ToDouble() : kUnbounded;
    const double down = low < 0 ? below / (-low).ToDouble() : kUnbounded;
    const double scale = std::min(up, down);
    // Infinity means there was no value on either side of zero. The result is then 0, which keeps
    // infinity out of the coordinates, because 0 times infinity is NaN.
    return scale == kUnbounded || !(scale > 0) ? 0 : scale;
}

// Turnover and margin share the zero line but each has its own scale, since one is money and the
// other a percentage. The first loop gathers both series because the zero line and the scales must
// be known before any month can be drawn.
std::string SintezaHtml::PnlChart(std::span<const MonthPoint> months) {
    constexpr double kPlot = 70;
    std::vector<Decimal> turnover;
    std::vector<Decimal> margins;
    for (const MonthPoint& month : months) {
        turnover.push_back(month.cifra_afaceri_luna);
        // Months without a margin are left out rather than counted as 0, so this vector can be
        // shorter than the month list and its indexes do not match the months.
        if (const auto margin = month.MarjaPct()) margins.push_back(*margin);
    }
    const double zero = ZeroFraction(turnover, margins) * kPlot;
    const double bar_scale = SeriesScale(turnover, zero, kPlot - zero);
    const double margin_scale = SeriesScale(margins, zero, kPlot - zero);
    // The max with 1 avoids dividing by zero when there are no months. Twelve months give slots of
    // 45.33 and bars of 19.04; with few months the bar stops at 22.
    const double slot = 544.0 / static_cast<double>(std::max<std::size_t>(months.size(), 1));
    const double width = std::min(22.0, 0.42 * slot);

    std::string out = OpenSvg(560, 92);
    out += fmt::format(
        "<line x1=\"0\" y1=\"{0}\" x2=\"560\" y2=\"{0}\" stroke=\"var(--chart-baseline)\" "
        "stroke-width=\"1\"/>",
        N(zero));
    std::string path;
    std::string dots;
    bool previous_had_margin = false;
    for (std::size_t i = 0; i < months.size(); ++i) {
        const MonthPoint& month = months[i];
        const double centre = 16 + static_cast<double>(i) * slot + slot / 2;
        if (month.cifra_afaceri_luna != 0) {
            // The lower limit of 0.75 keeps a tiny non-zero turnover visible; a turnover of
            // exactly 0 gets no bar at all.
            const double h = std::max(0.75, month.cifra_afaceri_luna.Abs().ToDouble() * bar_scale);
            const double y = month.cifra_afaceri_luna > 0 ? zero - h : zero;
            out += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" rx=\"1.5\" fill=\"var(--navy)\"/>",
                               N(centre - width / 2), N(y), N(width), N(h));
        }
        out += Label(centre, 88, month.label);
        const std::optional<Decimal> margin = month.MarjaPct();
        if (margin) {
            const double y = zero - margin->ToDouble() * margin_scale;
            path += fmt::format("{}{} {}", previous_had_margin ? "L" : "M", N(centre), N(y));
            dots += fmt::format("<circle cx=\"{}\" cy=\"{}\" r=\"2.2\" fill=\"var(--gold)\"/>", N(centre), N(y));
        }
        // Updated for months without a margin too, so the next month that has one starts with M
        // and the line does not bridge the gap.
        previous_had_margin = margin.has_value();
    }
    if (!path.empty()) {
        out += fmt::format(
            "<path d=\"{}\" fill=\"none\" stroke=\"var(--gold)\" stroke-width=\"1.6\" stroke-linejoin=\"round\" "
            "stroke-linecap=\"round\"/>",
            path);
        // SVG paints in document order, so the dots go after the path to lie on top of it. A
        // margin with gaps on both sides is only a moveto, which strokes nothing, and shows
        // through its dot alone.
        out += dots;
    }
    out += "</svg>";
    return out;
}

std::string SintezaHtml::ResultBars(std::span<const MonthPoint> months, int height) {
    // Starting at 1 keeps the divisor above zero when every flow is zero; flows smaller than 1 are
    // then drawn relative to 1.
    Decimal maximum(1);
    for (const MonthPoint& month : months) maximum = std::max(maximum, month.flux_numerar.Abs());
    const double slot = 250.0 / static_cast<double>(std::max<std::size_t>(months.size(), 1));
    const double width = std::min(20.0, 0.6 * slot);
    const double middle = height / 2.0;

    std::string out = OpenSvg(264, height + 16);
    out += fmt::format(
        "<line x1=\"0\" y1=\"{0}\" x2=\"264\" y2=\"{0}\" stroke=\"var(--chart-baseline)\" stroke-width=\"1\"/>",
        N(middle));
    for (std::size_t i = 0; i < months.size(); ++i) {
        const Decimal& flow = months[i].flux_numerar;
        const double x = 14 + static_cast<double>(i) * slot + (slot - width) / 2;
        // The 6 units taken off leave a gap between the longest bar and the plot's edge. At height
        // 110 the middle is 55 and the largest flow is 49 tall.
        const double h = Ratio(flow, maximum) * (middle - 6);
        const double y = flow < 0 ? middle : middle - h;
        out += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" rx=\"1.5\" fill=\"{}\"/>", N(x), N(y),
                           N(width), N(h), flow < 0 ? "var(--neg)" : "var(--pos)");
        out += Label(x + width / 2, height + 12, months[i].label);
    }
    out += "</svg>";
    return out;
}

// Both selectors run twice per month, first for the common maximum and then for drawing, so they
// must return the same value each time or a bar could outgrow the plot.
std::string SintezaHtml::GroupedBars(std::span<const MonthPoint> months, const MonthSelector& first,
                                     const MonthSelector& second, int height) {
    Decimal maximum(1);
    for (const MonthPoint& month : months) maximum = std::max({maximum, first(month).Abs(), second(month).Abs()});
    const double slot = 250.0 / static_cast<double>(std::max<std::size_t>(months.size(), 1));
    const double width = std::min(11.0, 0.34 * slot);

    std::string out = OpenSvg(264, height + 16);
    out += fmt::format(
        "<line x1=\"0\" y1=\"{0}\" x2=\"264\" y2=\"{0}\" stroke=\"var(--chart-baseline)\" stroke-width=\"1\"/>",
        height);
    for (std::size_t i = 0; i < months.size(); ++i) {
        // Centres the pair, two bars and a gap of 2, in its slot. One month gives 14 + (250 - 22 -
        // 2) / 2 = 127.
        const double x = 14 + static_cast<double>(i) * slot + (slot - 2 * width - 2) / 2;
        AppendCol(out, x, first(months[i]), maximum, height, width, "var(--navy)");
        AppendCol(out, x + width + 2, second(months[i]), maximum, height, width, "var(--gold)");
        out += Label(x + width + 1, height + 12, months[i].label);
    }
    out += "</svg>";
    return out;
}

// Draws the size of the value upwards from the bottom line, so -600 looks the same as 600.
void SintezaHtml::AppendCol(std::string& out, double x, const Decimal& value, const Decimal& maximum, int height,
                            double width, std::string_view fill) {
    const double h = Ratio(value, maximum) * (height - 6);
    out += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" rx=\"1.5\" fill=\"{}\"/>", N(x),
                       N(height - h), N(width), N(h), fill);
}

std::string SintezaHtml::ExpenseBars(std::span<const NamedAmount> items, std::string_view period_word) {
    if (items.empty())
        return fmt::format("<div style=\"font-size:10px;color:var(--muted)\">Fără cheltuieli în {}.</div>",
                           period_word);
    // Reading the front is valid only because the empty list has returned above.
    Decimal largest = items.front().amount;
    for (const NamedAmount& item : items) largest = std::max(largest, item.amount);
    std::string out = "<div class=\"exp\">\r\n";
    for (const NamedAmount& item : items) {
        // An account code takes precedence over the item's own name for the visible text; the full
        // name stays available as the tooltip.
        const std::string short_name = item.code ? SintezaAccountNames::Short(SintezaAccountNames::Account(*item.code))
                                                 : SintezaExpenseName::Short(item.name);
        out += fmt::format(
            "<div class=\"row\"><span class=\"nm\" title=\"{}\">{}</span><span class=\"bar\"><i "
            "style=\"width:{}%\"></i></span><span class=\"amt num\">{}</span></div>\r\n",
            Escape(item.name), Escape(short_name), N((item.amount / largest * Decimal(100)).ToDouble()),
            WholeLei(item.amount));
    }
    out += "</div>";
    return out;
}

}  // namespace tallyvane::reports
