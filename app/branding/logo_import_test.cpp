/*
 * Feeds byte strings through FromStream and checks either the PNG that comes back or the Romanian
 * message. Good inputs are drawn and encoded by Qt, then unpacked by Decoded, which checks the
 * URI's form on the way. Bad inputs are text, nothing at all, zeros, and PNG files assembled chunk
 * by chunk so that the header can announce a size with no pixels behind it.
 */
#include "app/branding/logo_import.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QRandomGenerator>
#include <regex>
#include <sstream>

namespace tallyvane::app {
namespace {

using Size = LogoImport::PixelSize;

// The buffer writes straight into bytes, which is therefore declared first and outlives it.
std::string Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes.toStdString();
}

QImage Flat(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x0B, 0x53, 0x94));
    return image;
}

LogoImport::Result Import(const std::string& bytes) {
    std::istringstream stream(bytes);
    return LogoImport::FromStream(stream);
}

//! The image a data URI carries, after checking its form.
QImage Decoded(const LogoImport::Result& result) {
    // The message is streamed only when the expectation fails, which is when error holds a value.
    EXPECT_FALSE(result.error) << *result.error;
    if (!result.data_uri) return {};
    const std::string& uri = *result.data_uri;
    EXPECT_TRUE(uri.starts_with("data:image/png;base64,"));
    // 22 is the length of the prefix checked above.
    const std::string base64 = uri.substr(22);
    EXPECT_TRUE(std::regex_match(base64, std::regex("[A-Za-z0-9+/]*={0,2}")));
    const QByteArray png = QByteArray::fromBase64(QByteArray::fromStdString(base64));
    EXPECT_LE(png.size(), 65536);
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    return QImage::fromData(png, "png");
}

// Highest byte first, as PNG stores its numbers: 300 gives 00 00 01 2C.
void AppendBigEndian(std::string& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

//! One PNG chunk: length, type, data and CRC.
std::string Chunk(const std::string& type, const std::string& data) {
    std::string chunk;
    AppendBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
    // The CRC covers type and data together, while the length before them counts the data alone.
    const std::string body = type + data;
    chunk += body;
    AppendBigEndian(chunk, static_cast<std::uint32_t>(
                               crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    return chunk;
}

//! A PNG whose header announces a size, with no pixel data behind it.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::string header;
    AppendBigEndian(header, width);
    AppendBigEndian(header, height);
    // The explicit length 5 keeps the zero bytes, at which a plain C string would end; with the
    // two sizes the header has 13 bytes.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    return "\x89PNG\r\n\x1a\n" + Chunk("IHDR", header) + Chunk("IDAT", "") + Chunk("IEND", "");
}

TEST(LogoImportTest, FitScalesDownOnlyRoundingHalfToEven) {
    // Widths 1001 and 1003 are halved to the ties 500.5 and 501.5 and go to 500 and 502. 3000 × 1
    // and 1 × 5000 keep the short side at 1.
    const std::vector<std::pair<Size, Size>> cases = {
        {{640, 160}, {640, 160}}, {{1280, 160}, {640, 80}},  {{200, 400}, {80, 160}},   {{3000, 1}, {640, 1}},
        {{100, 50}, {100, 50}},   {{1001, 320}, {500, 160}}, {{1003, 320}, {502, 160}}, {{1, 5000}, {1, 160}},
    };
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(LogoImport::Fit(given), expected) << given.width << "x" << given.height;
    }
}

TEST(LogoImportTest, AnImageBecomesAPngDataUriAtItsFittedSize) {
    struct Case {
        QImage image;
        const char* format;
        QSize expected;
    };
    const std::vector<Case> cases = {
        {Flat(640, 160), "png", {640, 160}}, {Flat(1280, 160), "png", {640, 80}}, {Flat(200, 400), "jpg", {80, 160}},
        {Flat(100, 50), "png", {100, 50}},   {Flat(3000, 1), "png", {640, 1}},
    };
    for (const Case& test : cases) {
        // JPEG may alter colours slightly, so only the size is compared.
        const QImage stored = Decoded(Import(Encoded(test.image, test.format)));
        EXPECT_EQ(stored.size(), test.expected) << test.format;
    }
}

TEST(LogoImportTest, APhotographTooHeavyAfterScalingIsRefusedWithItsSize) {
    // Already 640 × 160, so no scaling smooths the noise, and the fixed seed gives the same pixels
    // in each run. Random colours hardly compress: about 300 KB of them stay far above 64 KB.
    QImage noise(640, 160, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random.generate() | 0xFF000000u);
    }
    const LogoImport::Result result = Import(Encoded(noise, "png"));
    ASSERT_TRUE(result.error);
    EXPECT_FALSE(result.data_uri);
    std::smatch match;
    ASSERT_TRUE(
        std::regex_match(*result.error, match,
                         std::regex("Sigla ocupă ([0-9]+) KB după micșorare, peste limita de 64 KB\\. "
                                    "Folosiți o imagine mai simplă \\(de exemplu, fără fotografie de fundal\\)\\.")))
        << *result.error;
    // The message cuts the size down to whole KB, so 65,537 bytes would read as 64; hence not
    // strictly greater.
    EXPECT_GE(std::stoi(match[1]), 64);
}

TEST(LogoImportTest, WhatIsNoImageOrTooLargeIsRefusedBeforeDecoding) {
    const std::string unreadable = "Fișierul ales nu a putut fi citit ca imagine. Alegeți un fișier PNG sau JPG.";
    EXPECT_EQ(Import("this is a text file named logo.png\n"), (LogoImport::Result{std::nullopt, unreadable}));
    EXPECT_EQ(Import(""), (LogoImport::Result{std::nullopt, unreadable}));
    // A truncated PNG: a valid header, no pixels.
    EXPECT_EQ(Import(PngHeaderOnly(300, 100)).error, unreadable);

    // A header announcing a billion pixels is refused without allocating them.
    EXPECT_EQ(Import(PngHeaderOnly(40000, 25000)).error,
              "Imaginea aleasă este prea mare pentru o siglă (40000 × 25000 pixeli). Alegeți o imagine mai mică.");
    // Both sides are under 20,000 here; the 48 million pixels are what exceeds the limit.
    EXPECT_EQ(Import(PngHeaderOnly(8000, 6000)).error,
              "Imaginea aleasă este prea mare pentru o siglă (8000 × 6000 pixeli). Alegeți o imagine mai mică.");
    // One byte over the limit is refused while reading, before the content is looked at, so zeros
    // will do.
    EXPECT_EQ(Import(std::string(LogoImport::kMaxFileBytes + 1, '\0')).error,
              "Fișierul ales este prea mare pentru o siglă (peste 32 MB). Alegeți o imagine mai mică.");
}

TEST(LogoImportTest, TheResultReadsAsARecord) {
    EXPECT_EQ((LogoImport::Result{std::nullopt, "x"}).ToString(), "Result { DataUri = , Error = x }");
}

}  // namespace
}  // namespace tallyvane::app
