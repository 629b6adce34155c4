/*
 * Unzips single entries of an .xlsx file and picks values out of their XML by plain text search,
 * without an XML parser. XlsxPackage keeps the workbook, shared strings and styles from
 * construction on, while sheets and document properties are unzipped again at each request. A cell
 * lookup goes from sheet name to sheet entry to the cell's tag, then through the shared strings
 * for its text; its style index leads on to the fonts, fills, borders and number formats. Elements
 * returns views into the text it is given, so that text must outlive them.
 */
#pragma once

// Test support: reads back the parts of a saved workbook that the tests
// check (sheet names, cell texts through the shared strings, cell looks
// through styles.xml). Header-only and used by *_test.cpp files only.

#include <zip.h>

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::testing {

// Opens and closes the archive within the call, so no handle outlives it. A file that cannot be
// opened and an entry that is absent both throw std::runtime_error, which the XlsxPackage
// constructor relies on for the optional shared strings.
inline std::string ReadZipEntry(const std::filesystem::path& file, const std::string& entry) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) throw std::runtime_error("not a zip file: " + file.string());
    zip_file_t* member = zip_fopen(archive, entry.c_str(), 0);
    if (member == nullptr) {
        zip_close(archive);
        throw std::runtime_error("no entry " + entry + " in " + file.string());
    }
    std::string text;
    char buffer[65536];
    zip_int64_t n = 0;
    while ((n = zip_fread(member, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    zip_fclose(member);
    zip_close(archive);
    return text;
}

// Works in one pass, so text that an entity produces is not unescaped again: "&amp;lt;" gives
// "&lt;", not "<".
inline std::string XmlUnescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const auto end = text.find(';', i);
        const auto entity = text.substr(i + 1, end - i - 1);
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        // Moves to the semicolon; the loop's own increment then steps past it.
        i = end;
    }
    return out;
}

//! The value of attribute `name` in the start tag that begins at `tag`.
inline std::optional<std::string> Attribute(std::string_view xml, std::size_t tag, std::string_view name) {
    const auto close = xml.find('>', tag);
    const auto head = xml.substr(tag, close - tag);
    // The leading space and the =" make the whole name match: asking for "t" does not find
    // ht="15".
    const std::string key = " " + std::string(name) + "=\"";
    const auto at = head.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    const auto start = at + key.size();
    return XmlUnescape(head.substr(start, head.find('"', start) - start));
}

//! Every element `<name ...>...</name>` or `<name .../>` in order, as whole text.
inline std::vector<std::string_view> Elements(std::string_view xml, std::string_view name) {
    std::vector<std::string_view> found;
    const std::string open = "<" + std::string(name);
    const std::string close = "</" + std::string(name) + ">";
    // The search resumes one character on, not after the element, so an element nested in another
    // of the same name would be listed too.
    for (std::size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at + 1)) {
        const char next = xml[at + open.size()];
        // Skips longer names that merely start alike: "<c" also begins "<col", and "<font" also
        // begins "<fonts".
        if (next != ' ' && next != '>' && next != '/') continue;
        const auto tag_end = xml.find('>', at);
        if (xml[tag_end - 1] == '/') {
            found.push_back(xml.substr(at, tag_end + 1 - at));
        } else {
            const auto end = xml.find(close, tag_end) + close.size();
            found.push_back(xml.substr(at, end - at));
        }
    }
    return found;
}

//! The text content of a shared-string item, runs joined.
inline std::string ItemText(std::string_view si) {
    std::string text;
    for (const auto t : Elements(si, "t")) {
        const auto start = t.find('>') + 1;
        // An empty <t/> has no closing tag to search for. In it '>' is at 3, so start is 4 and the
        // character at 2 is the slash; in <t>ab</t> start is 3 and the character at 1 is the "t".
        if (t[start - 2] == '/') continue;
        text += XmlUnescape(t.substr(start, t.rfind("</t>") - start));
    }
    return text;
}

