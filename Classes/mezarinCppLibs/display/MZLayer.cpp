/*
 * Keeps a layer's input in step with its time on the stage. The switches for back key, single
 * touch and multi touch each make a listener, hold it and register it on the layer, so that events
 * come back to the layer's own handlers. Pausing and resuming turn the held listeners and listed
 * menus off and on, while onExit unregisters the listeners and drops them. One back-key release
 * goes on to the scene director, and the key then stays disarmed until an enter transition
 * finishes or a caller arms it.
 */
#include "display/MZLayer.h"

#include <cstdio>

#include "display/MZSceneDirector.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/render/TextureCache.h"
#include "scheduling/MZScheduler.h"
#include "utils/MZDisplayUtils.h"

MZLayer* MZLayer::create() {
    return eng::createAutoreleased<MZLayer>();
}

MZLayer::~MZLayer() {
    pauseChildVec.clear();
    menuChildVec.clear();
    setListenerBackSceneKey(nullptr);
    setListenerSingleTouch(nullptr);
    setListenerMultiTouch(nullptr);
    MZDisplayUtils::logChildenOverReferenceCount(this);
}

bool MZLayer::init() {
    return eng::Layer::init();
}

bool MZLayer::getIsEnabledBackScene() const {
    return isEnabledBackScene;
}

void MZLayer::setIsEnabledBackScene(bool on) {
    isEnabledBackScene = on;
}

eng::EventListenerKeyboard* MZLayer::getListenerBackSceneKey() const {
    return listenerBackSceneKey.get();
}

void MZLayer::setListenerBackSceneKey(eng::EventListenerKeyboard* listener) {
    listenerBackSceneKey = listener;
}

eng::EventListenerTouchOneByOne* MZLayer::getListenerSingleTouch() const {
    return listenerSingleTouch.get();
}

void MZLayer::setListenerSingleTouch(eng::EventListenerTouchOneByOne* listener) {
    listenerSingleTouch = listener;
}

eng::EventListenerTouchAllAtOnce* MZLayer::getListenerMultiTouch() const {
    return listenerMultiTouch.get();
}

void MZLayer::setListenerMultiTouch(eng::EventListenerTouchAllAtOnce* listener) {
    listenerMultiTouch = listener;
}

eng::RefVector<eng::Node>& MZLayer::getPauseChildVec() {
    return pauseChildVec;
}

eng::RefVector<eng::Menu>& MZLayer::getMenuChildVec() {
    return menuChildVec;
}

void MZLayer::setCleanupTexturesOnEnter(bool on) {
    cleanupTexturesOnEnter = on;
}

// Listeners are only switched here and stay registered, unlike in the setEnable methods below,
// which unregister on false. A listener that was never made is skipped, so passing true does not
// start new kinds of input.
void MZLayer::setEnableAllMenu(bool on) {
    // Walks a snapshot, so a change to the list while a menu is being switched does not disturb
    // the loop.
    for (eng::Menu* menu : menuChildVec.snapshot()) menu->setEnabled(on);
    if (listenerBackSceneKey) listenerBackSceneKey->setEnabled(on);
    if (listenerSingleTouch) listenerSingleTouch->setEnabled(on);
    if (listenerMultiTouch) listenerMultiTouch->setEnabled(on);
}

