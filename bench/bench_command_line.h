#pragma once

// The command line of a benchmark program: optional positional words after
// the program's name. "--help" or "-h" anywhere prints the usage and ends the
// program with 0; a count that is not a whole number above zero, or a word
// too many, prints the usage to standard error and ends the program with 2.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::bench {

class BenchCommandLine {
public:
    //! `usage` ends in a line end; `max_words` is how many positional words the program takes.
    BenchCommandLine(int argc, char** argv, std::string_view usage, std::size_t max_words)
        : words_(argv + 1, argv + argc), usage_(usage) {
        for (const std::string& word : words_) {
            if (word == "--help" || word == "-h") {
                std::fputs(usage_.c_str(), stdout);
                std::exit(0);
            }
        }
        if (words_.size() > max_words) Refuse("too many arguments");
    }

    //! The positional word at `position` (0 is the first after the program's name), if given.
    const std::string* Word(std::size_t position) const {
        return position < words_.size() ? &words_[position] : nullptr;
    }

    //! The whole number above zero at `position`, or `fallback` when none is given.
    int Count(std::size_t position, int fallback) const {
        const std::string* word = Word(position);
        if (word == nullptr) return fallback;
        int value = 0;
        const auto [end, error] = std::from_chars(word->data(), word->data() + word->size(), value);
        if (error != std::errc() || end != word->data() + word->size() || value < 1) {
            Refuse("'" + *word + "' is not a whole number above zero");
        }
        return value;
    }

    //! Prints the message and the usage to standard error and ends the program with 2.
    [[noreturn]] void Refuse(const std::string& message) const {
        std::fprintf(stderr, "%s\n%s", message.c_str(), usage_.c_str());
        std::exit(2);
    }

private:
    std::vector<std::string> words_;
    std::string usage_;
};

}  // namespace tallyvane::bench
