#include "core/output/pdf/pdf_text_engine.h"

#include <hb.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/output/pdf/pdf_font_resolver.h"

namespace tallyvane::output {

namespace {

//! What engines leave for the next ones, one set to an engine while it
//! lives (a font map is not for two threads at once), given back when it
//! ends. `Set` is made on demand, the first time no set is idle.
template <class Set>
class KeptSets {
public:
    static KeptSets& Shared() {
        static KeptSets sets;
        return sets;
    }

    std::unique_ptr<Set> Take() {
        {
            const std::scoped_lock lock(mutex_);
            if (!idle_.empty()) {
                std::unique_ptr<Set> set = std::move(idle_.back());
                idle_.pop_back();
                return set;
            }
        }
        return std::make_unique<Set>();
    }

    void GiveBack(std::unique_ptr<Set> set) {
        const std::scoped_lock lock(mutex_);
        idle_.push_back(std::move(set));
    }

    KeptSets(const KeptSets&) = delete;
    KeptSets& operator=(const KeptSets&) = delete;

private:
    KeptSets() = default;
    ~KeptSets() = default;

    std::mutex mutex_;
    std::vector<std::unique_ptr<Set>> idle_;
};

//! Pango lengths are in 1/1024 of a device unit; the device unit is the point.
double FromPango(int value) { return static_cast<double>(value) / PANGO_SCALE; }

int ToPango(double points) { return static_cast<int>(std::lround(points * PANGO_SCALE)); }

//! Text is tested for fitting with this much slack, so that rounding in
//! the shaper never breaks a line that was measured to fit.
constexpr double kFitTolerancePt = 0.01;

double AlignmentShare(PdfAlignment alignment) {
    switch (alignment) {
        case PdfAlignment::kCenter: return 0.5;
        case PdfAlignment::kRight: return 1.0;
        case PdfAlignment::kLeft: break;
    }
    return 0.0;
}

PangoAlignment ToPangoAlignment(PdfAlignment alignment) {
    switch (alignment) {
        case PdfAlignment::kCenter: return PANGO_ALIGN_CENTER;
        case PdfAlignment::kRight: return PANGO_ALIGN_RIGHT;
        case PdfAlignment::kLeft: break;
    }
    return PANGO_ALIGN_LEFT;
}

guint16 ToPangoColor(std::uint8_t channel) { return static_cast<guint16>(channel * 257); }

bool SameFont(const PdfFace& a, const PdfFace& b) {
    return a.size_pt == b.size_pt && a.bold == b.bold && a.italic == b.italic && a.family == b.family;
}

//! Pango refuses text that is not UTF-8; report data may hold stray bytes.
std::string ValidUtf8(std::string text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

//! The structure element a block's links are set in.
constexpr const char* kParagraphTag = "P";

//! A link's rectangle in cairo's tag syntax, with the address quoted.
std::string LinkAttributes(const std::string& url, double x, double y, double width, double height) {
    std::string quoted;
    for (char c : url) {
        if (c == '\'' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return fmt::format("uri='{}' rect=[{:.2f} {:.2f} {:.2f} {:.2f}]", quoted, x, y, width, height);
}

struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};

//! Shaped texts an engine keeps: more than the texts a register repeats
//! from page to page (its days, accounts and labels; its amounts seldom come
//! again), few enough that a document of any length takes about a megabyte
//! for them. Every worker of a run renders a document at once, and a large
//! one filled four times as many, which cost it more memory than the lines
//! it printed and shaped no fewer texts.
constexpr std::size_t kShapedTextsKept = 1024;

}  // namespace

struct PdfTextBlock::Glyphs {
    struct Glyph {
        unsigned long index = 0;
        double x = 0;  //!< from the start of the line
        double y = 0;  //!< from the baseline
    };
    std::string text;
    std::vector<Glyph> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    cairo_scaled_font_t* font = nullptr;  //!< owned by the engine's font
};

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
        PangoFontDescription* description = nullptr;
        PangoFont* font = nullptr;  //!< the primary face, whose shaper serves the quick measure
        double size_pt = 0;
        double ascent = 0;
        double line_height = 0;  //!< baseline to baseline
        double leading = 0;      //!< line height beyond ascent plus descent
    };