struct XlsxCellRead {
    std::string type;   //!< the t attribute: "s" a string (shared or inline), "b" boolean, "" number
    int style = 0;      //!< index into cellXfs
    std::string value;  //!< the text for a string cell, the raw value otherwise
};

// One cellXfs entry with its references resolved. The defaults remain where the styles give no
// value.
struct XlsxXfRead {
    bool bold = false;
    bool italic = false;
    double font_size = 11;
    std::string font_name;
    std::string font_color;  //!< "FFRRGGBB" or empty
    std::string fill;        //!< solid fill "FFRRGGBB" or empty
    // The format code, "builtin:" and the id when styles.xml defines no code for it, or empty for
    // id 0.
    std::string number_format;
    std::string horizontal;
    std::string vertical;
    bool wrap = false;
    bool border_top = false;
    bool border_bottom = false;
    bool border_left = false;
};

//! A saved workbook opened for checking.
class XlsxPackage {
public:
    explicit XlsxPackage(const std::filesystem::path& file) : file_(file) {
        workbook_ = ReadZipEntry(file, "xl/workbook.xml");
        for (const auto sheet : Elements(workbook_, "sheet")) sheet_names_.push_back(*Attribute(sheet, 0, "name"));
        // A workbook that keeps its texts in the cells may have no shared strings entry; the list
        // then stays empty. The styles are read outside the try, so their absence does throw.
        try {
            const std::string sst = ReadZipEntry(file, "xl/sharedStrings.xml");
            // Empty items are kept as well, because cells refer to these strings by position.
            for (const auto si : Elements(sst, "si")) shared_.push_back(ItemText(si));
        } catch (const std::runtime_error&) {
        }
        styles_ = ReadZipEntry(file, "xl/styles.xml");
    }

    const std::vector<std::string>& SheetNames() const { return sheet_names_; }
    const std::vector<std::string>& SharedStrings() const { return shared_; }
    const std::string& WorkbookXml() const { return workbook_; }
    std::string CoreXml() const { return ReadZipEntry(file_, "docProps/core.xml"); }
    std::string AppXml() const { return ReadZipEntry(file_, "docProps/app.xml"); }

    // Takes the sheet's position in workbook.xml as its file number: the second name is read from
    // sheet2.xml. The relationships entry is not consulted.
    std::string SheetXml(const std::string& name) const {
        for (std::size_t i = 0; i < sheet_names_.size(); ++i) {
            if (sheet_names_[i] == name)
                return ReadZipEntry(file_, "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml");
        }
        throw std::runtime_error("no sheet " + name);
    }

    //! The cell at a reference such as "B3"; none when the sheet has no such cell.
    std::optional<XlsxCellRead> Cell(const std::string& sheet, const std::string& ref) const {
        const std::string xml = SheetXml(sheet);
        // The closing quote keeps "B3" from matching "B30". The reference has to be the first
        // attribute of the cell's tag.
        const std::string key = "<c r=\"" + ref + "\"";
        const auto at = xml.find(key);
        if (at == std::string::npos) return std::nullopt;
        XlsxCellRead cell;
        cell.type = Attribute(xml, at, "t").value_or("");
        cell.style = std::stoi(Attribute(xml, at, "s").value_or("0"));
        const auto tag_end = xml.find('>', at);
        if (xml[tag_end - 1] != '/') {
            const auto v = xml.find("<v>", tag_end);
            const auto end = xml.find("</c>", tag_end);
            // Without the check against the cell's end, a cell with no <v> would take the value of
            // a later one.
            if (v != std::string::npos && v < end) cell.value = xml.substr(v + 3, xml.find("</v>", v) - v - 3);
        }
        // Here the raw value is an index: "7" becomes the eighth shared string. This must come
        // before the inline branch, which sets the type to "s" with the text already in place.
        if (cell.type == "s") cell.value = shared_.at(std::stoul(cell.value));
        if (cell.type == "inlineStr" && xml[tag_end - 1] != '/') {
            // A workbook written row by row keeps its texts in the cells.
            const auto end = xml.find("</c>", tag_end);
            cell.value = ItemText(std::string_view(xml).substr(tag_end + 1, end - tag_end - 1));
            cell.type = "s";
        }
        return cell;
    }

