/*
 * Reads a finished PDF from its end: the constructor finds the last "startxref", goes to the
 * newest cross-reference section and follows the /Prev chain back, gathering object offsets in
 * entries_. Object later jumps to one of those offsets and parses the value there, and Resolve
 * does so for a reference. The parsing is the work of Lexer, which holds a position in the text
 * and moves it past what it consumes. Text that does not parse ends in a PdfStructureError.
 */
#include "core/output/signing/pdf_cos_reader.h"

#include <cctype>
#include <cstdlib>
#include <set>
#include <string>

namespace tallyvane::output {
namespace {

using Kind = PdfCosObject::Kind;

constexpr int kDeepestNesting = 64;  // real files nest a few levels; a hostile one must not overflow the stack
// How many bytes from the end of the file the last "startxref" may begin.
constexpr std::size_t kTailSearched = 4096;

bool IsWhite(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool IsDelimiter(char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
           c == '%';
}
bool IsRegular(char c) { return !IsWhite(c) && !IsDelimiter(c); }

//! Walks the PDF text from a position, one token or value at a time.
class Lexer {
public:
    Lexer(std::string_view text, std::size_t position) : text_(text), position_(position) {
        // A position equal to the size is allowed: words read there are empty, and Value reports a
        // truncated file.
        if (position_ > text_.size()) throw PdfStructureError("poziție în afara fișierului");
    }

    std::size_t Position() const { return position_; }

    // A comment counts as white space and runs up to its line break, which the next turn of the
    // loop skips.
    void SkipSpace() {
        while (position_ < text_.size()) {
            const char c = text_[position_];
            if (IsWhite(c)) {
                ++position_;
            } else if (c == '%') {
                while (position_ < text_.size() && text_[position_] != '\n' && text_[position_] != '\r') ++position_;
            } else {
                return;
            }
        }
    }

    //! The next run of regular characters (a keyword or a number), without consuming it.
    std::string_view PeekWord() {
        // White space and comments are consumed even though the word is not. An empty result means
        // the end of the text or a delimiter, and Word does not move past either.
        SkipSpace();
        std::size_t end = position_;
        while (end < text_.size() && IsRegular(text_[end])) ++end;
        return text_.substr(position_, end - position_);
    }

    std::string_view Word() {
        const std::string_view word = PeekWord();
        position_ += word.size();
        return word;
    }

    void Expect(std::string_view keyword) {
        if (Word() != keyword) throw PdfStructureError("lipsește cuvântul „" + std::string(keyword) + "”");
    }

    long long Integer() {
        const std::string_view word = Word();
        // Eighteen characters hold at most 999999999999999999, which fits a long long, so strtoll
        // below cannot overflow.
        if (word.empty() || word.size() > 18) throw PdfStructureError("se aștepta un număr întreg");
        std::size_t start = (word[0] == '+' || word[0] == '-') ? 1 : 0;
        if (start == word.size()) throw PdfStructureError("se aștepta un număr întreg");
        for (std::size_t i = start; i < word.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(word[i])))
                throw PdfStructureError("se aștepta un număr întreg");
        }
        // The copy supplies the terminating null that strtoll needs and a view lacks.
        return std::strtoll(std::string(word).c_str(), nullptr, 10);
    }

    PdfCosObject Value(int depth = 0) {
        // The outermost value has depth 0, so depth 64 still passes and 65 throws.
        if (depth > kDeepestNesting) throw PdfStructureError("obiecte imbricate prea adânc");
        SkipSpace();
        if (position_ >= text_.size()) throw PdfStructureError("fișier trunchiat");
        const char c = text_[position_];
        // "<<" must be tested before "<", or a dictionary would be taken for a hexadecimal string.
        if (c == '<' && Next() == '<') return DictionaryValue(depth);
        if (c == '<') return Delimited(Kind::String, '<', '>');
        if (c == '(') return LiteralString();
        if (c == '[') return ArrayValue(depth);
        if (c == '/') return NameValue();
        const std::string_view word = Word();
        // The word is empty when a delimiter that starts no value stands here, such as ')' or a
        // ']' without its opening bracket.
        if (word.empty()) throw PdfStructureError("caracter neașteptat");
        if (word == "true" || word == "false") return PdfCosObject::Raw(Kind::Boolean, std::string(word));
        if (word == "null") return PdfCosObject::Raw(Kind::Null, "null");
        if (!IsNumber(word)) throw PdfStructureError("cuvânt neașteptat „" + std::string(word) + "”");
        if (IsInteger(word)) {
            // "n g R" is a reference; look ahead without committing.
            const std::size_t saved = position_;
            const std::string_view second = Word();
            // In "1 2 0 R" the word 1 is followed by the integer 2, but then by 0 instead of R.
            // The position goes back to just after 1, which becomes a plain number, and the next
            // call reads 2 0 R.
            if (IsInteger(second) && Word() == "R") {
                return PdfCosObject::Reference(std::atoi(std::string(word).c_str()),
                                               std::atoi(std::string(second).c_str()));
            }
            position_ = saved;
        }
        return PdfCosObject::Raw(Kind::Number, std::string(word));
    }

private:
    char Next() const { return position_ + 1 < text_.size() ? text_[position_ + 1] : '\0'; }

