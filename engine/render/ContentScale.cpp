#include "engine/render/ContentScale.h"

namespace eng {

float contentScaleFactor() {
    return 1.0f;
}

}  // namespace eng
