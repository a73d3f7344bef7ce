/*
 * Builds new strings from byte strings and leaves the arguments untouched. The two splitters
 * differ in how they treat empty pieces, so they are not interchangeable. The random upper and
 * lower variants draw from the mixed alphabet first and map the case afterwards.
 */
#include "mezarinCppLibs/utils/MZStringUtils.h"

#include <cctype>
#include <cstring>

#include "engine/platform/Random.h"

bool MZStringUtils::hasPrefix(const std::string& text, const std::string& prefix) {
    // Searching backwards from index 0 can only match at index 0, so the rest of the text is not
    // scanned.
    return text.rfind(prefix, 0) == 0;
}

bool MZStringUtils::hasPrefixInVector(const std::string& text, const std::vector<std::string>& list) {
    for (const std::string& prefix : list) {
        if (text.compare(0, prefix.size(), prefix) == 0 && text.size() >= prefix.size()) return true;
    }
    return false;
}

bool MZStringUtils::hasSuffixInVector(const std::string& text, const std::vector<std::string>& list) {
    for (const std::string& suffix : list) {
        // The size test must come first: with a longer suffix the unsigned subtraction would wrap
        // and compare would throw.
        if (text.size() >= suffix.size() &&
            text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> MZStringUtils::getSplitVector(const std::string& text,
                                                       const std::string& separator) {
    std::vector<std::string> pieces;
    // An empty separator is found at every position without moving start forward, so the loop
    // below would never end.
    if (separator.empty()) {
        if (!text.empty()) pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    while (true) {
        size_t found = text.find(separator, start);
        if (found == std::string::npos) break;
        // Adjacent separators give found == start and add nothing. For "a||b" split at "|", start
        // goes 0, 2, 3 and the tail "b" is added after the loop.
        if (found > start) pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<std::string> MZStringUtils::getSplitVector(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // After a trailing separator start equals the size and the loop ends: "a," gives just "a",
    // while ",a" gives "" and "a".
    while (start < text.size()) {
        size_t found = text.find(separator, start);
        if (found == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, found - start));
        start = found + 1;
    }
    return pieces;
}

std::string MZStringUtils::getReplaceString(const std::string& text, const std::string& pattern,
                                            const std::string& replacement) {
    if (pattern.empty()) return text;
    std::string result = text;
    size_t position = 0;
    while ((position = result.find(pattern, position)) != std::string::npos) {
        result.replace(position, pattern.size(), replacement);
        // Stepping over the inserted text keeps a replacement that contains the pattern from being
        // matched again; replacing "a" by "aa" would otherwise never finish.
        position += replacement.size();
    }
    return result;
}

std::string MZStringUtils::getUpperString(const std::string& text) {
    std::string result = text;
    // The cast to unsigned char is required, because toupper is undefined for negative values
    // other than EOF and plain char may be signed.
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::string MZStringUtils::getLowerString(const std::string& text) {
    std::string result = text;
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::string MZStringUtils::getEngRandomChar() {
    static const size_t count = std::strlen(RANDOM_ALPHABET);
    return std::string(1, RANDOM_ALPHABET[eng::random32() % count]);
}

std::string MZStringUtils::getEngRandomUpperChar() {
    return getUpperString(getEngRandomChar());
}

std::string MZStringUtils::getEngRandomLowerChar() {
    return getLowerString(getEngRandomChar());
}

std::string MZStringUtils::getCompositeFileSuffix(const std::string& fileName, const std::string& suffix) {
    size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) return fileName + suffix;
    return fileName.substr(0, dot) + suffix + fileName.substr(dot);
}

std::string MZStringUtils::getCompositeMethodNamePrefix(const std::string& prefix, const std::string& name) {
    std::string result = name;
    // The guard covers an empty name, which has no first letter to change; the result is then the
    // prefix alone.
    if (!result.empty()) result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
    return prefix + result;
}
