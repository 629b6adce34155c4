#pragma once

// The command line of a benchmark program: optional positional words after
// the program's name, and the named options and flags the program knows
// ("--firms 20", "--rebuild"). "--help" or "-h" anywhere prints the usage and
// ends the program with 0; a count that is not a whole number above zero, an
// option without its value, an unknown option or a word too many prints the
// usage to standard error and ends the program with 2.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::bench {

class BenchCommandLine {
public:
    //! `usage` ends in a line end; `max_words` is how many positional words the
    //! program takes; `options` are the names that take a value, `flags` those that do not.
    BenchCommandLine(int argc, char** argv, std::string_view usage, std::size_t max_words,
                     std::initializer_list<std::string_view> options = {},
                     std::initializer_list<std::string_view> flags = {})
        : usage_(usage) {
        const std::vector<std::string> words(argv + 1, argv + argc);
        for (const std::string& word : words) {
            if (word == "--help" || word == "-h") {
                std::fputs(usage_.c_str(), stdout);
                std::exit(0);
            }
        }
        const auto known = [](std::initializer_list<std::string_view> names, const std::string& word) {
            return std::find(names.begin(), names.end(), word) != names.end();
        };
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::string& word = words[i];
            if (known(options, word)) {
                if (i + 1 == words.size()) Refuse(word + " needs a value");
                options_[word] = words[++i];
            } else if (known(flags, word)) {
                flags_.insert(word);
            } else if (word.starts_with("--")) {
                Refuse("unknown option " + word);
            } else {
                words_.push_back(word);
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
        return word == nullptr ? fallback : ParseCount(*word);
    }

    //! The value given to the named option, if it was given.
    const std::string* Option(std::string_view name) const {
        const auto it = options_.find(std::string(name));
        return it == options_.end() ? nullptr : &it->second;
    }

    //! The whole number above zero given to the named option, or `fallback`.
    int OptionCount(std::string_view name, int fallback) const {
        const std::string* value = Option(name);
        return value == nullptr ? fallback : ParseCount(*value);
    }

    //! Whether the named flag was given.
    bool Flag(std::string_view name) const { return flags_.contains(std::string(name)); }

    //! Prints the message and the usage to standard error and ends the program with 2.
    [[noreturn]] void Refuse(const std::string& message) const {
        std::fprintf(stderr, "%s\n%s", message.c_str(), usage_.c_str());
        std::exit(2);
    }

private:
    int ParseCount(const std::string& word) const {
        int value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size() || value < 1) {
            Refuse("'" + word + "' is not a whole number above zero");
        }
        return value;
    }

    std::vector<std::string> words_;
    std::map<std::string, std::string> options_;
    std::set<std::string> flags_;
    std::string usage_;
};

}  // namespace tallyvane::bench
