#include "testing/signing/sample_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <stdexcept>

namespace tallyvane::testing {
namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string MakeSamplePdf(double width_pt, double height_pt, int pages, bool with_link) {
    std::string pdf;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&Append, &pdf, width_pt, height_pt);
    cairo_t* cr = cairo_create(surface);
    for (int page = 0; page < pages; ++page) {
        cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 12);
        cairo_move_to(cr, 72, 144);
        if (with_link && page == 0) cairo_tag_begin(cr, CAIRO_TAG_LINK, "uri='https://example.invalid/'");
        cairo_show_text(cr, ("Registru de test, pagina " + std::to_string(page + 1)).c_str());
        if (with_link && page == 0) cairo_tag_end(cr, CAIRO_TAG_LINK);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo could not write the sample PDF");
    return pdf;
}

}  // namespace tallyvane::testing
