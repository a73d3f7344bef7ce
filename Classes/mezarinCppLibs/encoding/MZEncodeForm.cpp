/*
 * Gives a new form its two separators and its boolean integers, false placed before true.
 */
#include "mezarinCppLibs/encoding/MZEncodeForm.h"

MZEncodeForm* MZEncodeForm::create() {
    return eng::createAutoreleased<MZEncodeForm>();
}

bool MZEncodeForm::init() {
    promiseKey_ = DEFAULT_PROMISE_KEY;
    nullityKey_ = DEFAULT_NULLITY_KEY;
    indexKeyVec_ = {DEFAULT_FALSE_INTEGER, DEFAULT_TRUE_INTEGER};
    return true;
}