    static bool IsInteger(std::string_view word) {
        // Signs are refused here, so -4 is a number but can never begin a reference.
        if (word.empty() || word.size() > 10) return false;
        for (char c : word) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        }
        return true;
    }

    static bool IsNumber(std::string_view word) {
        // At least one digit is required, which keeps a lone "." or "-" from passing as a number.
        // Exponents such as 1e5 are refused too.
        bool digits = false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char c = word[i];
            if (std::isdigit(static_cast<unsigned char>(c))) {
                digits = true;
            } else if (!(c == '.' || ((c == '+' || c == '-') && i == 0))) {
                return false;
            }
        }
        return digits;
    }

    PdfCosObject DictionaryValue(int depth) {
        position_ += 2;
        PdfCosObject dictionary = PdfCosObject::Dictionary();
        while (true) {
            SkipSpace();
            if (position_ + 1 < text_.size() && text_[position_] == '>' && text_[position_ + 1] == '>') {
                position_ += 2;
                return dictionary;
            }
            if (position_ >= text_.size() || text_[position_] != '/') throw PdfStructureError("dicționar greșit");
            const PdfCosObject key = NameValue();
            // The slash is dropped because entries keep their keys without it. Entries are
            // appended as read, so source order and repeated keys survive a rewrite. A key without
            // a value, as in <</A>>, fails inside Value, where '>' starts nothing.
            dictionary.entries.emplace_back(key.token.substr(1), Value(depth + 1));
        }
    }

    PdfCosObject ArrayValue(int depth) {
        ++position_;
        PdfCosObject array = PdfCosObject::Array();
        while (true) {
            SkipSpace();
            if (position_ >= text_.size()) throw PdfStructureError("fișier trunchiat");
            if (text_[position_] == ']') {
                ++position_;
                return array;
            }
            array.items.push_back(Value(depth + 1));
        }
    }

    PdfCosObject NameValue() {
        // The scan starts after the slash, which is itself a delimiter and would end the run at
        // once. Escapes such as #20 stay undecoded in the token.
        std::size_t end = position_ + 1;
        while (end < text_.size() && IsRegular(text_[end])) ++end;
        PdfCosObject name = PdfCosObject::Raw(Kind::Name, std::string(text_.substr(position_, end - position_)));
        position_ = end;
        return name;
    }

    PdfCosObject Delimited(Kind kind, char open, char close) {
        // Hexadecimal strings cannot nest, so the first closing character ends the token.
        const std::size_t end = text_.find(close, position_ + 1);
        if (end == std::string_view::npos || text_[position_] != open) throw PdfStructureError("șir neterminat");
        PdfCosObject value = PdfCosObject::Raw(kind, std::string(text_.substr(position_, end + 1 - position_)));
        position_ = end + 1;
        return value;
    }

    PdfCosObject LiteralString() {
        std::size_t end = position_ + 1;
        // Unescaped parentheses nest inside a literal string, so the token ends only where the
        // count returns to 0: "(a (b) c)" goes 1, 2, 1, 0.
        int open = 1;
        while (end < text_.size() && open > 0) {
            const char c = text_[end];
            if (c == '\\') {
                // The escaped character is skipped along with the backslash, so \) does not close
                // the string. A backslash as the last byte leaves `open` above 0, and the check
                // after the loop throws.
                end += 2;
                continue;
            }
            if (c == '(') ++open;
            if (c == ')') --open;
            ++end;
        }
        if (open > 0 || end > text_.size()) throw PdfStructureError("șir neterminat");
        PdfCosObject value = PdfCosObject::Raw(Kind::String, std::string(text_.substr(position_, end - position_)));
        position_ = end;
        return value;
    }

    std::string_view text_;
    std::size_t position_;
};

}  // namespace

// Text after the first value is ignored: "7 8" gives 7.
PdfCosObject PdfCosReader::ParseValue(std::string_view text) {
    Lexer lexer(text, 0);
    return lexer.Value();
}

