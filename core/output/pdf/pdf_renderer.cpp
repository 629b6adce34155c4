/*
 * Renders a document by laying out all its pages first and then drawing them one by one into a
 * cairo PDF surface. The surface pushes its bytes through a callback, so the same routine fills a
 * string for Render and a file stream for Save. The stop token is passed to the layout and checked
 * again before each page. Failures leave as exceptions, and Save removes its file before passing
 * them on.
 */
#include "core/output/pdf/pdf_renderer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "core/common/operation_canceled.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_layout.h"
#include "core/output/pdf/pdf_text_engine.h"

namespace tallyvane::output {

namespace {

// The closure is the string being filled. cairo hands over the file in successive pieces, so each
// is appended.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// cairo keeps a failure as a status on its object instead of throwing, so the status has to be
// asked for after the calls.
void CheckCairo(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("PDF rendering failed: ") + cairo_status_to_string(status));
    }
}

void SetMetadata(cairo_surface_t* surface, cairo_pdf_metadata_t key, const std::string& value) {
    // An empty value leaves its key out of the file instead of writing an empty entry.
    if (!value.empty()) cairo_pdf_surface_set_metadata(surface, key, value.c_str());
}

//! Lays the document out, then draws it page by page into a PDF surface
//! that hands its bytes to `write` as they are made: the pages drawn are not
//! kept, so the memory a render takes does not grow with its page count.
void RenderInto(const PdfDocument& document, cairo_write_func_t write, void* closure, std::stop_token stop) {
    // Declared before the layout, which is given a reference to it, so that it is destroyed after
    // the layout.
    PdfTextEngine engine;
    PdfLayout layout(document, engine);
    layout.Paginate(stop);
    // Checked before the surface is made, because its creation reads the size of page 0.
    if (layout.PageCount() == 0) throw std::invalid_argument("The PDF document has no pages.");

    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_pdf_surface_create_for_stream(write, closure, layout.PageWidthPt(0), layout.PageHeightPt(0)));
    CheckCairo(cairo_surface_status(surface.get()));
    SetMetadata(surface.get(), CAIRO_PDF_METADATA_TITLE, document.info.title);
    SetMetadata(surface.get(), CAIRO_PDF_METADATA_AUTHOR, document.info.author);
    SetMetadata(surface.get(), CAIRO_PDF_METADATA_SUBJECT, document.info.subject);
    SetMetadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, document.info.creator);
    {
        // The inner scope releases the context before the surface is finished.
        std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
        for (int page = 0; page < layout.PageCount(); ++page) {
            common::ThrowIfStopRequested(stop);
            // Set before the page's first drawing call, as cairo requires; pages of different
            // sections can differ in size.
            cairo_pdf_surface_set_size(surface.get(), layout.PageWidthPt(page), layout.PageHeightPt(page));
            layout.DrawPage(cr.get(), page);
            cairo_show_page(cr.get());
            CheckCairo(cairo_status(cr.get()));
        }
    }
    // Finishing writes the rest of the file through `write`, so a failure there shows only in the
    // surface status read afterwards.
    cairo_surface_finish(surface.get());
    CheckCairo(cairo_surface_status(surface.get()));
}

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    auto& out = *static_cast<std::ofstream*>(closure);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
    // The stream stays failed after a bad write, so later pieces report the error too.
    return out ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

std::string PdfRenderer::Render(const PdfDocument& document, std::stop_token stop) {
    std::string bytes;
    RenderInto(document, AppendBytes, &bytes, stop);
    return bytes;
}

void PdfRenderer::WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::filesystem::filesystem_error("cannot create the PDF file", path,
                                                std::error_code(errno != 0 ? errno : EIO, std::generic_category()));
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the stream's buffer, so a full disk may show only now; hence the second
    // check.
    out.close();
    if (!out) {
        throw std::filesystem::filesystem_error("cannot write the PDF file", path,
                                                std::make_error_code(std::errc::io_error));
    }
}

void PdfRenderer::Save(const PdfDocument& document, const std::filesystem::path& path, std::stop_token stop) {
    try {
        // Declared inside the try block, so unwinding closes the file before the handler removes
        // it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw std::filesystem::filesystem_error("cannot create the PDF file", path,
                                                    std::error_code(errno != 0 ? errno : EIO, std::generic_category()));
        }
        RenderInto(document, WriteToFile, &out, stop);
        out.close();
        if (!out) {
            throw std::filesystem::filesystem_error("cannot write the PDF file", path,
                                                    std::make_error_code(std::errc::io_error));
        }
    } catch (...) {
        std::error_code ignored;
        // This overload reports through `ignored` instead of throwing, so the error rethrown is
        // the one that ended the render.
        std::filesystem::remove(path, ignored);
        throw;
    }
}

}  // namespace tallyvane::output
