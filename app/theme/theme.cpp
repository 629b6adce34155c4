/*
 * Turns a set of named colours into the look of the whole application and remembers that set for
 * later lookups. Theme::Apply stores a copy of the resources, then sets style, palette, font and
 * style sheet from them; Theme::Installed hands the copy out while that application is the running
 * one. StyleSheet writes rules that select widgets by the class names which SetStyleClasses stores
 * in a dynamic property, so a role has to be spelled the same in both places. AppIcon stands apart
 * and uses fixed colours.
 */
#include "app/theme/theme.h"

#include <fmt/format.h>

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <optional>

namespace tallyvane::app {

namespace {

// The selectors in StyleSheet spell this name out as literal text, so renaming it here alone would
// leave every role unstyled.
constexpr const char* kStyleClassProperty = "styleClass";

// The QPointer turns null when the application is destroyed, which is how Installed notices that
// the stored resources no longer belong to anything running.
struct Installation {
    QPointer<QCoreApplication> application;
    std::unique_ptr<ThemeResources> resources;
};

Installation& Current() {
    // Built on first use, so it does not depend on the order in which static objects of different
    // files are set up.
    static Installation installation;
    return installation;
}

//! "#RRGGBB" for an opaque colour, "rgba(r, g, b, a)" otherwise.
std::string Css(std::uint32_t argb) {
    // The alpha is the top byte and is written as 0 to 255: 0xFF0B5394 gives "#0B5394", and
    // 0x80FF0000 gives "rgba(255, 0, 0, 128)".
    const unsigned alpha = argb >> 24;
    if (alpha == 0xFF) return fmt::format("#{:06X}", argb & 0xFFFFFF);
    return fmt::format("rgba({}, {}, {}, {})", (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, alpha);
}

// fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would ignore.
QColor ToColor(std::uint32_t argb) { return QColor::fromRgba(argb); }

//! The CSS colour of a resource; a missing one is drawn in a colour that cannot go unnoticed.
std::string Of(const ThemeResources& resources, std::string_view key) {
    return Css(resources.Color(key).value_or(0xFFFF00FF));
}

// The fallback values equal the entries of ThemeResources::Standard, so a set that lacks one of
// these keys still gets the standard palette colour, while the style sheet shows the striking one
// from Of.
QPalette LightPalette(const ThemeResources& resources) {
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor text = ToColor(resources.Color("NeutralFgBrush").value_or(0xFF1F1F1F));
    const QColor subtle = ToColor(resources.Color("NeutralSubtleFgBrush").value_or(0xFF595959));
    const QColor accent = ToColor(resources.Color("AccentColor").value_or(0xFF0B5394));
    QPalette palette;
    palette.setColor(QPalette::Window, white);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, white);
    palette.setColor(QPalette::AlternateBase, ToColor(resources.Color("NeutralBgSubtleBrush").value_or(0xFFFAFAFA)));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0xF3, 0xF3, 0xF3));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, white);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::PlaceholderText, subtle);
    palette.setColor(QPalette::ToolTipBase, white);
    palette.setColor(QPalette::ToolTipText, text);
    // setColor without a group writes all colour groups, so the disabled shades must come after
    // the general ones or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, subtle);
    palette.setColor(QPalette::Disabled, QPalette::Text, subtle);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xA0, 0xA0, 0xA0));
    return palette;
}

}  // namespace

void Theme::Apply(QApplication& application, const ThemeResources& resources) {
    Current().application = &application;
    // A copy is kept, so the caller's object, often the temporary default argument, may go away. A
    // second call frees the earlier copy, and pointers obtained from Installed before it become
    // invalid.
    Current().resources = std::make_unique<ThemeResources>(resources);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // Set after the style, because switching the style can put the palette back to default
    // colours.
    QApplication::setPalette(LightPalette(resources));
    QFont font(kFontFamily);
    font.setPixelSize(14);
    QApplication::setFont(font);
    application.setStyleSheet(QString::fromStdString(StyleSheet(resources)));
}

const ThemeResources* Theme::Installed() {
    const Installation& installation = Current();
    // The second test covers a new application object that never had the theme applied: it gets
    // null, not the colours of an earlier one. The pointer returned is borrowed and not for the
    // caller to delete.
    if (installation.application.isNull() || installation.application != QCoreApplication::instance()) return nullptr;
    return installation.resources.get();
}

