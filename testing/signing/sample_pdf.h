#pragma once

#include <string>
#include <vector>

namespace tallyvane::testing {

//! A PDF made with cairo, the way the report kits make theirs: `pages` pages of the given size in
//! points with a line of text on each. With `with_link` the first page also carries a link
//! annotation, so that the page already has an annotation list.
std::string MakeSamplePdf(double width_pt = 595, double height_pt = 842, int pages = 1, bool with_link = false);

//! A PDF written by hand with a classic cross-reference table, for structures cairo never writes:
//! the objects numbered 1..n from `bodies` (object 1 is the catalogue), `trailer_extra` added to the
//! trailer dictionary, and the file ending with a line break after "%%EOF" or not.
std::string MakeHandWrittenPdf(const std::vector<std::string>& bodies, const std::string& trailer_extra = "",
                               bool final_newline = true);

}  // namespace tallyvane::testing
