/*
 * Turns paragraphs and plain strings into measured lines with Pango and paints them on a cairo
 * context. PdfTextEngine::LayOut joins the runs of a paragraph into one string with attributes
 * over byte ranges, Impl::Build shapes and wraps it, and the PdfTextBlock it returns owns the
 * layout and the line positions, so Draw can paint a slice of the lines without shaping again.
 * Callers deal in points; Pango's own units stay inside. Layouts and measurements of an engine
 * share one context and one font cache without a lock, so an engine serves one thread at a time.
 */
#include "core/reports/framework/pdf_text_engine.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "core/reports/framework/pdf_font_resolver.h"

namespace tallyvane::reports {

namespace {

//! Pango lengths are in 1/1024 of a device unit; the device unit is the point.
double FromPango(int value) { return static_cast<double>(value) / PANGO_SCALE; }

// Rounds to the nearest unit: 0.7 points are 716.8 units and give 717, where a plain cast would
// give 716.
int ToPango(double points) { return static_cast<int>(std::lround(points * PANGO_SCALE)); }

//! Text is tested for fitting with this much slack, so that rounding in
//! the shaper never breaks a line that was measured to fit.
constexpr double kFitTolerancePt = 0.01;

// The part of the free width that goes to the left of a line. A 120 point line in a 200 point box
// has 80 free, so it moves by 0, 40 or 80 for left, center and right.
double AlignmentShare(PdfAlignment alignment) {
    switch (alignment) {
        case PdfAlignment::kCenter: return 0.5;
        case PdfAlignment::kRight: return 1.0;
        case PdfAlignment::kLeft: break;
    }
    return 0.0;
}

// Needed only for wrapped text, where Pango places the lines itself; Build shifts unwrapped lines
// by AlignmentShare.
PangoAlignment ToPangoAlignment(PdfAlignment alignment) {
    switch (alignment) {
        case PdfAlignment::kCenter: return PANGO_ALIGN_CENTER;
        case PdfAlignment::kRight: return PANGO_ALIGN_RIGHT;
        case PdfAlignment::kLeft: break;
    }
    return PANGO_ALIGN_LEFT;
}

// Spreads 8 bits over Pango's 16 so that both ends are exact: 0 stays 0 and 255 * 257 = 65535.
guint16 ToPangoColor(std::uint8_t channel) { return static_cast<guint16>(channel * 257); }

// Whatever changes the font description must be part of the key, or two faces would share one
// cache entry. Color is left out because it changes no metrics.
std::string FaceKey(const PdfFace& face) {
    return fmt::format("{}|{}|{:d}|{:d}", face.family, face.size_pt, face.bold, face.italic);
}

//! Pango refuses text that is not UTF-8; report data may hold stray bytes.
std::string ValidUtf8(std::string text) {
    // Given a length, the check also rejects NUL bytes, which would otherwise cut the text short.
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

//! A link's rectangle in cairo's tag syntax, with the address quoted.
std::string LinkAttributes(const std::string& url, double x, double y, double width, double height) {
    std::string quoted;
    for (char c : url) {
        // The address stands between single quotes, so a quote or backslash in it needs a
        // backslash in front: a'b becomes a\'b.
        if (c == '\'' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return fmt::format("uri='{}' rect=[{:.2f} {:.2f} {:.2f} {:.2f}]", quoted, x, y, width, height);
}

// Releases the layout if Build throws before the block has taken it over.
struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};

}  // namespace

// Members the font leaves unset keep the defaults of PdfFace, so the result is always complete.
PdfFace PdfFace::Of(const PdfFont& font) {
    PdfFace face;
    if (font.family) face.family = *font.family;
    if (font.size_pt) face.size_pt = *font.size_pt;
    if (font.bold) face.bold = *font.bold;
    if (font.italic) face.italic = *font.italic;
    if (font.color) face.color = *font.color;
    return face;
}

struct PdfTextEngine::Impl {
    struct FaceEntry {
        // Owned by the cache and freed in ~Impl; copies of an entry share the pointer and must not
        // free it.
        PangoFontDescription* description = nullptr;
        double line_height = 0;  //!< baseline to baseline
        double leading = 0;      //!< line height beyond ascent plus descent
    };

    PangoFontMap* font_map = nullptr;
    PangoContext* context = nullptr;
    // Reused by Width, which replaces its font and text on each call. It is never given a width,
    // so it does not wrap.
    PangoLayout* measure = nullptr;
    // References to elements of an unordered_map survive later insertions, which lets Face hand
    // out references while the cache grows.
    std::unordered_map<std::string, FaceEntry> faces;

    Impl() {
        // A font map of its own, not Pango's shared default, so the resolution set next affects no
        // other user of Pango.
        font_map = pango_cairo_font_map_new();
        // One device unit is one point, as on a PDF page.
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(font_map), 72.0);
        context = pango_font_map_create_context(font_map);
        // Unhinted metrics: the same widths when measuring and when drawing.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        // Rounding would snap glyphs to whole device units, here whole points, and the error would
        // add up along a line.
        pango_context_set_round_glyph_positions(context, FALSE);
        // A fixed language keeps the output independent of the user's locale.
        // Not Romanian: that would let fonts swap the cedilla letters ş ţ
        // for the comma letters ș ț, and both are printed as stored.
        pango_context_set_language(context, pango_language_from_string("en"));
        measure = pango_layout_new(context);
    }

    ~Impl() {
        for (auto& [key, entry] : faces) pango_font_description_free(entry.description);
        // These drop only the engine's own references. A layout keeps its context alive, and the
        // context its font map, so a block can still be drawn after its engine is gone.
        g_object_unref(measure);
        g_object_unref(context);
        g_object_unref(font_map);
    }

    // Resolves and measures a face on first use and answers later calls from the cache. The
    // reference is good for as long as the engine lives.
    const FaceEntry& Face(const PdfFace& face) {
        std::string key = FaceKey(face);
        auto found = faces.find(key);
        if (found != faces.end()) return found->second;

        FaceEntry entry;
        entry.description = pango_font_description_new();
        pango_font_description_set_family(entry.description, PdfFontResolver::ResolveFamily(face.family).c_str());
        pango_font_description_set_weight(entry.description, face.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(entry.description, face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        // An absolute size is counted in device units, so it is taken as points without any
        // scaling by resolution.
        pango_font_description_set_absolute_size(entry.description, face.size_pt * PANGO_SCALE);
        PangoFontMetrics* metrics = pango_context_get_metrics(context, entry.description, nullptr);
        double ascent = FromPango(pango_font_metrics_get_ascent(metrics));
        double descent = FromPango(pango_font_metrics_get_descent(metrics));
        entry.line_height = FromPango(pango_font_metrics_get_height(metrics));
        // Pango reports a height of 0 when the font gives none. With ascent 9 and descent 3, a
        // height of 0 becomes 12 with leading 0, and a height of 14 gives leading 2; the leading
        // is thus never negative.
        if (entry.line_height < ascent + descent) entry.line_height = ascent + descent;
        entry.leading = entry.line_height - ascent - descent;
        pango_font_metrics_unref(metrics);
        return faces.emplace(std::move(key), entry).first->second;
    }

    // Shapes the text, wraps it only if it is too wide, and records where each line goes. The
    // attribute list may be null and stays the caller's to release, as the layout takes its own
    // reference.
    PdfTextBlock Build(std::string text, const PdfFace& base, PangoAttrList* attributes, PdfAlignment alignment,
                       double width_pt, std::vector<PdfTextBlock::Link> links) {
        const FaceEntry& face = Face(base);
        std::unique_ptr<PangoLayout, LayoutDeleter> layout(pango_layout_new(context));
        pango_layout_set_font_description(layout.get(), face.description);
        // Baselines one font line height apart, as word processors space single lines.
        pango_layout_set_line_spacing(layout.get(), 1.0f);
        text = ValidUtf8(std::move(text));
        pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
        if (attributes != nullptr) pango_layout_set_attributes(layout.get(), attributes);

        int natural_width = 0;
        // Read before a width is set, so this is the widest line with only the text's own line
        // breaks.
        pango_layout_get_size(layout.get(), &natural_width, nullptr);
        // Pango takes a negative width as no limit at all, so the width is kept at 1 point or
        // more.
        width_pt = std::max(width_pt, 1.0);
        bool wrapped = FromPango(natural_width) > width_pt + kFitTolerancePt;
        if (wrapped) {
            pango_layout_set_width(layout.get(), ToPango(width_pt));
            // Breaks between words where possible, and inside a word only when it does not fit on
            // a line by itself.
            pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
            pango_layout_set_alignment(layout.get(), ToPangoAlignment(alignment));
        }

        PdfTextBlock block;
        block.color_ = base.color;
        block.links_ = std::move(links);
        double half_leading = face.leading / 2;
        PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
        // A layout has at least one line even for empty text, so the loop may run before it tests,
        // and back() below is valid.
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            PdfTextBlock::Line line;
            line.top = FromPango(logical.y);
            line.height = FromPango(logical.height);  // ascent plus descent; slots are finished below
            // Half the leading goes above the text: with a leading of 2 points each baseline sits
            // 1 point lower.
            line.baseline = half_leading + FromPango(pango_layout_iter_get_baseline(iter));
            line.x = FromPango(logical.x);
            // Wrapped lines already carry Pango's alignment in their x. Unwrapped ones are shifted
            // here, each by its own width, so lines parted by an explicit break are centered one
            // by one.
            if (!wrapped) line.x += (width_pt - FromPango(logical.width)) * AlignmentShare(alignment);
            block.natural_width_ = std::max(block.natural_width_, FromPango(logical.width));
            block.lines_.push_back(line);
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);

        // Each line's slot reaches to the next line's; the last one takes the
        // leading, so the slots tile the paragraph from top to bottom.
        for (std::size_t i = 0; i + 1 < block.lines_.size(); ++i) {
            // With tops at 0, 14 and 28 the first two slots become 14 high, whatever ascent plus
            // descent was.
            block.lines_[i].height = block.lines_[i + 1].top - block.lines_[i].top;
        }
        block.lines_.back().height += face.leading;
        // The block owns the reference from here on and drops it in its destructor.
        block.layout_ = layout.release();
        return block;
    }
};

// Leaves the other block without a layout, so its destructor releases nothing and the layout is
// not released twice.
PdfTextBlock::PdfTextBlock(PdfTextBlock&& other) noexcept
    : layout_(std::exchange(other.layout_, nullptr)),
      lines_(std::move(other.lines_)),
      links_(std::move(other.links_)),
      color_(other.color_),
      natural_width_(other.natural_width_) {}

PdfTextBlock& PdfTextBlock::operator=(PdfTextBlock&& other) noexcept {
    // Without this check a self-assignment would release the layout it is about to keep.
    if (this != &other) {
        if (layout_ != nullptr) g_object_unref(layout_);
        layout_ = std::exchange(other.layout_, nullptr);
        lines_ = std::move(other.lines_);
        links_ = std::move(other.links_);
        color_ = other.color_;
        natural_width_ = other.natural_width_;
    }
    return *this;
}

PdfTextBlock::~PdfTextBlock() {
    if (layout_ != nullptr) g_object_unref(layout_);
}

// The slots leave no gaps, so the bottom of the last one is the height of the whole block.
double PdfTextBlock::Height() const noexcept {
    if (lines_.empty()) return 0;
    return lines_.back().top + lines_.back().height;
}

// Paints up to `count` lines from `first` on, with the top of line `first` at `y`. A count that
// reaches past the last line is cut, and an empty slice paints nothing.
void PdfTextBlock::Draw(cairo_t* cr, double x, double y, int first, int count) const {
    int end = std::min(first + count, LineCount());
    if (first < 0 || first >= end) return;
    double origin_y = y - lines_[static_cast<std::size_t>(first)].top;
    // The base color; runs with a color attribute of their own override it while the line is
    // drawn.
    cairo_set_source_rgb(cr, color_.r / 255.0, color_.g / 255.0, color_.b / 255.0);
    for (int i = first; i < end; ++i) {
        const Line& line = lines_[static_cast<std::size_t>(i)];
        // Pango draws a line with its baseline at the current point, so the move goes to the
        // baseline and not to the line's top.
        cairo_move_to(cr, x + line.x, origin_y + line.baseline);
        pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout_, i));
    }
    for (const Link& link : links_) {
        int line_index = 0;
        int start_x = 0;
        int end_x = 0;
        pango_layout_index_to_line_x(layout_, link.start, FALSE, &line_index, &start_x);
        int end_line = 0;
        pango_layout_index_to_line_x(layout_, link.end, FALSE, &end_line, &end_x);
        // Only the slice that holds the start of a link emits it, so a block drawn in several
        // slices gives each link once.
        if (line_index < first || line_index >= end) continue;
        // Here end_x was measured on another line and cannot be paired with start_x, so the width
        // of the widest line stands in for it.
        if (end_line != line_index) end_x = ToPango(natural_width_);
        // index_to_line_x counts from the line's own start; Line::x is where that start is drawn.
        const Line& line = lines_[static_cast<std::size_t>(line_index)];
        std::string attributes = LinkAttributes(link.url, x + line.x + FromPango(start_x), origin_y + line.top,
                                                FromPango(end_x - start_x), line.height);
        // The rectangle is given in the attributes, so nothing has to be drawn between begin and
        // end.
        cairo_tag_begin(cr, CAIRO_TAG_LINK, attributes.c_str());
        cairo_tag_end(cr, CAIRO_TAG_LINK);
    }
}

PdfTextEngine::PdfTextEngine() : impl_(std::make_unique<Impl>()) {}

PdfTextEngine::~PdfTextEngine() = default;

PdfTextBlock PdfTextEngine::LayOut(const PdfParagraph& paragraph, const PdfFace& base, PdfAlignment alignment,
                                   double width_pt, const PdfFieldValues& fields) {
    std::string text;
    PangoAttrList* attributes = pango_attr_list_new();
    // A line broken inside a word gets no hyphen: in a document number or an
    // amount an added hyphen would read as part of the value.
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    std::vector<PdfTextBlock::Link> links;
    for (const PdfRun& run : paragraph.Runs()) {
        // Attributes and links address the joined text by byte offset, so a run's range goes from
        // the size before it was added to the size after.
        std::size_t start = text.size();
        switch (run.kind) {
            case PdfRun::Kind::kText: text += run.text; break;
            case PdfRun::Kind::kLineBreak: text += '\n'; break;
            // Page numbers become plain text here, so a paragraph that shows them has to be laid
            // out again for other values.
            case PdfRun::Kind::kPageNumber: text += std::to_string(fields.page); break;
            case PdfRun::Kind::kPageCount: text += std::to_string(fields.pages); break;
        }
        // A run without a format takes the base face of the layout, and an empty run would only
        // give an empty range.
        if (!run.format || text.size() == start) continue;
        PdfFont font;
        // Starting from the base face means that the run's format overrides only what it sets: a
        // run that is just bold keeps the family, size and color around it.
        font.family = base.family;
        font.size_pt = base.size_pt;
        font.bold = base.bold;
        font.italic = base.italic;
        font.color = base.color;
        font.Apply(run.format->font);
        PdfFace face = PdfFace::Of(font);
        auto range = [&](PangoAttribute* attribute) {
            attribute->start_index = static_cast<guint>(start);
            attribute->end_index = static_cast<guint>(text.size());
            // The list takes ownership of the attribute, so it is not freed here.
            pango_attr_list_insert(attributes, attribute);
        };
        // Color is compared apart from the font, so a run that differs only in color gets no font
        // attribute.
        if (face.family != base.family || face.size_pt != base.size_pt || face.bold != base.bold ||
            face.italic != base.italic) {
            // The attribute copies the description, so the cached one stays with the engine.
            range(pango_attr_font_desc_new(impl_->Face(face).description));
        }
        if (face.color != base.color) {
            range(pango_attr_foreground_new(ToPangoColor(face.color.r), ToPangoColor(face.color.g),
                                            ToPangoColor(face.color.b)));
        }
        if (!run.format->link.empty()) {
            links.push_back({static_cast<int>(start), static_cast<int>(text.size()), run.format->link});
        }
    }
    PdfTextBlock block = impl_->Build(std::move(text), base, attributes, alignment, width_pt, std::move(links));
    // Gives up this function's reference; the layout in the block holds its own.
    pango_attr_list_unref(attributes);
    return block;
}

PdfTextBlock PdfTextEngine::LayOut(std::string_view text, const PdfFace& face) {
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    // One million points is wide enough to keep ordinary text unwrapped, and at 1,024,000,000
    // Pango units it still fits in an int.
    PdfTextBlock block = impl_->Build(std::string(text), face, attributes, PdfAlignment::kLeft, 1e6, {});
    pango_attr_list_unref(attributes);
    return block;
}

// The width in points without any wrapping; if the text has line breaks, that of its widest line.
double PdfTextEngine::Width(std::string_view text, const PdfFace& face) {
    if (text.empty()) return 0;
    std::string valid = ValidUtf8(std::string(text));
    pango_layout_set_font_description(impl_->measure, impl_->Face(face).description);
    pango_layout_set_text(impl_->measure, valid.data(), static_cast<int>(valid.size()));
    int width = 0;
    pango_layout_get_size(impl_->measure, &width, nullptr);
    return FromPango(width);
}

double PdfTextEngine::LineHeight(const PdfFace& face) { return impl_->Face(face).line_height; }

}  // namespace tallyvane::reports