std::string Theme::StyleSheet(const ThemeResources& r) {
    const auto c = [&r](std::string_view key) { return Of(r, key); };
    // The single {} takes the role, so with("row") gives QPushButton[styleClass~="row"]. The
    // pattern is a run-time string, which is why fmt::runtime is needed. In the format strings
    // below, doubled braces stand for the literal braces of the style sheet.
    const std::string button = R"(QPushButton[styleClass~="{}"])";
    const auto with = [&button](std::string_view role) { return fmt::format(fmt::runtime(button), role); };
    // The order of the pieces matters: between rules of equal weight the later one wins. The plain
    // QPushButton rules therefore come first and the role rules after them.
    std::string css;
    // Every button: the standard look, with the theme's padding and centred content.
    css += fmt::format(
        "QPushButton {{ padding: 5px 11px; background: #F3F3F3; color: {fg}; border: 1px solid {border};"
        " border-radius: 4px; }}\n"
        "QPushButton:hover {{ background: #EAEAEA; }}\n"
        "QPushButton:pressed {{ background: #DEDEDE; }}\n"
        "QPushButton:disabled {{ color: #A0A0A0; background: #F7F7F7; border-color: {soft_border}; }}\n"
        "QPushButton:focus {{ border-color: {accent}; }}\n"
        "QLineEdit {{ padding: 0px 8px; background: #FFFFFF; color: {fg}; border: 1px solid {border};"
        " border-radius: 4px; selection-background-color: {accent}; }}\n"
        "QLineEdit:focus {{ border-color: {accent}; }}\n",
        fmt::arg("fg", c("NeutralFgBrush")), fmt::arg("border", c("NeutralBorderStrongBrush")),
        fmt::arg("soft_border", c("NeutralBorderBrush")), fmt::arg("accent", c("AccentBrush")));
    // primary and stop: the main action and the cancelling of a run, white on the accent or danger colour.
    for (const auto& [role, base, hover, pressed] :
         {std::tuple{"primary", "AccentBrush", "AccentHoverBrush", "AccentPressedBrush"},
          std::tuple{"stop", "DangerBrush", "DangerHoverBrush", "DangerPressedBrush"}}) {
        css += fmt::format(
            "{sel} {{ background: {base}; color: #FFFFFF; border: 1px solid {base}; padding: 0px 14px;"
            " font-weight: 600; }}\n"
            "{sel}:hover {{ background: {hover}; border-color: {hover}; color: #FFFFFF; }}\n"
            "{sel}:pressed {{ background: {pressed}; border-color: {pressed}; color: #FFFFFF; }}\n",
            fmt::arg("sel", with(role)), fmt::arg("base", c(base)), fmt::arg("hover", c(hover)),
            fmt::arg("pressed", c(pressed)));
    }
    // QPushButton:disabled weighs the same as the primary rule and stands earlier, so without this
    // rule a disabled primary button would keep the full accent. It also follows :hover and
    // :pressed, which weigh the same as it does.
    css += fmt::format("{} {{ background: {d}; border-color: {d}; color: #FFFFFF; }}\n", with("primary") + ":disabled",
                       fmt::arg("d", c("AccentDisabledBrush")));
    // row: a clickable list row, the soft accent under the pointer, no border.
    css += fmt::format(
        "{sel} {{ background: transparent; border: none; border-radius: 0px; padding: 4px 6px; text-align: left; }}\n"
        "{sel}:hover, {sel}:pressed {{ background: {soft}; border: none; }}\n",
        fmt::arg("sel", with("row")), fmt::arg("soft", c("AccentSoftBrush")));
    // badge: a small label beside a row; blocked: the badge of a firm Saga marks as blocked.
    css += fmt::format(
        "QFrame[styleClass~=\"badge\"] {{ background: {bg}; border: 1px solid {border}; border-radius: 3px;"
        " padding: 0px 5px; }}\n"
        "QFrame[styleClass~=\"badge\"] > QLabel {{ font-size: 10px; font-weight: 600; color: {fg};"
        " background: transparent; border: none; padding: 0px; }}\n"
        "QFrame[styleClass~=\"badge\"][styleClass~=\"blocked\"] {{ background: {warn_bg}; border-color: {warn_fg}; }}\n"
        "QFrame[styleClass~=\"badge\"][styleClass~=\"blocked\"] > QLabel {{ color: {warn_fg}; }}\n",
        fmt::arg("bg", c("NeutralBgSubtleBrush")), fmt::arg("border", c("NeutralBorderStrongBrush")),
        fmt::arg("fg", c("NeutralSubtleFgBrush")), fmt::arg("warn_bg", c("WarningBgBrush")),
        fmt::arg("warn_fg", c("WarningFgBrush")));
    // periodcell and sel: a month, quarter or semester of the period picker, and the chosen one.
    css += fmt::format(
        "{sel} {{ background: transparent; border: none; padding: 7px 0px; margin: 1px; min-width: 52px;"
        " font-size: 13px; border-radius: 4px; }}\n"
        "{sel}:hover {{ background: {soft}; }}\n"
        "{sel}[styleClass~=\"sel\"] {{ background: {accent}; color: #FFFFFF; }}\n"
        "{sel}[styleClass~=\"sel\"]:hover {{ background: {hover}; color: #FFFFFF; }}\n",
        fmt::arg("sel", with("periodcell")), fmt::arg("soft", c("AccentSoftBrush")),
        fmt::arg("accent", c("AccentBrush")), fmt::arg("hover", c("AccentHoverBrush")));
    // yearnav: the previous-year and next-year arrows of the period picker.
    css += fmt::format(
        "{sel} {{ background: transparent; border: none; min-width: 32px; max-width: 32px; min-height: 32px;"
        " max-height: 32px; padding: 0px; font-size: 17px; border-radius: 4px; }}\n"
        "{sel}:hover {{ background: {soft}; }}\n",
        fmt::arg("sel", with("yearnav")), fmt::arg("soft", c("AccentSoftBrush")));
    // periodfield: the button that shows the chosen period and opens the picker.
    css += fmt::format(
        "{sel} {{ background: #FFFFFF; border: 1px solid {border}; border-radius: 3px; }}\n"
        "{sel}:hover {{ background: #FFFFFF; border-color: {accent}; }}\n"
        "{sel}:pressed {{ background: {subtle}; border-color: {accent}; }}\n",
        fmt::arg("sel", with("periodfield")), fmt::arg("border", c("NeutralBorderStrongBrush")),
        fmt::arg("accent", c("AccentBrush")), fmt::arg("subtle", c("NeutralBgSubtleBrush")));
    return css;
}

