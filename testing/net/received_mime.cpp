/*
 * Parses a raw mail into headers and a flat list of decoded leaf parts. ReadPart reads a part's
 * headers, takes the media type and boundary from Content-Type, and calls itself for each piece of
 * a multipart body; a leaf gets its transfer encoding undone and its file name decoded. Encoded
 * words in message headers are decoded later, when Header() is asked. Charset labels are skipped
 * throughout: results are the bytes as sent, not converted. What is kept is copied, so the raw
 * text need only live through the constructor.
 */
#include "testing/net/received_mime.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

namespace tallyvane::testing {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Gathers six bits per letter and emits a byte whenever eight are ready; characters outside the
// alphabet, such as line ends and "=", are skipped. "TWE=" gives 19, 22 and 4: after two letters
// value is 1238 with 12 bits, and 1238 >> 4 is 77, "M"; the third letter makes 10 bits and yields
// "a". The last 2 bits are dropped.
std::string Base64Decode(std::string_view text) {
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (const char c : text) {
        const auto at = kAlphabet.find(c);
        if (at == std::string::npos) continue;
        value = (value << 6) | static_cast<unsigned>(at);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A "=" that starts neither a soft break nor two hex digits stays as it is, so malformed input is
// kept rather than refused. "=C3=A9" becomes the two bytes C3 and A9.
std::string QuotedPrintableDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
            continue;
        }
        if (text.substr(i + 1, 2) == "\r\n") {
            i += 2;  // soft line break
        } else if (i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += '=';
        }
    }
    return out;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() + 0 && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

//! Splits header lines from the body at the first empty line; headers unfolded.
std::pair<Headers, Headers> ReadHeaders(std::string_view raw, std::string_view& body) {
    // The block keeps the CR LF of its last header line. Without an empty line all of raw counts
    // as headers and the body is empty.
    const auto end = raw.find("\r\n\r\n");
    const std::string_view block = end == std::string_view::npos ? raw : raw.substr(0, end + 2);
    body = end == std::string_view::npos ? std::string_view() : raw.substr(end + 4);
    Headers unfolded;
    Headers written;
    std::size_t start = 0;
    while (start < block.size()) {
        // A line end followed by a blank or tab is a fold, so the field runs on to the first line
        // end without one after it.
        std::size_t line_end = block.find("\r\n", start);
        while (line_end != std::string_view::npos && line_end + 2 < block.size() &&
               (block[line_end + 2] == ' ' || block[line_end + 2] == '\t')) {
            line_end = block.find("\r\n", line_end + 2);
        }
        if (line_end == std::string_view::npos) line_end = block.size();
        const std::string_view field = block.substr(start, line_end - start);
        const auto colon = field.find(':');
        if (colon != std::string_view::npos) {
            std::string value(field.substr(colon + 1));
            written.emplace_back(std::string(field.substr(0, colon)), value);
            std::string flat;
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (value.compare(i, 2, "\r\n") == 0) {
                    ++i;
                    continue;
                }
                flat += value[i];
            }
            unfolded.emplace_back(std::string(field.substr(0, colon)), Trim(flat));
        }
        start = line_end + 2;
    }
    return {unfolded, written};
}

std::string Find(const Headers& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (Lower(key) == Lower(name)) return value;
    }
    return {};
}

//! "type/sub; a=b; c*0*=utf-8''x; c*1*=y" → the value before the first ';' and the parameters,
//! RFC 2231 pieces joined and decoded, quoted strings unquoted, encoded words left as they are.
std::pair<std::string, std::map<std::string, std::string>> SplitParameters(std::string_view value) {
    // items[0] is the value itself, the rest are parameters. A ";" inside quotes does not split,
    // and a backslash there takes the next character literally.
    std::vector<std::string> items;
    std::string current;
    bool quoted = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (quoted && c == '\\' && i + 1 < value.size()) {
            current += value[++i];
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c == ';' && !quoted) {
            items.push_back(Trim(current));
            current.clear();
            continue;
        }
        current += c;
    }
    items.push_back(Trim(current));
    std::map<std::string, std::string> parameters;
    // Keyed by piece number, so pieces join in numeric order however they were written; the flag
    // says whether a piece is percent-encoded.
    std::map<std::string, std::map<int, std::pair<bool, std::string>>> pieces;
    for (std::size_t i = 1; i < items.size(); ++i) {
        const auto equals = items[i].find('=');
        if (equals == std::string::npos) continue;
        std::string name = Lower(Trim(items[i].substr(0, equals)));
        const std::string text = Trim(items[i].substr(equals + 1));
        const auto star = name.find('*');
        if (star == std::string::npos) {
            parameters[name] = text;
            continue;
        }
        // For "filename*0*" base is "filename", rest "0*", number "0" and the piece is encoded;
        // "filename*1" is piece 1, plain; "filename*" has no number and counts as an encoded piece
        // 0.
        const std::string base = name.substr(0, star);
        const std::string rest = name.substr(star + 1);
        const bool encoded = !rest.empty() && rest.back() == '*';
        const std::string number = encoded ? rest.substr(0, rest.size() - 1) : rest;
        pieces[base][number.empty() ? 0 : std::stoi(number)] = {encoded || number.empty(), text};
    }
    for (const auto& [base, numbered] : pieces) {
        std::string joined;
        for (const auto& [number, piece] : numbered) {
            std::string text = piece.second;
            // An encoded first piece starts with charset'language', which is cut off:
            // "utf-8''x%20y" leaves "x%20y", then "x y".
            if (number == 0 && piece.first) {
                const auto first = text.find('\'');
                const auto second = text.find('\'', first + 1);
                if (first != std::string::npos && second != std::string::npos) text = text.substr(second + 1);
            }
            joined += piece.first ? PercentDecode(text) : text;
        }
        // Replaces a plain parameter of the same name, so filename* wins over filename in either
        // order.
        parameters[base] = joined;
    }
    return {Lower(Trim(items.front())), parameters};
}