    //! One line of text shaped in one face by QuickShape.
    struct Shaped {
        std::optional<double> width;                         //!< no value: pango must lay it out
        std::shared_ptr<const PdfTextBlock::Glyphs> glyphs;  //!< null when there is nothing to draw
    };
    //! The texts shaped last, most recently used first, found by face and text.
    class ShapedTexts {
    public:
        const Shaped* Find(const FaceEntry* face, std::string_view text) {
            auto found = index_.find(Key{face, text});
            if (found == index_.end()) return nullptr;
            recent_.splice(recent_.begin(), recent_, found->second);
            return &found->second->shaped;
        }

        const Shaped& Add(const FaceEntry* face, std::string_view text, Shaped shaped) {
            if (recent_.size() >= kShapedTextsKept) {
                index_.erase(Key{recent_.back().face, recent_.back().text});
                recent_.pop_back();
            }
            recent_.push_front(Entry{face, std::string(text), std::move(shaped)});
            index_.emplace(Key{face, recent_.front().text}, recent_.begin());
            return recent_.front().shaped;
        }

    private:
        struct Entry {
            const FaceEntry* face;
            std::string text;
            Shaped shaped;
        };
        //! Views the text its entry holds: a list node never moves.
        struct Key {
            const FaceEntry* face;
            std::string_view text;
            bool operator==(const Key&) const = default;
        };
        struct KeyHash {
            std::size_t operator()(const Key& key) const noexcept {
                return std::hash<std::string_view>{}(key.text) ^ (std::hash<const void*>{}(key.face) * 31);
            }
        };
        std::list<Entry> recent_;
        std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
    };
    //! The fonts an engine works with, kept for the next engines when it
    //! ends: a font map finds and opens the font files on its first use (and
    //! letting it go unmaps them again), and a face's metrics take pango a
    //! sample layout to find; both cost more than laying out a month's
    //! register when made again for every document and every measure. Every
    //! set is set up alike, so an engine lays a text out the same on any of
    //! them.
    struct Fonts {
        PangoFontMap* font_map = nullptr;
        PangoContext* context = nullptr;
        //! Few faces per document, so a list searched from the front beats hashing.
        std::deque<std::pair<PdfFace, FaceEntry>> faces;

        Fonts() {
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
            pango_context_set_round_glyph_positions(context, FALSE);
            // A fixed language keeps the output independent of the user's locale.
            // Not Romanian: that would let fonts swap the cedilla letters ş ţ
            // for the comma letters ș ț, and both are printed as stored.
            pango_context_set_language(context, pango_language_from_string("en"));
        }
        ~Fonts() {
            for (auto& [key, entry] : faces) {
                pango_font_description_free(entry.description);
                if (entry.font != nullptr) g_object_unref(entry.font);
            }
            g_object_unref(context);
            g_object_unref(font_map);
        }
        Fonts(const Fonts&) = delete;
        Fonts& operator=(const Fonts&) = delete;
    };

    std::unique_ptr<Fonts> fonts = KeptSets<Fonts>::Shared().Take();
    PangoFontMap* font_map = fonts->font_map;
    PangoContext* context = fonts->context;
    std::deque<std::pair<PdfFace, FaceEntry>>& faces = fonts->faces;
    ShapedTexts shaped_texts;
    //! The engine's own: Width leaves its font and text on it.
    PangoLayout* measure = nullptr;
    hb_buffer_t* shaping = nullptr;

    Impl() {
        measure = NewLayout();
        shaping = hb_buffer_create();
    }

    ~Impl() {
        hb_buffer_destroy(shaping);
        g_object_unref(measure);
        KeptSets<Fonts>::Shared().GiveBack(std::move(fonts));
    }

