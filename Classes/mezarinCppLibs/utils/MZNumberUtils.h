#pragma once
// Number formatting.
#include <string>

class MZNumberUtils {
public:
    /// The value written with "%i", preceded by as many "0" as it lacks to reach `width`; a text already as
    /// wide or wider comes back unchanged (05 for 5 and width 2, 123 for 123 and width 2).
    static std::string getFillZeroString(int value, int width);
};