QIcon Theme::AppIcon() {
    // Drawn on the first call and kept from then on. QPixmap needs a running GUI application, so
    // that call must come after the application object exists.
    static const QIcon icon = [] {
        QIcon drawn;
        for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
            QPixmap pixmap(size, size);
            // A new pixmap has undefined content; clearing it keeps the corners outside the
            // rounded tile transparent.
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath tile;
            tile.addRoundedRect(QRectF(0, 0, size, size), size * 0.2, size * 0.2);
            painter.fillPath(tile, QColor(0x0B, 0x53, 0x94));
            QFont font(kFontFamily);
            font.setBold(true);
            // Proportional and cut to whole pixels: size 16 gives 11 and size 256 gives 184.
            font.setPixelSize(static_cast<int>(size * 0.72));
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, "T");
            // Painting has to be finished before the pixmap is handed to the icon.
            painter.end();
            drawn.addPixmap(pixmap);
        }
        return drawn;
    }();
    return icon;
}

// The widget must not be null. An empty list is allowed and leaves the widget with no role.
void Theme::SetStyleClasses(QWidget* widget, std::initializer_list<const char*> classes) {
    QStringList names;
    bool hand = false;
    for (const char* name : classes) {
        names << QString::fromUtf8(name);
        const std::string_view role(name);
        hand = hand || role == "row" || role == "periodcell" || role == "yearnav";
        if (role == "row") widget->setFocusPolicy(Qt::NoFocus);
    }
    if (hand) widget->setCursor(Qt::PointingHandCursor);
    // Stored as a string list because ~= looks for one entry in it: with "periodcell" and "sel" a
    // button matches the rules of both. It must be set before the polishing below, which reads it.
    widget->setProperty(kStyleClassProperty, names);
    // A property selector is matched when the widget is polished: polish it again for the new classes.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace tallyvane::app
