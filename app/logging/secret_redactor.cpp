/*
 * Masks a text in two passes: first the registered secrets wherever they occur, then the values
 * that follow a key word. The registered secrets form one process-wide list that is replaced, not
 * changed in place: Register and Clear swap in a new vector under the mutex. Redact holds the lock
 * just long enough to share the current vector, so a secret registered meanwhile by another thread
 * counts from the next call on.
 */
#include "app/logging/secret_redactor.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "core/common/text_case.h"

namespace tallyvane::app {

namespace {

constexpr std::size_t kShortestSecret = 4;

// Keys whose value is a secret, matched ignoring case at the end of a word.
constexpr std::array<std::string_view, 6> kSecretKeys = {"password", "passwd", "pwd", "pin", "secret", "passphrase"};

struct Registry {
    std::mutex mutex;
    // Longest first, so that a secret containing another is masked whole.
    std::shared_ptr<const std::vector<std::string>> secrets = std::make_shared<const std::vector<std::string>>();
};

// Built on first use, so a call from another file's static initialiser finds it ready.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string MaskRegistered(std::string text) {
    std::shared_ptr<const std::vector<std::string>> secrets;
    {
        std::lock_guard lock(TheRegistry().mutex);
        secrets = TheRegistry().secrets;
    }
    for (const auto& secret : *secrets) {
        // Going on behind the mask keeps its stars from being taken for the beginning of another
        // match.
        for (std::size_t at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + SecretRedactor::kMask.size())) {
            text.replace(at, secret.size(), SecretRedactor::kMask);
        }
    }
    return text;
}

//! The length of a secret key word at `at` (letter case ignored, ending a word: "FallbackPassword" and
//! "DB_PWD" count), 0 when none is there.
std::size_t SecretKeyAt(std::string_view text, std::size_t at) {
    for (const auto key : kSecretKeys) {
        // Callers keep `at` within the text; beyond it this unsigned subtraction would wrap round.
        if (text.size() - at < key.size()) continue;
        if (!common::EqualsOrdinalIgnoreCase(text.substr(at, key.size()), key)) continue;
        const std::size_t end = at + key.size();
        // Only the end must be a word border: "DB_PWD" counts, while the "pin" in "spinning" is
        // refused because an "n" follows.
        if (end < text.size() && IsWordChar(text[end])) continue;
        return key.size();
    }
    return 0;
}

std::string MaskKeyValues(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    // For "Password=hunter22;Database=x" the key is 8 long, j ends at 9 and value_end at 17, the
    // semicolon. "Password=" and the mask are written, and copying goes on from the semicolon.
    while (i < text.size()) {
        const std::size_t key = SecretKeyAt(text, i);
        if (key == 0) {
            out += text[i++];
            continue;
        }
        // key, an optional closing quote, blanks, "=" or ":", blanks, an optional opening quote.
        std::size_t j = i + key;
        if (j < text.size() && (text[j] == '"' || text[j] == '\'')) ++j;
        while (j < text.size() && text[j] == ' ') ++j;
        if (j >= text.size() || (text[j] != '=' && text[j] != ':')) {
            // Without a separator this is ordinary prose. Only the key word is copied, and the
            // quote or blanks skipped above are read again in the next round.
            out.append(text, i, key);
            i += key;
            continue;
        }
        ++j;
        while (j < text.size() && text[j] == ' ') ++j;
        char quote = '\0';
        if (j < text.size() && (text[j] == '"' || text[j] == '\'')) quote = text[j++];
        std::size_t value_end = j;
        // A quoted value runs to the same quote, blanks included, or to the end of the text when
        // the quote is not closed.
        while (value_end < text.size()) {
            const char c = text[value_end];
            if (quote != '\0' ? c == quote : (c == ';' || c == ',' || c == ' ' || c == '\r' || c == '\n' || c == '\t'))
                break;
            ++value_end;
        }
        out.append(text, i, j - i);
        if (value_end > j) out += SecretRedactor::kMask;
        i = value_end;
    }
    return out;
}

}  // namespace

void SecretRedactor::Register(std::string_view secret) {
    if (secret.size() < kShortestSecret) return;
    std::lock_guard lock(TheRegistry().mutex);
    auto secrets = std::make_shared<std::vector<std::string>>(*TheRegistry().secrets);
    if (std::find(secrets->begin(), secrets->end(), secret) != secrets->end()) return;
    secrets->emplace_back(secret);
    std::stable_sort(secrets->begin(), secrets->end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    TheRegistry().secrets = std::move(secrets);
}

void SecretRedactor::Clear() {
    std::lock_guard lock(TheRegistry().mutex);
    TheRegistry().secrets = std::make_shared<const std::vector<std::string>>();
}

bool SecretRedactor::IsSecretKey(std::string_view key) {
    const auto colon = key.rfind(':');
    const std::string_view last = colon == std::string_view::npos ? key : key.substr(colon + 1);
    for (std::size_t at = 0; at < last.size(); ++at) {
        const std::size_t length = SecretKeyAt(last, at);
        // "Password-Hint" has a key word at 0 that ends a word, but 8 is not the segment's length
        // of 13, so it does not count.
        if (length > 0 && at + length == last.size()) return true;
    }
    return false;
}

// Registered secrets go first: with "ab cd" registered, masking values first would turn
// "password=ab cd" into "password=*** cd", and the rest would no longer match.
std::string SecretRedactor::Redact(std::string_view text) { return MaskKeyValues(MaskRegistered(std::string(text))); }

}  // namespace tallyvane::app
