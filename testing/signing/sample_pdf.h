#pragma once

#include <string>

namespace tallyvane::testing {

//! A PDF made with cairo, the way the report kits make theirs: `pages` pages of the given size in
//! points with a line of text on each. With `with_link` the first page also carries a link
//! annotation, so that the page already has an annotation list.
std::string MakeSamplePdf(double width_pt = 595, double height_pt = 842, int pages = 1, bool with_link = false);

}  // namespace tallyvane::testing
