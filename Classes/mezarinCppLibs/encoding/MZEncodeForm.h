#pragma once
// The form of the record encoder: the three values that shape every code.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

class MZEncodeForm : public eng::Ref {
public:
    // Default values. Every stored record and every code kept in the program was written under a form, so
    // these values must never change once records exist: a changed value makes old records unreadable.
    /// Default promise key: its bytes' binaries form the separator between the integers of a list, so it
    /// is chosen such that that 49-digit pattern has no period of 32 digits or less and can never be found
    /// inside or across the binaries of 32-bit integers.
    static constexpr const char* DEFAULT_PROMISE_KEY = "figment";
    /// Default nullity key: the separator between the byte binaries of a string.
    static constexpr const char* DEFAULT_NULLITY_KEY = " ";
    /// Default form integers for false and true.
    static constexpr int32_t DEFAULT_FALSE_INTEGER = 3271;
    static constexpr int32_t DEFAULT_TRUE_INTEGER = 8642;

    /// A new form with the default values (autoreleased).
    static MZEncodeForm* create();

    MZEncodeForm() = default;
    ~MZEncodeForm() override = default;

    /// The text whose binaries separate the integers of an encoded list.
    virtual const std::string& getPromiseKey() const { return promiseKey_; }
    virtual void setPromiseKey(const std::string& key) { promiseKey_ = key; }
    /// The one-character separator between the byte binaries of an encoded string.
    virtual const std::string& getNullityKey() const { return nullityKey_; }
    virtual void setNullityKey(const std::string& key) { nullityKey_ = key; }
    /// The form integers: position 0 stands for false, position 1 for true. Returned for changing in place.
    virtual std::vector<int32_t>& getIndexKeyVec() { return indexKeyVec_; }

    /// Sets the default values; always succeeds.
    virtual bool init();

private:
    std::string promiseKey_;
    std::string nullityKey_;
    std::vector<int32_t> indexKeyVec_;
};