    const FaceEntry& Face(const PdfFace& face) {
        for (const auto& [known, entry] : faces) {
            if (SameFont(known, face)) return entry;
        }

        FaceEntry entry;
        entry.description = pango_font_description_new();
        pango_font_description_set_family(entry.description, PdfFontResolver::ResolveFamily(face.family).c_str());
        pango_font_description_set_weight(entry.description, face.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(entry.description, face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_font_description_set_absolute_size(entry.description, face.size_pt * PANGO_SCALE);
        PangoFontMetrics* metrics = pango_context_get_metrics(context, entry.description, nullptr);
        double ascent = FromPango(pango_font_metrics_get_ascent(metrics));
        double descent = FromPango(pango_font_metrics_get_descent(metrics));
        entry.line_height = FromPango(pango_font_metrics_get_height(metrics));
        if (entry.line_height < ascent + descent) entry.line_height = ascent + descent;
        entry.leading = entry.line_height - ascent - descent;
        entry.ascent = ascent;
        pango_font_metrics_unref(metrics);
        entry.font = pango_font_map_load_font(font_map, context, entry.description);
        entry.size_pt = face.size_pt;
        return faces.emplace_back(face, entry).second;
    }

    //! One line of `text` in the face's primary font, shaped by harfbuzz
    //! directly: the same glyphs and advances pango gives, at a fraction of
    //! the cost of a layout, with the glyphs and clusters to draw. No width
    //! when the font lacks a character (pango would then borrow it from
    //! another font) or the text is not one plain line. A text shaped
    //! lately in the face comes from the cache.
    const Shaped& QuickShape(std::string_view text, const FaceEntry& face) {
        if (const Shaped* known = shaped_texts.Find(&face, text)) return *known;
        return shaped_texts.Add(&face, text, ShapeLine(text, face));
    }

    Shaped ShapeLine(std::string_view text, const FaceEntry& face) {
        if (face.font == nullptr) return {};
        for (char c : text) {
            if (c == '\n' || c == '\r' || c == '\t') return {};
        }
        if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return {};
        hb_font_t* hb_font = pango_font_get_hb_font(face.font);
        if (hb_font == nullptr) return {};
        int x_scale = 0;
        int y_scale = 0;
        hb_font_get_scale(hb_font, &x_scale, &y_scale);
        if (x_scale <= 0 || y_scale <= 0) return {};
        hb_buffer_clear_contents(shaping);
        hb_buffer_add_utf8(shaping, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
        hb_buffer_guess_segment_properties(shaping);
        if (hb_buffer_get_direction(shaping) != HB_DIRECTION_LTR) return {};
        hb_shape(hb_font, shaping, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(shaping, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(shaping, &count);
        const double x_unit = face.size_pt / x_scale;
        const double y_unit = face.size_pt / y_scale;
        auto glyphs = std::make_shared<PdfTextBlock::Glyphs>();
        glyphs->glyphs.reserve(count);
        std::int64_t advance = 0;
        for (unsigned int i = 0; i < count; ++i) {
            if (infos[i].codepoint == 0) return {};
            glyphs->glyphs.push_back(
                {infos[i].codepoint, (advance + positions[i].x_offset) * x_unit, -positions[i].y_offset * y_unit});
            // Left to right, so clusters (byte offsets) only grow.
            if (i == 0 || infos[i].cluster != infos[i - 1].cluster) {
                glyphs->clusters.push_back({0, 0});
                if (i > 0)
                    glyphs->clusters[glyphs->clusters.size() - 2].num_bytes =
                        static_cast<int>(infos[i].cluster - infos[i - 1].cluster);
            }
            ++glyphs->clusters.back().num_glyphs;
            advance += positions[i].x_advance;
        }
        Shaped shaped;
        shaped.width = advance * x_unit;
        if (!glyphs->clusters.empty()) {
            glyphs->clusters.back().num_bytes = static_cast<int>(text.size() - infos[count - 1].cluster);
            glyphs->text = std::string(text);
            glyphs->font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(face.font));
            if (glyphs->font != nullptr) shaped.glyphs = std::move(glyphs);
        }
        return shaped;
    }

    //! A plain single-line paragraph that fits drawn from harfbuzz's glyphs
    //! without a pango layout: the common table cell. No value otherwise.
    std::optional<PdfTextBlock> QuickBlock(const PdfParagraph& paragraph, const PdfFace& base, PdfAlignment alignment,
                                           double width_pt, bool with_glyphs) {
        const auto& runs = paragraph.Runs();
        if (runs.size() != 1 || runs.front().kind != PdfRun::Kind::kText || runs.front().format) return std::nullopt;
        const FaceEntry& face = Face(base);
        const Shaped& shaped = QuickShape(runs.front().text, face);
        const std::optional<double> width = shaped.width;
        width_pt = std::max(width_pt, 1.0);
        if (!width || *width > width_pt + kFitTolerancePt) return std::nullopt;
        if (with_glyphs && !shaped.glyphs) return std::nullopt;
        PdfTextBlock block;
        block.color_ = base.color;
        block.natural_width_ = *width;
        double x = (width_pt - *width) * AlignmentShare(alignment);
        const bool blank = runs.front().text.find_first_not_of(" \t") == std::string::npos;
        block.lines_.push_back(PdfTextBlock::Line{0, face.line_height, face.leading / 2 + face.ascent, x, blank});
        if (with_glyphs) block.glyphs_ = shaped.glyphs;
        return block;
    }

    //! Lays `text` out on `layout` (a new one, or the reused measuring one)
    //! and fills the block's lines. `attributes` may be null.
    PdfTextBlock Build(PangoLayout* layout, std::string text, const PdfFace& base, PangoAttrList* attributes,
                       PdfAlignment alignment, double width_pt) {
        const FaceEntry& face = Face(base);
        pango_layout_set_font_description(layout, face.description);
        pango_layout_set_width(layout, -1);
        pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
        pango_layout_set_attributes(layout, attributes);
        text = ValidUtf8(std::move(text));
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));

        int natural_width = 0;
        pango_layout_get_size(layout, &natural_width, nullptr);
        width_pt = std::max(width_pt, 1.0);
        bool wrapped = FromPango(natural_width) > width_pt + kFitTolerancePt;
        if (wrapped) {
            // A line broken inside a word gets no hyphen: in a document number
            // or an amount an added hyphen would read as part of the value.
            PangoAttrList* guarded = attributes != nullptr ? pango_attr_list_copy(attributes) : pango_attr_list_new();
            pango_attr_list_insert(guarded, pango_attr_insert_hyphens_new(FALSE));
            pango_layout_set_attributes(layout, guarded);
            pango_attr_list_unref(guarded);
            pango_layout_set_width(layout, ToPango(width_pt));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            pango_layout_set_alignment(layout, ToPangoAlignment(alignment));
        }

        PdfTextBlock block;
        block.color_ = base.color;
        double half_leading = face.leading / 2;
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        do {
            PangoRectangle ink;
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, &ink, &logical);
            PdfTextBlock::Line line;
            line.blank = ink.width <= 0 || ink.height <= 0;
            line.top = FromPango(logical.y);
            line.height = FromPango(logical.height);  // ascent plus descent; slots are finished below
            line.baseline = half_leading + FromPango(pango_layout_iter_get_baseline(iter));
            line.x = FromPango(logical.x);
            if (!wrapped) line.x += (width_pt - FromPango(logical.width)) * AlignmentShare(alignment);
            block.natural_width_ = std::max(block.natural_width_, FromPango(logical.width));
            block.lines_.push_back(line);
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);

        // Each line's slot reaches to the next line's; the last one takes the
        // leading, so the slots tile the paragraph from top to bottom.
        for (std::size_t i = 0; i + 1 < block.lines_.size(); ++i) {
            block.lines_[i].height = block.lines_[i + 1].top - block.lines_[i].top;
        }
        block.lines_.back().height += face.leading;
        return block;
    }

    //! A new layout with the spacing every paragraph uses.
    PangoLayout* NewLayout() {
        PangoLayout* layout = pango_layout_new(context);
        // Baselines one font line height apart, as word processors space single lines.
        pango_layout_set_line_spacing(layout, 1.0f);
        return layout;
    }

    //! The text of a paragraph's runs, with attributes for the runs whose
    //! font differs from `base` (null when none does) and the links.
    struct Prepared {
        std::string text;
        PangoAttrList* attributes = nullptr;
        std::vector<PdfTextBlock::Link> links;

        Prepared() = default;
        Prepared(const Prepared&) = delete;
        Prepared& operator=(const Prepared&) = delete;
        ~Prepared() {
            if (attributes != nullptr) pango_attr_list_unref(attributes);
        }
    };

    void Prepare(const PdfParagraph& paragraph, const PdfFace& base, const PdfFieldValues& fields, Prepared& out) {
        for (const PdfRun& run : paragraph.Runs()) {
            std::size_t start = out.text.size();
            switch (run.kind) {
                case PdfRun::Kind::kText: out.text += run.text; break;
                case PdfRun::Kind::kLineBreak: out.text += '\n'; break;
                case PdfRun::Kind::kPageNumber: out.text += std::to_string(fields.page); break;
                case PdfRun::Kind::kPageCount: out.text += std::to_string(fields.pages); break;
            }
            if (!run.format || out.text.size() == start) continue;
            PdfFont font{base.family, base.size_pt, base.bold, base.italic, base.color};
            font.Apply(run.format->font);
            PdfFace face = PdfFace::Of(font);
            auto add = [&](PangoAttribute* attribute) {
                attribute->start_index = static_cast<guint>(start);
                attribute->end_index = static_cast<guint>(out.text.size());
                if (out.attributes == nullptr) out.attributes = pango_attr_list_new();
                pango_attr_list_insert(out.attributes, attribute);
            };
            if (!SameFont(face, base)) add(pango_attr_font_desc_new(Face(face).description));
            if (face.color != base.color) {
                add(pango_attr_foreground_new(ToPangoColor(face.color.r), ToPangoColor(face.color.g),
                                              ToPangoColor(face.color.b)));
            }
            if (!run.format->link.empty()) {
                out.links.push_back({static_cast<int>(start), static_cast<int>(out.text.size()), run.format->link});
            }
        }
    }
};

PdfTextBlock::PdfTextBlock(PdfTextBlock&& other) noexcept
    : layout_(std::exchange(other.layout_, nullptr)),
      lines_(std::move(other.lines_)),
      links_(std::move(other.links_)),
      glyphs_(std::move(other.glyphs_)),
      color_(other.color_),
      natural_width_(other.natural_width_) {}

PdfTextBlock& PdfTextBlock::operator=(PdfTextBlock&& other) noexcept {
    if (this != &other) {
        if (layout_ != nullptr) g_object_unref(layout_);
        layout_ = std::exchange(other.layout_, nullptr);
        lines_ = std::move(other.lines_);
        links_ = std::move(other.links_);
        glyphs_ = std::move(other.glyphs_);
        color_ = other.color_;
        natural_width_ = other.natural_width_;
    }
    return *this;
}

PdfTextBlock::~PdfTextBlock() {
    if (layout_ != nullptr) g_object_unref(layout_);
}

double PdfTextBlock::Height() const noexcept {
    if (lines_.empty()) return 0;
    return lines_.back().top + lines_.back().height;
}

void PdfTextBlock::Draw(cairo_t* cr, double x, double y, int first, int count) const {
    int end = std::min(first + count, LineCount());
    if (first < 0 || first >= end) return;
    double origin_y = y - lines_[static_cast<std::size_t>(first)].top;
    cairo_set_source_rgb(cr, color_.r / 255.0, color_.g / 255.0, color_.b / 255.0);
    if (glyphs_) {
        const Line& line = lines_.front();
        // One buffer for every line the thread draws, rather than one per line.
        thread_local std::vector<cairo_glyph_t> placed;
        placed.clear();
        for (const Glyphs::Glyph& glyph : glyphs_->glyphs) {
            placed.push_back({glyph.index, x + line.x + glyph.x, origin_y + line.baseline + glyph.y});
        }
        cairo_set_scaled_font(cr, glyphs_->font);
        // With the text and its clusters, the PDF keeps what each glyph stands for.
        cairo_show_text_glyphs(cr, glyphs_->text.data(), static_cast<int>(glyphs_->text.size()), placed.data(),
                               static_cast<int>(placed.size()), glyphs_->clusters.data(),
                               static_cast<int>(glyphs_->clusters.size()), static_cast<cairo_text_cluster_flags_t>(0));
        return;
    }
    if (layout_ == nullptr) return;
    for (int i = first; i < end; ++i) {
        const Line& line = lines_[static_cast<std::size_t>(i)];
        cairo_move_to(cr, x + line.x, origin_y + line.baseline);
        pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout_, i));
    }
    // Cairo 1.16 gives every link a place in the document's structure, but
    // writes that structure only when the link sits inside an element of it:
    // a bare link leaves the cross-reference table naming an object the file
    // never holds. The block's links go into one paragraph element.
    bool tagged = false;
    for (const Link& link : links_) {
        int line_index = 0;
        int start_x = 0;
        int end_x = 0;
        pango_layout_index_to_line_x(layout_, link.start, FALSE, &line_index, &start_x);
        int end_line = 0;
        pango_layout_index_to_line_x(layout_, link.end, FALSE, &end_line, &end_x);
        if (line_index < first || line_index >= end) continue;
        if (end_line != line_index) end_x = ToPango(natural_width_);
        // index_to_line_x counts from the line's own start; Line::x is where that start is drawn.
        const Line& line = lines_[static_cast<std::size_t>(line_index)];
        std::string attributes = LinkAttributes(link.url, x + line.x + FromPango(start_x), origin_y + line.top,
                                                FromPango(end_x - start_x), line.height);
        if (!tagged) cairo_tag_begin(cr, kParagraphTag, "");
        tagged = true;
        cairo_tag_begin(cr, CAIRO_TAG_LINK, attributes.c_str());
        cairo_tag_end(cr, CAIRO_TAG_LINK);
    }
    if (tagged) cairo_tag_end(cr, kParagraphTag);
}

