/*
 * Encodes in two steps: a value becomes a string of binary digits, then getCodeFromBinary swaps
 * each digit for a random character chosen by the key. Decoding runs the same two steps backwards,
 * with getBinaryFromCode asking only whether a character occurs in the key. Strings separate their
 * bytes with the nullity character, which passes through both steps unchanged, while lists
 * separate their integers with a digit pattern derived from the promise key. Both separators come
 * from the current form, so a code has to be read under the same form values and the same key it
 * was written with.
 */
#include "mezarinCppLibs/encoding/MZEncoder.h"

#include "engine/core/Log.h"
#include "engine/platform/Random.h"
#include "mezarinCppLibs/utils/MZContainerUtils.h"
#include "mezarinCppLibs/utils/MZStringUtils.h"

namespace {

// Characters a code may use for a 0: every upper-case letter and digit not in
// the key.
constexpr const char* CODE_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Draws for a 0 character before falling back to the first free character, so
// that a random source that keeps returning key characters can never hang an
// encoding.
constexpr int MAX_ZERO_DRAWS = 1000;

}  // namespace

MZEncoder* MZEncoder::getInstance() {
    static MZEncoder* instance = [] {
        MZEncoder* encoder = new MZEncoder();
        encoder->init();
        return encoder;
    }();
    return instance;
}

MZEncoder::~MZEncoder() {
    if (form_) form_->release();
}

bool MZEncoder::init() {
    // The new form is autoreleased; setForm takes the reference that keeps it alive.
    setForm(MZEncodeForm::create());
    return form_ != nullptr;
}

void MZEncoder::setForm(MZEncodeForm* form) {
    if (!form) {
        eng::log("MZEncoder::setForm: a null form is ignored");
        return;
    }
    // Retained before the old form is released, so that passing the current form again cannot
    // destroy it in between.
    form->retain();
    if (form_) form_->release();
    form_ = form;
}

// With the default form, {1, 2} becomes "00001", the 49-digit separator and "00010", giving a code
// of 59 characters.
std::string MZEncoder::getCodeFromIntegerVector(const std::vector<int32_t>& list,
                                                const std::string& key) const {
    const std::string separator = getListSeparator();
    std::vector<std::string> binaries;
    binaries.reserve(list.size());
    for (int32_t value : list) binaries.push_back(getBinaryFromInteger(value));
    return getCodeFromBinary(MZContainerUtils::getJoinString(binaries, separator), key);
}

std::vector<int32_t> MZEncoder::getIntegerVectorFromCode(const std::string& code,
                                                         const std::string& key) const {
    const std::string binary = getBinaryFromCode(code, key);
    std::vector<int32_t> list;
    for (const std::string& piece : MZStringUtils::getSplitVector(binary, getListSeparator())) {
        list.push_back(getIntegerFromBinary(piece));
    }
    return list;
}

int32_t MZEncoder::getFormIntegerFromBoolean(bool value) const {
    const std::vector<int32_t>& keys = form_->getIndexKeyVec();
    const size_t position = value ? 1 : 0;
    // The index keys can be changed in place through the form, so the vector may be shorter than
    // two entries.
    return position < keys.size() ? keys[position] : 0;
}

bool MZEncoder::getBooleanFromFormInteger(int32_t value) const {
    // With the default keys 8642 gives true, while 3271 and any unknown integer give false. Call
    // isContainFromFormInteger first to tell a stored false from a damaged value.
    return MZContainerUtils::getFindIndex(form_->getIndexKeyVec(), value) == 1;
}

bool MZEncoder::isContainFromFormInteger(int32_t value) const {
    return MZContainerUtils::isContain(form_->getIndexKeyVec(), value);
}

std::string MZEncoder::getCodeFromInteger(int32_t value, const std::string& key) const {
    return getCodeFromBinary(getBinaryFromInteger(value), key);
}

int32_t MZEncoder::getIntegerFromCode(const std::string& code, const std::string& key) const {
    return getIntegerFromBinary(getBinaryFromCode(code, key));
}

std::string MZEncoder::getCodeFromString(const std::string& text, const std::string& key) const {
    return getCodeFromBinary(getBinaryFromString(text), key);
}

std::string MZEncoder::getStringFromCode(const std::string& code, const std::string& key) const {
    return getStringFromBinary(getBinaryFromCode(code, key));
}

// Expects the key already upper-cased, as both the search for a free character and the encoding
// work on upper case.
bool MZEncoder::isUsableKey(const std::string& upperKey) const {
    if (upperKey.empty()) return false;
    const std::string& nullity = form_->getNullityKey();
    // A key holding the nullity character could write it for a 1, and decoding would then read a
    // separator instead of a digit.
    if (!nullity.empty() && upperKey.find(nullity) != std::string::npos) return false;
    for (const char* c = CODE_ALPHABET; *c; ++c) {
        // One free character is enough, since it can stand for every 0.
        if (upperKey.find(*c) == std::string::npos) return true;
    }
    return false;
}