    // Gives an empty string both for a cell that is absent and for one without a value; Cell tells
    // them apart.
    std::string Text(const std::string& sheet, const std::string& ref) const {
        const auto cell = Cell(sheet, ref);
        return cell ? cell->value : std::string();
    }

    XlsxXfRead Style(int xf_index) const {
        // Narrowed to cellXfs first, since cellStyleXfs holds xf elements too and would shift the
        // positions.
        const auto xfs = Elements(Elements(styles_, "cellXfs").at(0), "xf");
        const auto xf = xfs.at(static_cast<std::size_t>(xf_index));
        XlsxXfRead read;
        // fontId, like fillId and borderId below, is a position counted from 0 within its own
        // list; at() throws when it is out of range.
        const auto font =
            Elements(Elements(styles_, "fonts").at(0), "font").at(std::stoul(*Attribute(xf, 0, "fontId")));
        read.bold = font.find("<b/>") != std::string_view::npos;
        read.italic = font.find("<i/>") != std::string_view::npos;
        if (const auto sz = Elements(font, "sz"); !sz.empty()) read.font_size = std::stod(*Attribute(sz[0], 0, "val"));
        if (const auto name = Elements(font, "name"); !name.empty()) read.font_name = *Attribute(name[0], 0, "val");
        if (const auto color = Elements(font, "color"); !color.empty())
            read.font_color = Attribute(color[0], 0, "rgb").value_or("");
        const auto fill =
            Elements(Elements(styles_, "fills").at(0), "fill").at(std::stoul(*Attribute(xf, 0, "fillId")));
        if (const auto fg = Elements(fill, "fgColor"); !fg.empty()) read.fill = Attribute(fg[0], 0, "rgb").value_or("");
        const auto num_fmt_id = *Attribute(xf, 0, "numFmtId");
        // Unlike the other ids, numFmtId is matched by value, not by position.
        for (const auto nf : Elements(styles_, "numFmt")) {
            if (Attribute(nf, 0, "numFmtId") == num_fmt_id) read.number_format = *Attribute(nf, 0, "formatCode");
        }
        // Built-in formats have no numFmt element, so id 14 without one reads "builtin:14".
        if (read.number_format.empty() && num_fmt_id != "0") read.number_format = "builtin:" + num_fmt_id;
        if (const auto al = Elements(xf, "alignment"); !al.empty()) {
            read.horizontal = Attribute(al[0], 0, "horizontal").value_or("");
            read.vertical = Attribute(al[0], 0, "vertical").value_or("");
            read.wrap = Attribute(al[0], 0, "wrapText").value_or("") == "1";
        }
        const auto border =
            Elements(Elements(styles_, "borders").at(0), "border").at(std::stoul(*Attribute(xf, 0, "borderId")));
        // An edge of another style, such as medium, counts as no border here.
        const auto thin = [&](std::string_view edge) {
            const auto e = Elements(border, edge);
            return !e.empty() && Attribute(e[0], 0, "style").value_or("") == "thin";
        };
        read.border_top = thin("top");
        read.border_bottom = thin("bottom");
        read.border_left = thin("left");
        return read;
    }

    // An absent cell is given the look of style 0, the same index as a cell without an s
    // attribute.
    XlsxXfRead CellStyle(const std::string& sheet, const std::string& ref) const {
        const auto cell = Cell(sheet, ref);
        return Style(cell ? cell->style : 0);
    }

private:
    std::filesystem::path file_;
    std::string workbook_;
    std::string styles_;
    // In workbook order, which SheetXml turns into file numbers; sorting it would pair names with
    // the wrong sheets.
    std::vector<std::string> sheet_names_;
    std::vector<std::string> shared_;
};

}  // namespace tallyvane::testing
