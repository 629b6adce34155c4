#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

namespace tallyvane::app {

//! Turns the image file a user picks as the accounting office's logo into the text value the
//! settings keep: a PNG of at most 640 × 160 pixels and 64 KB, as a "data:image/png;base64," URI.
//! The image is bounded before it is decoded: a file over 32 MB, or one whose header announces
//! more than 40 million pixels or a side over 20,000 pixels, is refused without being read.
class LogoImport {
public:
    //! Exactly one of the two is set.
    struct Result {
        std::optional<std::string> data_uri;  //!< "data:image/png;base64," and the PNG's Base64 text
        std::optional<std::string> error;     //!< the Romanian message for the user

        bool operator==(const Result&) const = default;
        //! "Result { DataUri = …, Error = … }", an absent value left empty.
        std::string ToString() const;
    };
    struct PixelSize {
        int width = 0;
        int height = 0;
        bool operator==(const PixelSize&) const = default;
    };

    static constexpr int kMaxWidth = 640;
    static constexpr int kMaxHeight = 160;
    static constexpr std::size_t kMaxEncodedBytes = 65536;
    static constexpr std::size_t kMaxFileBytes = 32 * 1024 * 1024;
    static constexpr std::int64_t kMaxPixels = 40'000'000;
    static constexpr int kMaxSide = 20000;

    //! Reads the image from `stream` (left open). Failures the user can mend come back as the
    //! result's error; running out of memory while scaling or encoding is thrown.
    static Result FromStream(std::istream& stream);
    //! The size an image of `size` is stored at: scaled down (never up) to fit 640 × 160, each side
    //! rounded half to even and at least 1.
    static PixelSize Fit(PixelSize size);
};

}  // namespace tallyvane::app
