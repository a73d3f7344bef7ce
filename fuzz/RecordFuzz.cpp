// The stored records' decoding: any code text read as the settings record or a theme record is taken or
// marked as damaged without a fault, and the encoder's own decoders read any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "RecordCodec.h"
#include "SceneDirector.h"
#include "SettingData.h"
#include "ThemeData.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "fuzz/FuzzSupport.h"
#include "mezarinCppLibs/encoding/MZEncoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpQuietProcess();
    // Records are stored under the live form, as the game installs it at start.
    SceneDirector::installEncoderForm();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string code(reinterpret_cast<const char*>(data), size);
    {
        eng::RefPtr<SettingData> setting = SettingData::create();
        fuzz::require(setting != nullptr, "a settings record");
        setting->setEncodeData(code);
        eng::RefPtr<ThemeData> theme = ThemeData::create();
        fuzz::require(theme != nullptr, "a theme record");
        theme->setEncodeData(code);
    }
    for (const char* key : {SettingData::RECORD_KEY, ThemeData::RECORD_KEY}) {
        fuzz::require(record::decode(code, key, SettingData::RECORD_SIZE).size() <= SettingData::RECORD_SIZE,
                      "a decoded record holds at most its size");
        MZEncoder* encoder = MZEncoder::getInstance();
        (void)encoder->getIntegerFromCode(code, key);
        (void)encoder->getStringFromCode(code, key);
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