PdfTextEngine::PdfTextEngine() : impl_(std::make_unique<Impl>()) {}

PdfTextEngine::~PdfTextEngine() = default;

PdfTextBlock PdfTextEngine::LayOut(const PdfParagraph& paragraph, const PdfFace& base, PdfAlignment alignment,
                                   double width_pt, const PdfFieldValues& fields) {
    if (auto quick = impl_->QuickBlock(paragraph, base, alignment, width_pt, true)) return std::move(*quick);
    Impl::Prepared prepared;
    impl_->Prepare(paragraph, base, fields, prepared);
    std::unique_ptr<PangoLayout, LayoutDeleter> layout(impl_->NewLayout());
    PdfTextBlock block =
        impl_->Build(layout.get(), std::move(prepared.text), base, prepared.attributes, alignment, width_pt);
    block.links_ = std::move(prepared.links);
    block.layout_ = layout.release();
    return block;
}

PdfTextBlock PdfTextEngine::Measure(const PdfParagraph& paragraph, const PdfFace& base, PdfAlignment alignment,
                                    double width_pt) {
    // Most table cells hold one short plain text that fits its column: a
    // single line whose height is the font's, known without a layout.
    if (auto quick = impl_->QuickBlock(paragraph, base, alignment, width_pt, false)) return std::move(*quick);
    Impl::Prepared prepared;
    impl_->Prepare(paragraph, base, PdfFieldValues{}, prepared);
    return impl_->Build(impl_->measure, std::move(prepared.text), base, prepared.attributes, alignment, width_pt);
}

PdfTextBlock PdfTextEngine::LayOut(std::string_view text, const PdfFace& face) {
    std::unique_ptr<PangoLayout, LayoutDeleter> layout(impl_->NewLayout());
    PdfTextBlock block = impl_->Build(layout.get(), std::string(text), face, nullptr, PdfAlignment::kLeft, 1e6);
    block.layout_ = layout.release();
    return block;
}

double PdfTextEngine::Width(std::string_view text, const PdfFace& face) {
    if (text.empty()) return 0;
    if (std::optional<double> quick = impl_->QuickShape(text, impl_->Face(face)).width) return *quick;
    std::string valid = ValidUtf8(std::string(text));
    pango_layout_set_font_description(impl_->measure, impl_->Face(face).description);
    pango_layout_set_text(impl_->measure, valid.data(), static_cast<int>(valid.size()));
    int width = 0;
    pango_layout_get_size(impl_->measure, &width, nullptr);
    return FromPango(width);
}

double PdfTextEngine::LineHeight(const PdfFace& face) { return impl_->Face(face).line_height; }

}  // namespace tallyvane::output
