#pragma once
// Helpers for plain lists: joining, appending, searching and one-line descriptions for logging.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"
#include "engine/core/Types.h"

class MZContainerUtils {
public:
    /// The elements in order with `separator` between neighbours; an empty list gives "".
    static std::string getJoinString(const std::vector<std::string>& list, const std::string& separator);

    /// Appends the source's elements to the target, in order.
    template <class T>
    static void appendVector(std::vector<T>& target, const std::vector<T>& source) {
        target.insert(target.end(), source.begin(), source.end());
    }

    /// Index of the first element equal to `value`, -1 when there is none.
    template <class T>
    static int getFindIndex(const std::vector<T>& list, const T& value) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == value) return static_cast<int>(i);
        }
        return -1;
    }

    /// Whether an element equals `value` (false for an empty list).
    template <class T>
    static bool isContain(const std::vector<T>& list, const T& value) {
        return getFindIndex(list, value) >= 0;
    }

    /// One-line descriptions of lists, for log lines.
    static std::string getLogString(const std::vector<std::string>& list);
    static std::string getLogString(const std::vector<int>& list);
    static std::string getLogString(const std::vector<float>& list);
    static std::string getLogString(const std::vector<eng::Vec2>& list);
    static std::string getLogString(const std::vector<eng::Size>& list);
    static std::string getLogString(const std::vector<eng::Rect>& list);
    static std::string getLogString(const std::vector<eng::Ref*>& list);

    /// The description of a reference-holding vector of engine objects.
    template <class T>
    static std::string getLogString(const eng::RefVector<T>& list) {
        std::vector<eng::Ref*> plain;
        for (T* object : list) plain.push_back(object);
        return getLogString(plain);
    }
};
