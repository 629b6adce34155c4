#pragma once

#include "core/output/signing/pdf_cos_reader.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::output {

//! A rectangle in PDF user space: points, origin at the lower left corner of the page.
struct PdfSignatureBox {
    double left = 0;
    double bottom = 0;
    double width = 0;
    double height = 0;
};

//! What goes into one signature.
struct PdfSignatureRequest {
    std::string reason;
    std::string location;
    std::string contact_info;              //!< the certificate's e-mail, may be empty
    std::string signer_name;               //!< shown in the visible stamp
    std::optional<PdfSignatureBox> stamp;  //!< where the visible stamp goes on the first page; none: invisible
    std::chrono::system_clock::time_point signing_time;
    std::size_t reserved_size = 0;  //!< bytes reserved for the DER signature
};

//! Signs a finished PDF by appending one incremental update: a signature dictionary of subfilter
//! `adbe.pkcs7.detached` with the reason, location, contact information and signing time, a
//! signature field whose widget sits on the first page (with an appearance when the stamp is
//! visible, an empty rectangle otherwise), the catalogue's form and the page's annotation list
//! extended to hold it, a cross-reference section and a trailer pointing back to the previous one.
//! The original bytes are kept unchanged in front, so a signing failure leaves the unsigned PDF.
class PdfSignatureWriter {
public:
    //! Computes the DER signature of the signed byte range.
    using SignRange = std::function<std::string(std::string_view signed_bytes)>;

    //! Reads the structure of `pdf`, which must outlive the writer; throws PdfStructureError.
    explicit PdfSignatureWriter(std::string_view pdf);

    //! The first page's media box, none when the document has no page.
    std::optional<PdfSignatureBox> FirstPageBox() const { return first_page_box_; }

    //! The signed PDF: the original bytes followed by the update, the signature from `sign` written
    //! into the reserved room. Throws PdfStructureError, platform::CryptographicError when the
    //! signature does not fit the reserved room, and whatever `sign` throws.
    std::string Sign(const PdfSignatureRequest& request, const SignRange& sign) const;

private:
    class Update;
    //! Where the byte range and the signature go in the signed file.
    struct SignatureGap {
        std::size_t range_at = 0;
        std::size_t contents_at = 0;
    };

    // The phases of Sign, in the order their objects enter the update.

    //! The signature dictionary, with room for the byte range and the signature, filled in at the end.
    static SignatureGap AddSignatureDictionary(Update& update, int number, const PdfSignatureRequest& request);
    //! The first "(SignatureN)" that no field of the form has.
    std::string FreeFieldName(const PdfCosObject& form) const;
    //! The field and its widget, one object; the widget's appearance, with a stamp, is object `appearance`.
    void AddField(Update& update, int field, int signature, const std::string& name, const PdfSignatureRequest& request,
                  int appearance) const;
    //! The visible stamp: its drawing and its two fonts, objects `appearance` to `appearance` + 2.
    static void AddStampAppearance(Update& update, int appearance, const PdfSignatureRequest& request);
    //! The form (in the catalogue or on its own) and the first page's annotations, holding the field.
    void LinkField(Update& update, int field, const PdfCosObject& root, PdfCosObject& catalog, PdfCosObject& form,
                   const PdfCosObject* existing_form) const;
    //! Adds the field to the array under `key`; true when `holder` changed (the array is direct or
    //! new), false when the array is an object of its own, which is rewritten in the update.
    bool AppendField(Update& update, PdfCosObject& holder, std::string_view key, int field) const;
    //! The byte range and the signature `sign` computes over it, written into their room.
    static void FillSignature(std::string& signed_pdf, const SignatureGap& gap, std::size_t reserved_size,
                              const SignRange& sign);

    struct FirstPage {
        int number = 0;
        PdfCosObject dictionary;
    };

    std::string_view pdf_;
    PdfCosReader reader_;
    std::optional<FirstPage> first_page_;
    std::optional<PdfSignatureBox> first_page_box_;
};

}  // namespace tallyvane::output
