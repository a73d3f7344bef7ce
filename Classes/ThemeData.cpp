/*
 * Turns one theme's progress into a code text and back. The writer lays out its integers by
 * position, and the reader walks the decoded list by index, so both must keep the same order, size
 * and key. Decoding overwrites the fields one by one and gathers every check into a single flag.
 */
#include "ThemeData.h"

#include <vector>

#include "RecordCodec.h"
#include "mezarinCppLibs/encoding/MZEncoder.h"

ThemeData* ThemeData::create() {
    return eng::createAutoreleased<ThemeData>();
}

ThemeData::~ThemeData() = default;

bool ThemeData::init() {
    enableLevel = 1;
    return true;
}

std::string ThemeData::getEncodeData() const {
    MZEncoder* encoder = MZEncoder::getInstance();
    // The guard positions hold fixed form integers: a record read under another form or key fails there.
    const std::vector<int32_t> values = {
        encoder->getFormIntegerFromBoolean(true),
        retryCount,
        dropCount,
        encoder->getFormIntegerFromBoolean(false),
        enableLevel,
        encoder->getFormIntegerFromBoolean(true),
        lastScore,
        encoder->getFormIntegerFromBoolean(isRewardLevelBonus),
    };
    return record::encode(values, RECORD_KEY);
}

void ThemeData::setEncodeData(const std::string& code) {
    MZEncoder* encoder = MZEncoder::getInstance();
    const std::vector<int32_t> values = record::decode(code, RECORD_KEY, RECORD_SIZE);
    // Cleared once here and only raised inside the loop, so a good value after a bad one cannot
    // hide the failure.
    isDataError = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int32_t value = values[i];
        bool valid = true;
        switch (i) {
            case 0:
            case 3:
            case 5:
                // Guards are checked but not stored. Index 7 passes the same check with either
                // boolean, so a guard's own true or false is not compared.
                valid = encoder->isContainFromFormInteger(value);
                break;
            case 1:
                retryCount = value;
                valid = isValidCount(value);
                break;
            case 2:
                dropCount = value;
                valid = isValidCount(value);
                break;
            case 4:
                enableLevel = value;
                // A decoded 77 fails here yet stays in enableLevel; only isDataError tells.
                valid = isValidEnableLevel(value);
                break;
            case 6:
                lastScore = value;
                valid = isValidCount(value);
                break;
            case 7:
                isRewardLevelBonus = encoder->getBooleanFromFormInteger(value);
                valid = encoder->isContainFromFormInteger(value);
                break;
        }
        if (!valid) isDataError = true;
    }
}
