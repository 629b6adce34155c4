/*
 * Reads a stream into memory up to a limit, checks the size in the image header, then decodes,
 * shrinks and re-encodes the image as PNG in Base64. Each check stands before the costlier step it
 * guards, so their order matters. Refusals return early through Failure, which leaves data_uri
 * empty, while a failed PNG encoding throws. The only lasting state is Qt's process-wide
 * allocation limit, set once.
 */
#include "app/branding/logo_import.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace tallyvane::app {

namespace {

constexpr const char* kPrefix = "data:image/png;base64,";
constexpr const char* kUnreadable = "Fișierul ales nu a putut fi citit ca imagine. Alegeți un fișier PNG sau JPG.";
// The decoder's own ceiling for one image, in megabytes: a 40-megapixel image in 32 bits is 160.
constexpr int kAllocationLimitMb = 192;

std::string TooLarge(int width, int height) {
    return "Imaginea aleasă este prea mare pentru o siglă (" + std::to_string(width) + " × " + std::to_string(height) +
           " pixeli). Alegeți o imagine mai mică.";
}

// A tie goes to the even neighbour: 500.5 has the even floor 500 and stays 500, while 501.5 has
// the odd floor 501 and becomes 502.
int RoundHalfToEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double rounded = floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) rounded = floor + 1;
    return static_cast<int>(rounded);
}

//! The stream's bytes, or none when it holds more than the limit.
std::optional<QByteArray> ReadBounded(std::istream& stream, std::size_t limit) {
    QByteArray bytes;
    char chunk[65536];
    while (stream) {
        stream.read(chunk, sizeof chunk);
        const auto count = static_cast<std::size_t>(stream.gcount());
        // Checked before appending, so the buffer never grows past the limit; a stream of exactly
        // the limit passes. The last short read ends the loop, but its gcount bytes are still
        // kept.
        if (static_cast<std::size_t>(bytes.size()) + count > limit) return std::nullopt;
        bytes.append(chunk, static_cast<qsizetype>(count));
    }
    return bytes;
}

LogoImport::Result Failure(std::string text) { return LogoImport::Result{std::nullopt, std::move(text)}; }

}  // namespace

std::string LogoImport::Result::ToString() const {
    return "Result { DataUri = " + data_uri.value_or("") + ", Error = " + error.value_or("") + " }";
}

LogoImport::PixelSize LogoImport::Fit(PixelSize size) {
    // The tighter side wins: 200 × 400 gives min(1, 3.2, 0.4) = 0.4, hence 80 × 160.
    const double scale =
        std::min({1.0, static_cast<double>(kMaxWidth) / size.width, static_cast<double>(kMaxHeight) / size.height});
    if (scale >= 1.0) return size;
    // 3000 × 1 scales by about 0.213, which would round the height to 0, so it is raised to 1.
    return {std::max(1, RoundHalfToEven(size.width * scale)), std::max(1, RoundHalfToEven(size.height * scale))};
}

LogoImport::Result LogoImport::FromStream(std::istream& stream) {
    static std::once_flag limit_once;
    std::call_once(limit_once, [] { QImageReader::setAllocationLimit(kAllocationLimitMb); });

    const auto bytes = ReadBounded(stream, kMaxFileBytes);
    if (!bytes) {
        return Failure("Fișierul ales este prea mare pentru o siglă (peste " + std::to_string(kMaxFileBytes >> 20) +
                       " MB). Alegeți o imagine mai mică.");
    }
    QBuffer source;
    source.setData(*bytes);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source);
    // The buffer has no file name to go by, so the bytes alone tell the format.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) return Failure(kUnreadable);
    // The header's size decides before a single pixel is decoded.
    const QSize announced = reader.size();
    if (!announced.isValid() || announced.isEmpty()) return Failure(kUnreadable);
    // 8000 × 6000 passes both side limits but is 48 million pixels, so the product needs its own
    // check.
    if (announced.width() > kMaxSide || announced.height() > kMaxSide ||
        static_cast<std::int64_t>(announced.width()) * announced.height() > kMaxPixels) {
        return Failure(TooLarge(announced.width(), announced.height()));
    }
    QImage image = reader.read();
    if (image.isNull()) return Failure(kUnreadable);

    const PixelSize own{image.width(), image.height()};
    const PixelSize target = Fit(own);
    if (!(target == own)) {
        image = image.scaled(target.width, target.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QByteArray png;
    {
        QBuffer encoded(&png);
        encoded.open(QIODevice::WriteOnly);
        QImageWriter writer(&encoded, "png");
        if (!writer.write(image)) throw std::runtime_error("the logo could not be encoded as PNG");
    }
    image = QImage();
    // The limit counts PNG bytes; Base64 makes the text a third longer, 87,384 characters for
    // 65,536 bytes.
    if (static_cast<std::size_t>(png.size()) > kMaxEncodedBytes) {
        return Failure("Sigla ocupă " + std::to_string(png.size() / 1024) + " KB după micșorare, peste limita de " +
                       std::to_string(kMaxEncodedBytes / 1024) +
                       " KB. Folosiți o imagine mai simplă (de exemplu, fără fotografie de fundal).");
    }
    return Result{kPrefix + png.toBase64().toStdString(), std::nullopt};
}

}  // namespace tallyvane::app
