/*
 * Signs a PDF by appending objects behind its existing bytes. The constructor locates the first
 * page and its box; Sign then gathers new and rewritten objects in an Update, which records the
 * offset of each, and joins that text to the original. A signature has to cover the file that
 * contains it, so the work takes two passes: AddSignatureDictionary leaves room of fixed width and
 * reports where it lies, and FillSignature overwrites that room once the file has its final
 * length. After Close, bytes may be overwritten in place but not inserted or removed, because the
 * cross-reference offsets depend on them.
 */
#include "core/output/signing/pdf_signature_writer.h"

#include "core/output/signing/pdf_signature_text.h"
#include "core/output/signing/stamp_appearance.h"
#include "platform/cryptographic_error.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

namespace tallyvane::output {
namespace {

using Kind = PdfCosObject::Kind;

// Bounds the walk to the first page, so a page tree whose Kids lead back to an ancestor ends in an
// exception instead of looping forever.
constexpr int kDeepestPageTree = 64;
constexpr int kPrintAndLocked = 4 | 128;  // widget flags: printed, not movable by the reader
// Width of each number in the byte range. Padded relies on values having at most ten digits, the
// same width as an offset in a cross-reference entry.
constexpr std::size_t kByteRangeDigits = 10;
//! The form's SigFlags: the document has signatures, and may only be appended to.
constexpr int kSigFlagsAppendOnly = 1 | 2;
// The page box assumed when no usable MediaBox is found on the way to the first page.
const PdfSignatureBox kA4{0, 0, 595, 842};

}  // namespace

//! The objects of one incremental update, with their offsets in the final file.
class PdfSignatureWriter::Update {
public:
    explicit Update(std::size_t base_size) : base_size_(base_size) {}

    std::string& Text() { return text_; }
    // Position in the final file of the next byte appended; it holds only as long as the update is
    // placed directly behind the original bytes.
    std::size_t Offset() const { return base_size_ + text_.size(); }

    // The offset is taken before the text grows, so it points at the object number, as a
    // cross-reference entry requires. Reusing an existing number replaces that object for readers,
    // since the newer section takes precedence over the one it links back to.
    void Add(int number, int generation, const std::string& body) {
        offsets_.emplace_back(number, std::make_pair(Offset(), generation));
        text_ += std::to_string(number) + " " + std::to_string(generation) + " obj\n" + body + "\nendobj\n";
    }