std::string MZEncoder::getCodeFromBinary(const std::string& binary, const std::string& key) const {
    const std::string upperKey = MZStringUtils::getUpperString(key);
    if (!isUsableKey(upperKey)) {
        eng::log("MZEncoder: unusable key \"%s\", nothing encoded", key.c_str());
        return "";
    }
    const std::string& nullity = form_->getNullityKey();
    std::string code;
    code.reserve(binary.size());
    for (char c : binary) {
        // Tested before the digits so that byte separators survive; decoding makes the same test
        // first.
        if (nullity.size() == 1 && c == nullity[0]) {
            code += c;
        } else if (c == '1') {
            code += upperKey[eng::random32() % upperKey.size()];
        } else {
            std::string drawn;
            int draws = 0;
            // Draws again while the character belongs to the key, because decoding would read it
            // as a 1. The counter rises only on such a clash, so the loop ends after 1000 clashes
            // at the latest.
            do {
                drawn = MZStringUtils::getEngRandomUpperChar();
            } while (upperKey.find(drawn) != std::string::npos && ++draws < MAX_ZERO_DRAWS);
            // Reached with a clash only when the draws ran out. The first free character is taken
            // instead, for example D under the key "ABC"; isUsableKey has already made sure that
            // one exists.
            if (upperKey.find(drawn) != std::string::npos) {
                for (const char* free = CODE_ALPHABET; *free; ++free) {
                    if (upperKey.find(*free) == std::string::npos) {
                        drawn = std::string(1, *free);
                        break;
                    }
                }
            }
            code += drawn;
        }
    }
    return code;
}

std::string MZEncoder::getBinaryFromCode(const std::string& code, const std::string& key) const {
    // The key is upper-cased here as in encoding, so its letter case makes no difference. It is
    // not checked for usability: under an empty key each character other than the nullity
    // character reads as 0.
    const std::string upperKey = MZStringUtils::getUpperString(key);
    const std::string& nullity = form_->getNullityKey();
    std::string binary;
    binary.reserve(code.size());
    for (char c : code) {
        if (nullity.size() == 1 && c == nullity[0]) {
            binary += c;
        } else if (upperKey.find(c) != std::string::npos) {
            binary += '1';
        } else {
            binary += '0';
        }
    }
    return binary;
}

std::string MZEncoder::getBinaryFromInteger(int32_t value) const {
    std::string binary = getOriginBinaryFromInteger(value);
    // Pads short values only: 5 is "101" and becomes "00101", while 40 stays "101000". The leading
    // zeros do not change the value read back.
    if (binary.size() < 5) binary.insert(0, 5 - binary.size(), '0');
    return binary;
}

std::string MZEncoder::getOriginBinaryFromInteger(int32_t value) const {
    if (value == 0) return "0";
    // Negative integers are written as all 32 bits of their two's complement,
    // which reads back to the same value; non-negative ones as their digits
    // without leading zeros.
    uint32_t bits = static_cast<uint32_t>(value);
    std::string binary;
    // Works on the unsigned copy because its right shift brings in zeros, so the loop ends after
    // at most 32 rounds; -1 gives 32 ones. Inserting at the front puts the most significant digit
    // first.
    while (bits != 0) {
        binary.insert(binary.begin(), (bits & 1u) ? '1' : '0');
        bits >>= 1;
    }
    return binary;
}

int32_t MZEncoder::getIntegerFromBinary(const std::string& binary) const {
    uint32_t value = 0;
    // Each digit doubles the value and adds itself: "00101" runs through 0, 0, 1, 2, 5. Being
    // unsigned, the shift drops digits beyond 32 instead of overflowing.
    for (char c : binary) value = (value << 1) | (c == '1' ? 1u : 0u);
    return static_cast<int32_t>(value);
}

std::string MZEncoder::getBinaryFromString(const std::string& text) const {
    std::vector<std::string> binaries;
    binaries.reserve(text.size());
    // The cast keeps bytes from 128 up positive: 0xE9 gives the 8 digits of 233, where a signed
    // char would give 32 digits of a negative number.
    for (char c : text) binaries.push_back(getBinaryFromInteger(static_cast<unsigned char>(c)));
    return MZContainerUtils::getJoinString(binaries, form_->getNullityKey());
}

std::string MZEncoder::getStringFromBinary(const std::string& binary) const {
    std::string text;
    for (const std::string& piece : MZStringUtils::getSplitVector(binary, form_->getNullityKey())) {
        // The mask keeps the lowest 8 bits, so an overlong piece still yields one byte:
        // "100000001" is 257 and gives byte 1.
        text += static_cast<char>(getIntegerFromBinary(piece) & 0xFF);
    }
    return text;
}

// Splitting at the nullity key and joining with nothing leaves only digits, so in a code the
// separator looks like any other run of characters. It is worked out anew on each call and
// therefore follows a change of form at once; lists encoded under another promise key no longer
// split correctly.
std::string MZEncoder::getListSeparator() const {
    const std::string binary = getBinaryFromString(form_->getPromiseKey());
    return MZContainerUtils::getJoinString(MZStringUtils::getSplitVector(binary, form_->getNullityKey()), "");
}
