/*
 * Builds whole PDF files in memory and returns their bytes as a string. One way draws pages with
 * cairo, whose stream output is collected by a callback; the other joins given object bodies and
 * computes the byte offsets that the cross-reference table needs. The two share no state.
 */
#include "testing/signing/sample_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <stdexcept>

namespace tallyvane::testing {
namespace {

// The closure is the result string of MakeSamplePdf, which has to outlive the surface. The length
// is passed on because PDF data may contain zero bytes.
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
    // Finishing writes the rest of the file through Append, so the status is read after it, and
    // before the surface is destroyed. Surface errors persist, so one check covers the earlier
    // pages too.
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo could not write the sample PDF");
    return pdf;
}

std::string MakeHandWrittenPdf(const std::vector<std::string>& bodies, const std::string& trailer_extra,
                               bool final_newline) {
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // The header line takes 9 bytes, so object 1 starts at 9; with a 4-byte body it takes 20
        // bytes and object 2 starts at 29.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char entry[32];
        // Readers find entries by position, so each must be exactly 20 bytes, the space before the
        // line break included: offset 9 gives "0000000009 00000 n ".
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<</Size " + std::to_string(bodies.size() + 1) + "/Root 1 0 R" + trailer_extra + ">>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF";
    if (final_newline) pdf += "\n";
    return pdf;
}

}  // namespace tallyvane::testing
