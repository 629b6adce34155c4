// The monthly bar charts of the extended synthesis: revenues and expenses of
// the last twelve months, and the taxes paid since 1 January, each against
// the same months a year earlier drawn as dots on a dashed line. Plain SVG,
// coloured by the style sheet's custom properties.

#include <algorithm>

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_html.h"

namespace tallyvane::reports {

using common::Decimal;
using Month = SintezaPerformance::Month;

namespace {

//! A bar rising from the zero line for a positive value, hanging below it for
//! a negative one; never thinner than 0.75 so a small month still shows.
std::string Bar(double x, const Decimal& value, double zero, double scale, double width, std::string_view fill) {
    if (value.IsZero()) return {};
    const double h = std::max(0.75, value.Abs().ToDouble() * scale);
    const double y = value.Sign() > 0 ? zero - h : zero;
    return fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" rx=\"1.5\" fill=\"{}\"/>", SintezaHtml::N(x),
                       SintezaHtml::N(y), SintezaHtml::N(width), SintezaHtml::N(h), fill);
}

//! A point of last year's line; none where the month has no value.
struct Point {
    double x = 0;
    double y = 0;
};

//! A dot at every point, then a dashed line through them that breaks at a
//! month without one and starts again at the next.
std::string PriorLine(std::span<const std::optional<Point>> points) {
    std::string dots;
    std::string path;
    bool previous = false;
    for (const std::optional<Point>& point : points) {
        if (point) {
            const std::string x = SintezaHtml::N(point->x);
            const std::string y = SintezaHtml::N(point->y);
            dots += fmt::format("<circle cx=\"{}\" cy=\"{}\" r=\"1.8\" fill=\"var(--muted)\"/>", x, y);
            path += fmt::format("{}{} {}", previous ? "L" : "M", x, y);
        }
        previous = point.has_value();
    }
    if (path.empty()) return dots;
    return dots + fmt::format(
                      "<path d=\"{}\" fill=\"none\" stroke=\"var(--muted)\" stroke-width=\"1.2\" "
                      "stroke-dasharray=\"3 2\"/>",
                      path);
}

std::string OpenSvg(int height, double zero) {
    return fmt::format(
        "<svg viewBox=\"0 0 560 {0}\" role=\"img\"><line x1=\"0\" y1=\"{1}\" x2=\"560\" y2=\"{1}\" "
        "stroke=\"var(--chart-baseline)\" stroke-width=\"1\"/>",
        height, SintezaHtml::N(zero));
}

}  // namespace

std::string SintezaExtinsaHtml::TwelveMonthsChart(std::span<const Month> months) {
    Decimal top;
    Decimal bottom;
    for (const Month& month : months) {
        const Decimal prior = month.venituri_an_trecut.value_or(Decimal());
        top = std::max({top, month.venituri, month.cheltuieli, prior});
        bottom = std::min({bottom, month.venituri, month.cheltuieli, prior});
    }
    const double range = (top - bottom).ToDouble();
    const double zero = range != 0 ? 3 + top.ToDouble() / range * 111 : 114;
    const double scale = range != 0 ? 111 / range : 0;
    const double slot = 544.0 / static_cast<double>(std::max<std::size_t>(months.size(), 1));
    const double width = std::min(16.0, slot * 0.32);

    std::string out = OpenSvg(136, zero);
    std::vector<std::optional<Point>> prior;
    for (std::size_t i = 0; i < months.size(); ++i) {
        const Month& month = months[i];
        const double centre = static_cast<double>(i) * slot + 16 + slot * 0.5;
        out += Bar(centre - width - 1, month.venituri, zero, scale, width, "var(--navy)");
        out += Bar(centre + 1, month.cheltuieli, zero, scale, width, "var(--gold)");
        out += SintezaHtml::Label(centre, 132, month.label);
        prior.push_back(month.venituri_an_trecut
                            ? std::optional(Point{centre, zero - month.venituri_an_trecut->ToDouble() * scale})
                            : std::nullopt);
    }
    return out + PriorLine(prior) + "</svg>";
}

std::string SintezaExtinsaHtml::PaidChart(const SintezaTaxes::Result& taxes) {
    const std::span<const Decimal> current = taxes.paid_months;
    const std::span<const Decimal> prior = taxes.paid_prior_months;
    const bool with_prior =
        std::any_of(prior.begin(), prior.end(), [](const Decimal& amount) { return !amount.IsZero(); });
    Decimal hi;
    Decimal lo;
    const auto widen = [&](std::span<const Decimal> amounts) {
        for (const Decimal& amount : amounts) {
            hi = std::max(hi, amount);
            lo = std::min(lo, amount);
        }
    };
    widen(current);
    if (with_prior) widen(prior);
    const double range = (hi - lo).ToDouble();
    const double baseline = range != 0 ? 3 + 61 * hi.ToDouble() / range : 64;
    const double scale = range != 0 ? 61 / range : 0;
    const double slot = 544.0 / static_cast<double>(std::max<std::size_t>(current.size(), 1));
    const double width = std::min(24.0, slot / 2);
    const auto centre = [&](std::size_t i) { return 16 + static_cast<double>(i) * slot + slot / 2; };
    const int year = static_cast<int>(taxes.to.year());

    std::string out = OpenSvg(86, baseline);
    for (std::size_t i = 0; i < current.size(); ++i) {
        out += Bar(centre(i) - width / 2, current[i], baseline, scale, width, "var(--navy)");
        out += SintezaHtml::Label(centre(i), 82, PaidMonthLabel(year, static_cast<int>(i)));
    }
    if (with_prior) {
        std::vector<std::optional<Point>> points;
        for (std::size_t i = 0; i < prior.size(); ++i)
            points.push_back(Point{centre(i), baseline - prior[i].ToDouble() * scale});
        out += PriorLine(points);
    }
    return out + "</svg>";
}

}  // namespace tallyvane::reports