    //! The cross-reference section and trailer that close the update.
    void Close(const PdfCosObject& previous_trailer, int previous_size, std::size_t previous_section) {
        // Sorting by object number lets neighbouring numbers share a subsection: objects 10, 1, 9
        // and 4 become the subsections "1 1", "4 1" and "9 2". At least one object must have been
        // added, as the last entry is read below for Size.
        std::sort(offsets_.begin(), offsets_.end());
        const std::size_t section = Offset();
        text_ += "xref\n";
        for (std::size_t i = 0; i < offsets_.size();) {
            std::size_t end = i + 1;
            while (end < offsets_.size() && offsets_[end].first == offsets_[end - 1].first + 1) ++end;
            text_ += std::to_string(offsets_[i].first) + " " + std::to_string(end - i) + "\n";
            for (; i < end; ++i) {
                char entry[32];
                // An entry has to be exactly 20 bytes: ten digits, a space, five digits, a space,
                // "n" and a two-byte line end. Readers compute entry positions from that size.
                std::snprintf(entry, sizeof entry, "%010zu %05d n\r\n", offsets_[i].second.first,
                              offsets_[i].second.second);
                text_ += entry;
            }
        }
        PdfCosObject trailer = PdfCosObject::Dictionary();
        // Size is one more than the highest object number in the whole file, so an update that
        // only touches low numbers must not lower it.
        trailer.Set("Size", PdfCosObject::Integer(std::max(previous_size, offsets_.back().first + 1)));
        // The trailer is built afresh rather than copied, so an older Prev is not carried over;
        // the one set below links to the section this update extends.
        for (const char* kept : {"Root", "Info", "ID"}) {
            if (const PdfCosObject* value = previous_trailer.Find(kept)) trailer.Set(kept, *value);
        }
        trailer.Set("Prev", PdfCosObject::Integer(static_cast<long long>(previous_section)));
        text_ += "trailer\n" + trailer.Serialize() + "\nstartxref\n" + std::to_string(section) + "\n%%EOF\n";
    }

private:
    std::size_t base_size_;
    std::string text_;
    std::vector<std::pair<int, std::pair<std::size_t, int>>> offsets_;
};

namespace {

// PDF rectangles hold two corners, not a size: left 10, bottom 20, width 100, height 50 gives "[10
// 20 110 70]".
std::string Rectangle(const PdfSignatureBox& box) {
    return "[" + PdfNumber(box.left) + " " + PdfNumber(box.bottom) + " " + PdfNumber(box.left + box.width) + " " +
           PdfNumber(box.bottom + box.height) + "]";
}

// Pads with trailing blanks, which PDF ignores between array items, so that the number fills its
// room whatever its value: 1034 is followed by six spaces.
std::string Padded(std::size_t value) {
    std::string text = std::to_string(value);
    return text + std::string(kByteRangeDigits - text.size(), ' ');
}

}  // namespace

PdfSignatureWriter::PdfSignatureWriter(std::string_view pdf) : pdf_(pdf), reader_(pdf) {
    const PdfCosObject* root = reader_.Trailer().Find("Root");
    if (root == nullptr || !root->IsReference()) throw PdfStructureError("lipsește catalogul");
    const PdfCosObject catalog = reader_.Object(root->number);
    const PdfCosObject* pages = catalog.Find("Pages");
    if (pages == nullptr || !pages->IsReference()) throw PdfStructureError("lipsește arborele de pagini");

    // Walk down the first kids of the page tree; the media box may be inherited from a parent.
    PdfCosObject node_reference = *pages;
    std::optional<PdfCosObject> media_box;
    for (int depth = 0; depth < kDeepestPageTree; ++depth) {
        if (!node_reference.IsReference()) throw PdfStructureError("pagină directă în arborele de pagini");
        PdfCosObject node = reader_.Object(node_reference.number);
        if (!node.IsDictionary()) throw PdfStructureError("nod greșit în arborele de pagini");
        // A box on a deeper node replaces the one inherited so far, so the value nearest to the
        // page wins.
        if (const PdfCosObject* box = node.Find("MediaBox")) media_box = reader_.Resolve(*box);
        const PdfCosObject* kids = node.Find("Kids");
        const PdfCosObject* type = node.Find("Type");
        // A node without Kids counts as the page even when its Type is absent.
        if (kids == nullptr || (type != nullptr && type->IsName("Page"))) {
            first_page_ = FirstPage{node_reference.number, std::move(node)};
            break;
        }
        const PdfCosObject kid_list = reader_.Resolve(*kids);
        // Both first_page_ and first_page_box_ stay empty here; Sign still works and leaves out
        // the page link.
        if (kid_list.kind != Kind::Array || kid_list.items.empty()) return;  // a document without pages
        node_reference = kid_list.items.front();
    }
    if (!first_page_) throw PdfStructureError("arborele de pagini este prea adânc");
    first_page_box_ = kA4;
    if (media_box && media_box->kind == Kind::Array && media_box->items.size() == 4) {
        double corners[4];
        for (int i = 0; i < 4; ++i) corners[i] = reader_.Resolve(media_box->items[i]).AsNumber();
        // The corners may come in either order, so the smaller coordinates give the origin and the
        // absolute differences the size: [610 812 10 20] yields left 10, bottom 20, width 600,
        // height 792.
        first_page_box_ = PdfSignatureBox{std::min(corners[0], corners[2]), std::min(corners[1], corners[3]),
                                          std::fabs(corners[2] - corners[0]), std::fabs(corners[3] - corners[1])};
    }
}

std::string PdfSignatureWriter::Sign(const PdfSignatureRequest& request, const SignRange& sign) const {
    const bool ends_with_newline = !pdf_.empty() && (pdf_.back() == '\n' || pdf_.back() == '\r');
    Update update(pdf_.size());
    // The first new object must start on a line of its own. The added line break belongs to the
    // update, so Offset counts it and the original bytes stay as they were.
    if (!ends_with_newline) update.Text() += "\n";

    // New objects take numbers from the old Size upwards. With a Size of 9 the signature is 9, the
    // field 10, and a stamp uses 11 for its drawing and 12 and 13 for its fonts.
    int next = reader_.Size();
    const int signature = next++;
    const int field = next++;
    const SignatureGap gap = AddSignatureDictionary(update, signature, request);

    // The catalogue's form, holding the new field.
    const PdfCosObject root = *reader_.Trailer().Find("Root");
    PdfCosObject catalog = reader_.Object(root.number);
    PdfCosObject form = PdfCosObject::Dictionary();
    // This points into `catalog`, so it must not be used once the catalogue's AcroForm entry has
    // been replaced.
    const PdfCosObject* existing_form = catalog.Find("AcroForm");
    if (existing_form != nullptr) {
        form = reader_.Resolve(*existing_form);
        if (!form.IsDictionary()) throw PdfStructureError("formular greșit");
    }
    const std::string field_name = FreeFieldName(form);
    AddField(update, field, signature, field_name, request, next);
    if (request.stamp) AddStampAppearance(update, next, request);
    LinkField(update, field, root, catalog, form, existing_form);
    update.Close(reader_.Trailer(), reader_.Size(), reader_.LastCrossReference());

    std::string signed_pdf;
    signed_pdf.reserve(pdf_.size() + update.Text().size());
    signed_pdf.append(pdf_).append(update.Text());
    // Runs last because the byte range needs the final file length. If it throws, the partly
    // filled copy is dropped and the caller gets nothing back.
    FillSignature(signed_pdf, gap, request.reserved_size, sign);
    return signed_pdf;
}

PdfSignatureWriter::SignatureGap PdfSignatureWriter::AddSignatureDictionary(Update& update, int number,
                                                                            const PdfSignatureRequest& request) {
    std::string body = "<</Type/Sig/Filter/Adobe.PPKLite/SubFilter/adbe.pkcs7.detached/ByteRange[0 ";
    // Both positions are first relative to the body and are shifted to file offsets once the
    // object's start is known.
    SignatureGap gap{.range_at = body.size()};
    // Room for three padded numbers and the two blanks between them, 32 characters; the leading 0
    // of the range is already written.
    body += std::string(3 * kByteRangeDigits + 2, ' ') + "]/Contents";
    gap.contents_at = body.size();
    // Two hexadecimal digits per reserved byte. Digits the signature does not use remain as zeros.
    body += "<" + std::string(2 * request.reserved_size, '0') + ">";
    body += "/M(" + LocalTimeText(request.signing_time, "D:%Y%m%d%H%M%S", UtcOffsetStyle::PdfDate) + ")" + "/Reason" +
            PdfTextString(request.reason);
    if (!request.location.empty()) body += "/Location" + PdfTextString(request.location);
    if (!request.contact_info.empty()) body += "/ContactInfo" + PdfTextString(request.contact_info);
    body += ">>";
    // Must be computed before Add moves the offset. For object 12 at offset 5000 the header "12 0
    // obj\n" is 2 + 7 bytes long, so the body starts at 5009. The 7 assumes generation 0, as
    // passed to Add below.
    const std::size_t object_start = update.Offset() + std::to_string(number).size() + 7;  // "N 0 obj\n"
    gap.range_at += object_start;
    gap.contents_at += object_start;
    update.Add(number, 0, body);
    return gap;
}

std::string PdfSignatureWriter::FreeFieldName(const PdfCosObject& form) const {
    std::set<std::string> taken_names;
    if (const PdfCosObject* fields = form.Find("Fields")) {
        for (const auto& item : reader_.Resolve(*fields).items) {
            const PdfCosObject existing = reader_.Resolve(item);
            // The token keeps its parentheses, which is why the candidate names below are built
            // with them too.
            if (const PdfCosObject* name = existing.Find("T")) taken_names.insert(name->token);
        }
    }
    std::string field_name;
    for (int n = 1; field_name.empty() || taken_names.contains(field_name); ++n) {
        field_name = "(Signature" + std::to_string(n) + ")";
    }
    return field_name;
}

// Without a stamp the rectangle becomes [0 0 0 0] and no appearance is referenced, so the number
// in `appearance` goes unused.
void PdfSignatureWriter::AddField(Update& update, int field, int signature, const std::string& name,
                                  const PdfSignatureRequest& request, int appearance) const {
    std::string body = "<</Type/Annot/Subtype/Widget/FT/Sig/T" + name + "/V " + std::to_string(signature) + " 0 R/F " +
                       std::to_string(kPrintAndLocked) + "/Rect" + Rectangle(request.stamp.value_or(PdfSignatureBox{}));
    if (first_page_) {
        body += "/P " + std::to_string(first_page_->number) + " " +
                std::to_string(reader_.Generation(first_page_->number)) + " R";
    }
    if (request.stamp) body += "/AP<</N " + std::to_string(appearance) + " 0 R>>";
    update.Add(field, 0, body + ">>");
}

// Requires a stamp in the request, which Sign checks first. The numbers used here must match the
// one AddField wrote under /AP. The box starts at 0 0 because the drawing has its own coordinates;
// the widget's rectangle places it on the page.
void PdfSignatureWriter::AddStampAppearance(Update& update, int appearance, const PdfSignatureRequest& request) {
    const int bold = appearance + 1;
    const int regular = appearance + 2;
    const std::string content = StampAppearance(request.signer_name, request.reason)
                                    .Draw(request.stamp->width, request.stamp->height, request.signing_time);
    update.Add(appearance, 0,
               "<</Type/XObject/Subtype/Form/BBox[0 0 " + PdfNumber(request.stamp->width) + " " +
                   PdfNumber(request.stamp->height) + "]/Resources<</Font<</F1 " + std::to_string(bold) + " 0 R/F2 " +
                   std::to_string(regular) + " 0 R>>>>/Length " + std::to_string(content.size()) + ">>\nstream\n" +
                   content + "\nendstream");
    for (const auto& [number, face] : {std::pair{bold, "Helvetica-Bold"}, std::pair{regular, "Helvetica"}}) {
        update.Add(
            number, 0,
            std::string("<</Type/Font/Subtype/Type1/BaseFont/") + face + "/Encoding" + StampFontEncoding() + ">>");
    }
}

void PdfSignatureWriter::LinkField(Update& update, int field, const PdfCosObject& root, PdfCosObject& catalog,
                                   PdfCosObject& form, const PdfCosObject* existing_form) const {
    form.Set("SigFlags", PdfCosObject::Integer(kSigFlagsAppendOnly));
    // Decided before the catalogue is changed, while existing_form still points at the old entry.
    // A missing form is treated as a direct one and ends up inside the catalogue.
    const bool form_is_direct = existing_form == nullptr || !existing_form->IsReference();
    // The result can be ignored: SigFlags has changed the form, so it is rewritten in either case.
    AppendField(update, form, "Fields", field);
    if (form_is_direct) {
        catalog.Set("AcroForm", form);
        update.Add(root.number, reader_.Generation(root.number), catalog.Serialize());
    } else {
        update.Add(existing_form->number, reader_.Generation(existing_form->number), form.Serialize());
    }
    if (first_page_) {
        // Works on a copy, so the writer keeps the page as read and can sign again from the same
        // state.
        PdfCosObject page = first_page_->dictionary;
        // When Annots is an object of its own, AppendField has already rewritten it and the page
        // needs no new version.
        if (AppendField(update, page, "Annots", field)) {
            update.Add(first_page_->number, reader_.Generation(first_page_->number), page.Serialize());
        }
    }
}

bool PdfSignatureWriter::AppendField(Update& update, PdfCosObject& holder, std::string_view key, int field) const {
    const PdfCosObject field_reference = PdfCosObject::Reference(field);
    const PdfCosObject* current = holder.Find(key);
    if (current == nullptr) {
        holder.Set(key, PdfCosObject::Array({field_reference}));
        return true;
    }
    if (current->IsReference()) {
        PdfCosObject array = reader_.Object(current->number);
        if (array.kind != Kind::Array) throw PdfStructureError("„" + std::string(key) + "” nu este o listă");
        array.items.push_back(field_reference);
        update.Add(current->number, reader_.Generation(current->number), array.Serialize());
        return false;
    }
    if (current->kind != Kind::Array) throw PdfStructureError("„" + std::string(key) + "” nu este o listă");
    // Copied first because `current` points into `holder`, whose entry is about to be replaced.
    PdfCosObject array = *current;
    array.items.push_back(field_reference);
    holder.Set(key, std::move(array));
    return true;
}

void PdfSignatureWriter::FillSignature(std::string& signed_pdf, const SignatureGap& gap, std::size_t reserved_size,
                                       const SignRange& sign) {
    // The byte range covers everything but the hexadecimal string of the signature.
    const std::size_t gap_start = gap.contents_at;
    // The gap includes both angle brackets, hence the 2. With contents_at 1000, 16 reserved bytes
    // and a file of 1500 bytes it ends at 1034, and the range reads 0 1000 1034 466.
    const std::size_t gap_end = gap.contents_at + 2 * reserved_size + 2;
    const std::string range = Padded(gap_start) + " " + Padded(gap_end) + " " + Padded(signed_pdf.size() - gap_end);
    // Must happen before signing, since the range itself lies within the signed bytes. The
    // replacement has the same length as the room, so no offset moves.
    signed_pdf.replace(gap.range_at, range.size(), range);

    std::string signed_bytes;
    signed_bytes.reserve(signed_pdf.size() - (gap_end - gap_start));
    // Joins the parts before and after the gap, as `sign` expects one contiguous view; that buffer
    // lives only until this function returns.
    signed_bytes.append(signed_pdf, 0, gap_start).append(signed_pdf, gap_end, std::string::npos);
    const std::string signature_der = sign(signed_bytes);
    if (signature_der.size() > reserved_size) {
        throw platform::CryptographicError("semnătura este mai mare decât spațiul rezervat în PDF");
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < signature_der.size(); ++i) {
        const auto byte = static_cast<unsigned char>(signature_der[i]);
        // The 1 skips the opening bracket; byte i then takes digits 2i and 2i + 1, high half
        // first.
        signed_pdf[gap_start + 1 + 2 * i] = kHex[byte >> 4];
        signed_pdf[gap_start + 2 + 2 * i] = kHex[byte & 0x0F];
    }
}

}  // namespace tallyvane::output
