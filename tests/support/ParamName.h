#pragma once
// Short, readable names for the cases of parametrized tests. CTest lists every case by its name, so a case
// named by its index and a few words keeps each line of a test log short.
#include <cctype>
#include <cstddef>
#include <string>

namespace wtest {

/// `index` and `words` as a test name: letters and digits kept, every other run of characters one
/// underscore, cut to 40 characters ("3_bad_range"). The index keeps names unique.
inline std::string caseName(size_t index, const std::string& words) {
    std::string name = std::to_string(index);
    for (char c : words) {
        if (name.size() >= 40) break;
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (name.back() != '_')
            name += '_';
    }
    while (name.back() == '_') name.pop_back();
    return name;
}

/// A name generator for INSTANTIATE_TEST_SUITE_P: each case is named by its index and the words that
/// `describe` gives for its parameter.
template <class Describe>
auto namedBy(Describe describe) {
    return [describe](const auto& info) { return caseName(info.index, describe(info.param)); };
}

}  // namespace wtest