// Expects the encoding already in lower case, as ReadPart passes it; other encodings, 7bit and
// 8bit among them, leave the body unchanged.
std::string Undo(std::string_view body, const std::string& encoding) {
    if (encoding == "base64") return Base64Decode(body);
    if (encoding == "quoted-printable") return QuotedPrintableDecode(body);
    return std::string(body);
}

// Appends the leaves of raw to parts depth first, so they keep their order in the message; a
// multipart itself adds no part. A multipart without a boundary throws, and so does a part with no
// delimiter after it.
void ReadPart(std::string_view raw, std::vector<ReceivedPart>& parts) {
    std::string_view body;
    const auto [headers, written] = ReadHeaders(raw, body);
    const auto [type, parameters] = SplitParameters(Find(headers, "Content-Type"));
    if (type.starts_with("multipart/")) {
        const auto found = parameters.find("boundary");
        if (found == parameters.end()) throw std::runtime_error("a multipart message without a boundary");
        const std::string delimiter = "--" + found->second;
        // Text before the first delimiter is skipped, and so is text after the closing one, which
        // has "--" right behind the boundary.
        std::size_t at = body.find(delimiter);
        while (at != std::string_view::npos) {
            std::size_t start = at + delimiter.size();
            if (body.substr(start, 2) == "--") break;
            start += 2;  // the line end after the boundary
            // The CR LF before a delimiter belongs to the delimiter, not to the part, so content
            // ends without it.
            const std::size_t next = body.find("\r\n" + delimiter, start);
            if (next == std::string_view::npos) throw std::runtime_error("a multipart body without its end");
            ReadPart(body.substr(start, next - start), parts);
            at = next + 2;
        }
        return;
    }
    ReceivedPart part;
    part.headers = headers;
    part.media_type = type.empty() ? "text/plain" : type;
    part.transfer_encoding = Lower(Trim(Find(headers, "Content-Transfer-Encoding")));
    part.content = Undo(body, part.transfer_encoding);
    const auto disposition = SplitParameters(Find(headers, "Content-Disposition")).second;
    if (const auto name = disposition.find("filename"); name != disposition.end()) {
        part.file_name = ReceivedMime::DecodeWords(name->second);
    } else if (const auto type_name = parameters.find("name"); type_name != parameters.end()) {
        part.file_name = ReceivedMime::DecodeWords(type_name->second);
    }
    parts.push_back(std::move(part));
}

}  // namespace

std::string ReceivedPart::Header(std::string_view name) const { return Find(headers, name); }

// Top-level headers are read here for the lookups and once more in ReadPart, which gives a message
// that is not multipart its own headers as a part.
ReceivedMime::ReceivedMime(std::string_view raw) {
    std::string_view body;
    std::tie(headers_, raw_headers_) = ReadHeaders(raw, body);
    ReadPart(raw, parts_);
}

std::string ReceivedMime::Header(std::string_view name) const { return DecodeWords(Find(headers_, name)); }

std::string ReceivedMime::RawHeader(std::string_view name) const { return Find(raw_headers_, name); }

int ReceivedMime::HeaderCount(std::string_view name) const {
    return static_cast<int>(std::count_if(headers_.begin(), headers_.end(),
                                          [&](const auto& header) { return Lower(header.first) == Lower(name); }));
}

// A text/plain part with a file name is passed over as an attachment; the result is empty when no
// other is left.
std::string ReceivedMime::Text() const {
    for (const ReceivedPart& part : parts_) {
        if (part.media_type == "text/plain" && part.file_name.empty()) return part.content;
    }
    return {};
}

// Blanks wait in pending_blank until what follows is known: between two encoded words they are
// dropped, otherwise written. "=?utf-8?Q?a?= =?utf-8?Q?b?= c" gives "ab c".
std::string ReceivedMime::DecodeWords(std::string_view text) {
    std::string out;
    std::string pending_blank;
    bool after_word = false;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.substr(i, 2) == "=?") {
            const auto charset_end = text.find('?', i + 2);
            const auto encoding_end =
                charset_end == std::string_view::npos ? charset_end : text.find('?', charset_end + 1);
            // The search starts behind the "?" that ends the encoding; otherwise a payload such as
            // "=41" would match "?=" at its very start.
            const auto word_end =
                encoding_end == std::string_view::npos ? encoding_end : text.find("?=", encoding_end + 1);
            if (word_end != std::string_view::npos) {
                const char encoding =
                    static_cast<char>(std::tolower(static_cast<unsigned char>(text[charset_end + 1])));
                const std::string_view payload = text.substr(encoding_end + 1, word_end - encoding_end - 1);
                std::string decoded;
                if (encoding == 'b') {
                    decoded = Base64Decode(payload);
                } else {
                    std::string q(payload);
                    // Done before the decoding, so an underscore written as "=5F" stays an
                    // underscore.
                    std::replace(q.begin(), q.end(), '_', ' ');
                    decoded = QuotedPrintableDecode(q);
                }
                if (!after_word) out += pending_blank;
                pending_blank.clear();
                out += decoded;
                after_word = true;
                i = word_end + 2;
                continue;
            }
        }
        if (text[i] == ' ' || text[i] == '\t') {
            pending_blank += text[i++];
            continue;
        }
        out += pending_blank;
        pending_blank.clear();
        out += text[i++];
        after_word = false;
    }
    return out + pending_blank;
}

}  // namespace tallyvane::testing
