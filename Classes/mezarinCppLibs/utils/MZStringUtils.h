#pragma once
// Byte-string helpers: prefix and suffix tests, splitting, replacing, case mapping and random characters.
#include <string>
#include <vector>

class MZStringUtils {
public:
    /// The 62 characters random characters are drawn from.
    static constexpr const char* RANDOM_ALPHABET =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

    /// Whether `text` begins with `prefix` (an empty prefix always does).
    static bool hasPrefix(const std::string& text, const std::string& prefix);
    /// Whether some element of `list` is a prefix of `text` (an empty element counts; an empty list never).
    static bool hasPrefixInVector(const std::string& text, const std::vector<std::string>& list);
    /// Whether some element of `list` is a suffix of `text`.
    static bool hasSuffixInVector(const std::string& text, const std::vector<std::string>& list);
    /// Splits at every occurrence of `separator`, dropping empty pieces ("a||b" gives a and b, "" nothing).
    /// An empty separator gives the whole text as its one piece.
    static std::vector<std::string> getSplitVector(const std::string& text, const std::string& separator);
    /// Splits at a character and keeps the empty pieces between separators ("a,,b" gives a, "", b); a
    /// separator at the very end adds no empty piece.
    static std::vector<std::string> getSplitVector(const std::string& text, char separator);
    /// Replaces every occurrence of `pattern`, left to right; replaced text is not searched again. An empty
    /// pattern leaves the text unchanged.
    static std::string getReplaceString(const std::string& text, const std::string& pattern,
                                        const std::string& replacement);
    /// Every byte through the C library's toupper.
    static std::string getUpperString(const std::string& text);
    /// Every byte through the C library's tolower.
    static std::string getLowerString(const std::string& text);
    /// One character of the random alphabet.
    static std::string getEngRandomChar();
    /// A random character upper-cased: letters come twice as often as digits, lower case never.
    static std::string getEngRandomUpperChar();
    /// A random character lower-cased.
    static std::string getEngRandomLowerChar();
    /// `suffix` inserted before the file name's last "." (appended when there is none): "a.png" ->
    /// "a_over.png".
    static std::string getCompositeFileSuffix(const std::string& fileName, const std::string& suffix);
    /// `prefix` joined to `name` with the name's first letter upper-cased: "get" + "level" -> "getLevel".
    static std::string getCompositeMethodNamePrefix(const std::string& prefix, const std::string& name);
};
