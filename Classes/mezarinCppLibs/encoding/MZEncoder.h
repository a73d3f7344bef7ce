#pragma once
// The record encoder: turns integers, integer lists and strings into random-looking upper-case codes under a
// key, and back. Each binary digit of a value becomes one character: a random character of the upper-cased
// key for a 1, a random upper-case letter or digit outside the key for a 0, so two codes of one value differ
// but decode alike. Booleans are stored as the two form integers of the current form.
//
// A usable key is not empty, does not contain the nullity character and leaves at least one of A-Z, 0-9
// out; encoding under any other key gives an empty code. Decoding never fails: a character that is neither
// the nullity character nor in the key reads as 0, so a damaged code decodes to other values, which the
// records' own checks catch.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "mezarinCppLibs/encoding/MZEncodeForm.h"

class MZEncoder : public eng::Ref {
public:
    /// The one encoder, made on first use with a default form; it lives for the whole process.
    static MZEncoder* getInstance();

    MZEncoder() = default;
    ~MZEncoder() override;

    /// The current form.
    virtual MZEncodeForm* getForm() const { return form_; }
    /// Makes `form` the current one (held); the previous form is released. A null form is ignored.
    virtual void setForm(MZEncodeForm* form);
    /// Makes and holds a default form; always succeeds.
    virtual bool init();

    /// Code of a list of integers: their binaries joined with the list separator. An empty list gives "".
    std::string getCodeFromIntegerVector(const std::vector<int32_t>& list, const std::string& key) const;
    /// The list back from its code; an empty code gives an empty list.
    std::vector<int32_t> getIntegerVectorFromCode(const std::string& code, const std::string& key) const;

    /// The form integer of a boolean (index key 1 for true, 0 for false; 0 when the form lacks it).
    int32_t getFormIntegerFromBoolean(bool value) const;
    /// True exactly when the integer first occurs at position 1 of the index keys.
    bool getBooleanFromFormInteger(int32_t value) const;
    /// Whether the integer is one of the form integers (the validity test of a stored boolean).
    bool isContainFromFormInteger(int32_t value) const;

    std::string getCodeFromInteger(int32_t value, const std::string& key) const;
    int32_t getIntegerFromCode(const std::string& code, const std::string& key) const;
    std::string getCodeFromString(const std::string& text, const std::string& key) const;
    std::string getStringFromCode(const std::string& code, const std::string& key) const;

    /// One code character per binary character; "" for an unusable key.
    std::string getCodeFromBinary(const std::string& binary, const std::string& key) const;
    /// One binary character per code character: nullity unchanged, "1" for a key character, "0" otherwise.
    std::string getBinaryFromCode(const std::string& code, const std::string& key) const;

    /// Binary digits, most significant first, at least 5 (left-padded with 0).
    std::string getBinaryFromInteger(int32_t value) const;
    /// Binary digits without padding; a negative integer gives its 32-digit two's complement.
    std::string getOriginBinaryFromInteger(int32_t value) const;
    /// Reads binary digits ("1" adds one, anything else counts as 0); only the last 32 digits matter.
    int32_t getIntegerFromBinary(const std::string& binary) const;
    /// The binaries of the string's bytes joined with the nullity key.
    std::string getBinaryFromString(const std::string& text) const;
    /// The string back: one byte per piece between nullity keys.
    std::string getStringFromBinary(const std::string& binary) const;

private:
    /// The binaries of the promise key's bytes written one after another.
    std::string getListSeparator() const;
    bool isUsableKey(const std::string& upperKey) const;

    MZEncodeForm* form_ = nullptr;
};
