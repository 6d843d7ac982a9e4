// Whole numbers handed between a test and a process it starts (a row's "3,1,7" in an
// environment variable), read in the one fixed form whatever locale the program has.
#pragma once
#include <charconv>
#include <string_view>
#include <system_error>
#include <vector>

// The comma-separated whole numbers of the text; empty where any part is no number.
inline std::vector<long long> WholeNumbersOf(std::string_view text) {
    std::vector<long long> numbers;
    for (;;) {
        long long value = 0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
        if (read.ec != std::errc()) return {};
        numbers.push_back(value);
        text.remove_prefix(static_cast<size_t>(read.ptr - text.data()));
        if (text.empty()) return numbers;
        if (text.front() != ',') return {};
        text.remove_prefix(1);
    }
}