void MZLayer::setEnableBackScene(bool on) {
    if (on) {
        if (listenerBackSceneKey) {
            // A listener is already registered: switching it on is enough, and a second one would
            // report each key release twice.
            listenerBackSceneKey->setEnabled(true);
            return;
        }
        eng::EventListenerKeyboard* listener = eng::EventListenerKeyboard::create();
        listener->onKeyReleased = [this](eng::KeyCode code, eng::Event*) { onBackKeyReleased(code); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        setListenerBackSceneKey(listener);
    } else if (listenerBackSceneKey) {
        // Unregistered while the layer still holds it; the reference is dropped only afterwards.
        getEventDispatcher()->removeEventListener(listenerBackSceneKey.get());
        setListenerBackSceneKey(nullptr);
    }
}

void MZLayer::setEnableSingleTouch(bool on) {
    if (on) {
        if (listenerSingleTouch) {
            listenerSingleTouch->setEnabled(true);
            return;
        }
        eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
        // onTouchBegan below claims each touch by returning true, so with swallowing on, listeners
        // behind this layer do not get it.
        listener->setSwallowTouches(true);
        // The lambdas call the virtual handlers, so a subclass receives touches just by overriding
        // them. They hold the bare layer pointer, which is why onExit has to unregister the
        // listener.
        listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        setListenerSingleTouch(listener);
    } else if (listenerSingleTouch) {
        getEventDispatcher()->removeEventListener(listenerSingleTouch.get());
        setListenerSingleTouch(nullptr);
    }
}

void MZLayer::setEnableMultiTouch(bool on) {
    if (on) {
        if (listenerMultiTouch) {
            listenerMultiTouch->setEnabled(true);
            return;
        }
        eng::EventListenerTouchAllAtOnce* listener = eng::EventListenerTouchAllAtOnce::create();
        using Touches = const std::vector<eng::Touch*>&;
        // These handlers take the whole set of touches and return nothing, so unlike the
        // single-touch listener this one claims no touch.
        listener->onTouchesBegan = [this](Touches t, eng::Event* e) { onTouchesBegan(t, e); };
        listener->onTouchesMoved = [this](Touches t, eng::Event* e) { onTouchesMoved(t, e); };
        listener->onTouchesEnded = [this](Touches t, eng::Event* e) { onTouchesEnded(t, e); };
        listener->onTouchesCancelled = [this](Touches t, eng::Event* e) { onTouchesCancelled(t, e); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        setListenerMultiTouch(listener);
    } else if (listenerMultiTouch) {
        getEventDispatcher()->removeEventListener(listenerMultiTouch.get());
        setListenerMultiTouch(nullptr);
    }
}

// An empty callback stops the reports but leaves single touch on, so the layer goes on claiming
// touches until setEnableSingleTouch(false).
void MZLayer::setTouchPointCallback(std::function<void(eng::Vec2)> callback) {
    touchPointCallback = std::move(callback);
    setEnableSingleTouch(true);
}

// Keeps the address as text, so the touch is neither retained nor read later. The buffer has ample
// room: a 64-bit address written as 0x and 16 digits takes 18 characters and the terminator.
void MZLayer::setCurrentSingleTouch(eng::Touch* touch) {
    char identity[32];
    std::snprintf(identity, sizeof identity, "%p", static_cast<void*>(touch));
    currentSingleTouch = identity;
}

// Must format the address exactly as setCurrentSingleTouch does, since the two texts are compared.
// The stored text is not cleared when a touch ends, so it still matches until another touch
// begins.
bool MZLayer::getIsCurrentSingleTouch(eng::Touch* touch) {
    char identity[32];
    std::snprintf(identity, sizeof identity, "%p", static_cast<void*>(touch));
    return currentSingleTouch == identity;
}

void MZLayer::updateProduct() {}

void MZLayer::updateLiveSkin() {}

void MZLayer::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    isEnabledBackScene = true;
    if (cleanupTexturesOnEnter) {
        // The purge is scheduled for this layer, so leaving the stage within the 0.1 s cancels it
        // in onExit.
        MZScheduler::getInstance(this)->scheduleOnce(
            []() { eng::TextureCache::getInstance()->removeUnusedTextures(); }, 0.1f);
    }
}

void MZLayer::onExitTransitionDidStart() {
    // Disarmed before the engine's own handling, so a back key released during the outgoing
    // transition is ignored.
    isEnabledBackScene = false;
    eng::Layer::onExitTransitionDidStart();
}

// A layer that comes back on the stage has no listeners and no scheduled work from before; whoever
// needs them must switch them on again.
void MZLayer::onExit() {
    MZScheduler::getInstance()->unscheduleTarget(this);
    getEventDispatcher()->removeEventListenersForTarget(this);
    // The held listeners are unregistered now; drop them so that switching one on again registers anew.
    setListenerBackSceneKey(nullptr);
    setListenerSingleTouch(nullptr);
    setListenerMultiTouch(nullptr);
    eng::Layer::onExit();
}

// Also turns off the held back-key and touch listeners through setEnableAllMenu, so a layer under
// a popup reacts to no input of its own.
void MZLayer::pause() {
    for (eng::Node* node : pauseChildVec.snapshot()) {
        if (node) node->pause();
    }
    setEnableAllMenu(false);
    eng::Layer::pause();
}

void MZLayer::resume() {
    for (eng::Node* node : pauseChildVec.snapshot()) {
        if (node) node->resume();
    }
    // Everything listed or held comes on, including a menu that was already off before the pause.
    setEnableAllMenu(true);
    eng::Layer::resume();
}

bool MZLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Recorded before the callback runs, so getIsCurrentSingleTouch already answers for this touch
    // inside it.
    setCurrentSingleTouch(touch);
    if (touchPointCallback) {
        // The callback may take this layer off the stage (the director's touch-to-resume layer does):
        // keep the layer and the callback alive until it returns.
        eng::RefPtr<MZLayer> keep(this);
        // The copy outlives a callback that replaces or clears touchPointCallback while it is
        // running.
        std::function<void(eng::Vec2)> callback = touchPointCallback;
        callback(touch->getLocation());
    }
    return true;
}

void MZLayer::onTouchMoved(eng::Touch*, eng::Event*) {}

void MZLayer::onTouchEnded(eng::Touch*, eng::Event*) {}

void MZLayer::onTouchCancelled(eng::Touch*, eng::Event*) {}

void MZLayer::onBackKeyReleased(eng::KeyCode keyCode) {
    if (keyCode != eng::KeyCode::KEY_ESCAPE && keyCode != eng::KeyCode::KEY_BACKSPACE) return;
    if (!isEnabledBackScene) return;
    // Disarmed before the call, so of two quick releases the first reaches backScene and the
    // second stops at the check above.
    isEnabledBackScene = false;
    if (MZSceneDirector* director = MZSceneDirector::getFinalInstance()) director->backScene();
}