PdfCosReader::PdfCosReader(std::string_view pdf) : pdf_(pdf) {
    const std::size_t tail = pdf.size() > kTailSearched ? pdf.size() - kTailSearched : 0;
    // Each incremental update appends its own "startxref", so the last one leads to the newest
    // section.
    const std::size_t keyword = pdf.rfind("startxref");
    if (keyword == std::string_view::npos || keyword < tail) throw PdfStructureError("lipsește „startxref”");
    // 9 is the length of "startxref".
    Lexer lexer(pdf, keyword + 9);
    const long long offset = lexer.Integer();
    if (offset < 0 || static_cast<std::size_t>(offset) >= pdf.size()) throw PdfStructureError("„startxref” greșit");
    last_cross_reference_ = static_cast<std::size_t>(offset);

    // This must run before the checks below, since it fills trailer_.
    ReadSection(last_cross_reference_, true);
    if (trailer_.Find("Encrypt") != nullptr) throw PdfStructureError("PDF-ul este criptat");
    const PdfCosObject* size = trailer_.Find("Size");
    if (size == nullptr || !trailer_.Find("Root")) throw PdfStructureError("trailer incomplet");
    size_ = static_cast<int>(size->AsNumber());
}

void PdfCosReader::ReadSection(std::size_t offset, bool newest) {
    std::set<std::size_t> visited;
    while (true) {
        // A /Prev that leads back to a section already read would otherwise keep this loop going
        // forever.
        if (!visited.insert(offset).second) throw PdfStructureError("secțiuni de referințe în buclă");
        Lexer lexer(pdf_, offset);
        // A cross-reference stream begins with an object header such as "9 0 obj", so its first
        // word is a number and it is refused here.
        if (lexer.PeekWord() != "xref") {
            throw PdfStructureError("tabelele de referințe comprimate (PDF 1.5) nu sunt acceptate");
        }
        lexer.Word();
        while (lexer.PeekWord() != "trailer") {
            // A subsection header gives the first object number and a count: "0 3" covers objects
            // 0, 1 and 2. Entries are read as words, not as rows of fixed width, so the kind of
            // line ending does not matter.
            const long long first = lexer.Integer();
            const long long count = lexer.Integer();
            if (first < 0 || count < 0 || count > 10'000'000) throw PdfStructureError("tabel de referințe greșit");
            for (long long i = 0; i < count; ++i) {
                const long long object_offset = lexer.Integer();
                const long long generation = lexer.Integer();
                const std::string_view type = lexer.Word();
                if (type != "n" && type != "f") throw PdfStructureError("tabel de referințe greșit");
                const int number = static_cast<int>(first + i);
                // An entry of a newer section wins over the older ones.
                if (!entries_.contains(number)) {
                    // Free entries are stored as well. An object that a newer update freed
                    // therefore stays missing, and an older section cannot bring it back.
                    entries_[number] = {static_cast<std::size_t>(object_offset), static_cast<int>(generation),
                                        type == "n"};
                }
            }
        }
        lexer.Word();
        PdfCosObject trailer = lexer.Value();
        if (!trailer.IsDictionary()) throw PdfStructureError("trailer greșit");
        if (newest) {
            // Copied, not moved, because /Prev is still read from the local trailer below.
            trailer_ = trailer;
            newest = false;
        }
        const PdfCosObject* previous = trailer.Find("Prev");
        if (previous == nullptr) return;
        const double next = previous->AsNumber();
        // The range is checked while the value is still a double, since converting a negative or
        // too large double to size_t is undefined.
        if (next < 0 || next >= static_cast<double>(pdf_.size())) throw PdfStructureError("„Prev” greșit");
        offset = static_cast<std::size_t>(next);
    }
}

// Unlike Object, this does not throw: an unknown or freed number gives 0.
int PdfCosReader::Generation(int number) const {
    const auto found = entries_.find(number);
    return found != entries_.end() && found->second.in_use ? found->second.generation : 0;
}

PdfCosObject PdfCosReader::Object(int number) const {
    const auto found = entries_.find(number);
    if (found == entries_.end() || !found->second.in_use || found->second.offset >= pdf_.size()) {
        throw PdfStructureError("lipsește obiectul " + std::to_string(number));
    }
    Lexer lexer(pdf_, found->second.offset);
    // The table only claims where an object lies. The header "number generation obj" must confirm
    // it, or a wrong offset would return some other object's value.
    if (lexer.Integer() != number)
        throw PdfStructureError("obiectul " + std::to_string(number) + " nu este la locul lui");
    lexer.Integer();
    lexer.Expect("obj");
    // Reading stops after the value, so for a stream object the result is its dictionary without
    // the data.
    return lexer.Value();
}

// Follows a single step: if the object found is itself a reference, that reference is returned.
PdfCosObject PdfCosReader::Resolve(const PdfCosObject& value) const {
    return value.IsReference() ? Object(value.number) : value;
}

}  // namespace tallyvane::output
