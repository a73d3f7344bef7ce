/*
 * Runs scene changes, the stack of popups over the current scene, and the pause and return made by
 * leave and become. A scene change looks up a builder by key, builds the scene and hands it to the
 * engine's director. Each popup and its background sit at the same index of two lists and are also
 * children of the scene; the last entry is the top one, and what lies below it is paused. A popup
 * sliding out stays in both lists until its slide ends, and leavingPopups marks it meanwhile.
 * Showing or hiding a popup does nothing before there is a current scene.
 */
#include "display/MZSceneDirector.h"

#include <algorithm>

#include "audio/MZAudio.h"
#include "display/MZLayer.h"
#include "display/MZScene.h"
#include "engine/action/ActionFade.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/sprite/LayerColor.h"
#include "scheduling/MZScheduler.h"
#include "test/MZTestScenes.h"

MZSceneDirector* MZSceneDirector::_finalInstance = nullptr;

// Creates nothing, unlike getInstance, and gives null until a director has run init, so callers
// must check the result as the back key does.
MZSceneDirector* MZSceneDirector::getFinalInstance() {
    return _finalInstance;
}

MZSceneDirector* MZSceneDirector::getInstance() {
    // Made first and initialised after, so that calls made during the initialisation reach this object.
    static MZSceneDirector* instance = nullptr;
    if (!instance) {
        instance = new MZSceneDirector();
        instance->init();
    }
    return instance;
}

MZSceneDirector::~MZSceneDirector() {
    popupVec.clear();
    popupBgVec.clear();
    sceneMethodMap.clear();
    // Cleared only when it points here, so destroying one director does not unset another.
    if (_finalInstance == this) _finalInstance = nullptr;
}

bool MZSceneDirector::init() {
    // Set before the test scenes register, so code they run can already find the director.
    _finalInstance = this;
    popupBgColor = eng::Color4B(0, 0, 0, 127);
    MZTestScenes::addSceneMethods(this);  // the developer test scenes, under their class names
    return true;
}

bool MZSceneDirector::getIsProcessing() const {
    return isProcessing;
}

bool MZSceneDirector::getIsLeave() const {
    return isLeave;
}

MZScene* MZSceneDirector::getCurrentScene() const {
    return currentScene;
}

const std::string& MZSceneDirector::getCurrentSceneKey() const {
    return currentSceneKey;
}

const std::string& MZSceneDirector::getPrevSceneKey() const {
    return prevSceneKey;
}

eng::Color4B MZSceneDirector::getPopupBgColor() const {
    return popupBgColor;
}

void MZSceneDirector::setPopupBgColor(eng::Color4B color) {
    popupBgColor = color;
}

// Gives the scene back unchanged, so it appears without a transition. changeScene shows whatever
// this returns, while currentScene stays the scene itself.
eng::Scene* MZSceneDirector::getTransitionScene(MZScene* scene) {
    return scene;
}

void MZSceneDirector::addSceneMethod(SceneMethod method, const std::string& key) {
    // A key registered twice keeps the later builder.
    sceneMethodMap[key] = std::move(method);
}

void MZSceneDirector::changeScene(const std::string& requestedKey) {
    // A copy: callers pass our own key fields (going back passes getPrevSceneKey()), which change below.
    const std::string key = requestedKey;
    auto found = sceneMethodMap.find(key);
    // An unknown key or an empty builder ends here, before the current scene or its popups are
    // touched.
    if (found == sceneMethodMap.end() || !found->second) {
        eng::log("MZSceneDirector: no scene registered under \"%s\"", key.c_str());
        return;
    }
    if (currentScene) currentScene->setEnableAllMenu(false);
    // The old popups leave the stage with the old scene.
    popupVec.clear();
    popupBgVec.clear();
    leavingPopups.clear();
    const std::string oldPrevKey = prevSceneKey;
    prevSceneKey = currentSceneKey;
    // Both keys move before the builder runs, so it can ask where it is and where it came from.
    // Going from B to C with A before it gives previous B and current C.
    currentSceneKey = key;

    SceneMethod method = found->second;  // a copy: the builder may register scenes itself
    MZScene* scene = method();
    if (!scene) {
        eng::log("MZSceneDirector: the builder of \"%s\" made no scene", key.c_str());
        // Undoes the key change in reverse: current C takes back B from the previous key, and the
        // previous key takes back A from the saved copy.
        currentSceneKey = prevSceneKey;
        prevSceneKey = oldPrevKey;
        if (currentScene) currentScene->setEnableAllMenu(true);
        return;
    }
    currentScene = scene;
    eng::Scene* shown = getTransitionScene(scene);
    eng::Director* director = eng::Director::getInstance();
    // The first scene has nothing to replace and has to start the director; later scenes replace
    // the running one.
    if (director->getRunningScene()) {
        director->replaceScene(shown);
    } else {
        director->runWithScene(shown);
    }
}

void MZSceneDirector::backScene() {}

void MZSceneDirector::pauseScene() {
    if (currentScene) currentScene->pause();
}

void MZSceneDirector::resumeScene() {
    if (!popupVec.empty()) {
        // Only the top popup and its background resume, along with popups sliding out. Resuming
        // the scene here would wake every layer beneath them as well.
        popupVec.back()->resume();
        if (!popupBgVec.empty()) popupBgVec.back()->resume();
        resumeLeavingPopups();
    } else if (currentScene) {
        currentScene->resume();
    }
}

void MZSceneDirector::resumeLeavingPopups() {
    for (MZLayer* popup : leavingPopups) {
        // Looked up by address before it is used, so an entry no longer in the popup list is
        // skipped.
        const long index = popupVec.indexOf(popup);
        if (index < 0) continue;
        popup->resume();
        if (static_cast<size_t>(index) < popupBgVec.size())
            popupBgVec.at(static_cast<size_t>(index))->resume();
    }
}

void MZSceneDirector::showProcessing() {
    isProcessing = true;
}

void MZSceneDirector::hideProcessing() {
    isProcessing = false;
}

void MZSceneDirector::showPopup(MZLayer* popup) {
    if (!currentScene || !popup) return;
    // Comes before the new layers are added, because pausing reaches every layer child of the
    // scene and would stop the new popup too.
    pauseScene();
    // A popup sliding out keeps sliding under the new one; paused, it would stay half visible for good.
    resumeLeavingPopups();
    eng::LayerColor* background = eng::LayerColor::create(popupBgColor);
    // Background and popup share one z-order, so the background is added first to lie beneath.
    // Each list gets one entry here, which keeps their indexes matched.
    currentScene->addChild(background, POPUP_Z_ORDER);
    popupBgVec.pushBack(background);
    currentScene->addChild(popup, POPUP_Z_ORDER);
    popupVec.pushBack(popup);
}

void MZSceneDirector::showPopupTween(MZLayer* popup) {
    // With a window 960 high the popup starts at (0, -960), one full height below its place, and
    // slides up to (0, 0).
    const float height = eng::Director::getInstance()->getWinSize().height;
    showPopupTween(popup, POPUP_TWEEN_DURATION, eng::Vec2(0, -height), POPUP_TWEEN_EASE, 0);
}

void MZSceneDirector::showPopupTween(MZLayer* popup, float duration, eng::Vec2 startOffset, int ease,
                                     float parameter) {
    if (!currentScene || !popup) return;
    showPopup(popup);
    if (popupVec.empty() || popupVec.back() != popup) return;

    eng::LayerColor* background = popupBgVec.back();
    background->setOpacity(0);
    // Fades from clear to the alpha of the popup colour, 127 unless setPopupBgColor changed it.
    background->runAction(eng::FadeTo::create(duration, popupBgColor.a));

    // Off during the slide, so a tap on a moving button fires nothing; the second schedule below
    // turns the menus on once the full duration has passed.
    popup->setEnableAllMenu(false);
    popup->setPosition(startOffset);
    MZScheduler::getInstance(popup)->scheduleTween([popup](eng::Vec2 p) { popup->setPosition(p); }, duration,
                                                   startOffset, eng::Vec2(0, 0), ease, parameter,
                                                   POPUP_TWEEN_KEY);
    MZScheduler::getInstance(popup)->scheduleDuration(
        [popup, duration](float elapsed) {
            if (elapsed >= duration) popup->setEnableAllMenu(true);
        },
        duration, POPUP_TWEEN_FINISH_KEY);
}

void MZSceneDirector::hidePopup() {
    if (!currentScene || popupVec.empty()) return;
    if (!popupBgVec.empty()) {
        // Holds the background through both removals, since leaving the list and then the scene
        // may release the last other reference.
        eng::RefPtr<eng::LayerColor> background(popupBgVec.back());
        popupBgVec.popBack();
        background->removeFromParentAndCleanup(true);
    }
    eng::RefPtr<MZLayer> popup(popupVec.back());
    popupVec.popBack();
    forgetLeavingPopup(popup.get());
    popup->removeFromParentAndCleanup(true);
    // Runs after the popup has left the list, so the choice falls on what is now on top: of two
    // popups the lower one resumes and the scene stays paused, while after the last one the scene
    // itself resumes.
    resumeScene();
}

void MZSceneDirector::finishHidingPopup(MZLayer* popup) {
    if (!popupVec.empty() && popupVec.back() == popup) {
        hidePopup();
        return;
    }
    // Another popup was shown over this one while it slid out: only this one goes, and the popup above
    // keeps what lies below paused.
    const long index = popupVec.indexOf(popup);
    forgetLeavingPopup(popup);
    if (index < 0) return;  // already gone with its scene
    eng::RefPtr<MZLayer> keep(popup);
    if (static_cast<size_t>(index) < popupBgVec.size()) {
        eng::RefPtr<eng::LayerColor> background(popupBgVec.at(static_cast<size_t>(index)));
        popupBgVec.erase(static_cast<size_t>(index));
        background->removeFromParentAndCleanup(true);
    }
    popupVec.erase(static_cast<size_t>(index));
    popup->removeFromParentAndCleanup(true);
}

void MZSceneDirector::forgetLeavingPopup(MZLayer* popup) {
    leavingPopups.erase(std::remove(leavingPopups.begin(), leavingPopups.end(), popup), leavingPopups.end());
}

void MZSceneDirector::hidePopupTween() {
    hidePopupTween(nullptr);
}

void MZSceneDirector::hidePopupTween(std::function<void()> callback) {
    const float height = eng::Director::getInstance()->getWinSize().height;
    hidePopupTween(std::move(callback), POPUP_TWEEN_DURATION, eng::Vec2(0, -height), POPUP_TWEEN_EASE, 0);
}

void MZSceneDirector::hidePopupTween(std::function<void()> callback, float duration, eng::Vec2 endOffset,
                                     int ease, float parameter) {
    if (!currentScene || popupVec.empty()) return;
    if (!popupBgVec.empty()) popupBgVec.back()->runAction(eng::FadeTo::create(duration, 0));

    MZLayer* popup = popupVec.back();
    // Removed before it is added, so a second hide during the slide leaves one entry, not two.
    forgetLeavingPopup(popup);
    leavingPopups.push_back(popup);
    popup->setEnableAllMenu(false);
    // Already at the end offset, the popup would not move during the slide and would stay in view
    // until the end, so it is hidden at once.
    if (popup->getPosition() == endOffset) popup->setVisible(false);
    // Starts from the present position, so a popup closed while still sliding in turns back from
    // where it is without a jump.
    MZScheduler::getInstance(popup)->scheduleTween([popup](eng::Vec2 p) { popup->setPosition(p); }, duration,
                                                   popup->getPosition(), endOffset, ease, parameter,
                                                   POPUP_TWEEN_KEY);
    // Scheduled for the popup, whose onExit cancels its work: if a scene change takes it off the
    // stage first, the callback does not run. Otherwise the callback comes after the popup has
    // been removed.
    MZScheduler::getInstance(popup)->scheduleDuration(
        [this, popup, duration, callback](float elapsed) {
            if (elapsed < duration) return;
            finishHidingPopup(popup);
            if (callback) callback();
        },
        duration, POPUP_TWEEN_FINISH_KEY);
}

void MZSceneDirector::leave() {
    // A repeated leave without a become between them must not pause again or add a second touch
    // layer.
    if (isLeave) return;
    isLeave = true;
    pauseScene();
    MZAudio::getInstance()->pauseBGMForSystem();
    // The previous key is empty until a second scene has been shown, so the first scene gets no
    // touch layer and waits for become to be called.
    if (!prevSceneKey.empty() && currentScene) {
        MZLayer* layer = MZLayer::create();
        if (!layer) return;
        leaveLayer = layer;
        layer->setTouchPointCallback([this](eng::Vec2) {
            eng::Director::getInstance()->startAnimation();
            become();
        });
        // Added after pauseScene, so this layer is not paused with the others and can still
        // receive the touch that resumes.
        currentScene->addChild(layer, LEAVE_LAYER_Z_ORDER);
    }
}

void MZSceneDirector::become() {
    if (!isLeave) return;
    isLeave = false;
    resumeScene();
    MZAudio::getInstance()->resumeBGMForSystem();
    if (leaveLayer) {
        // A local reference keeps the layer alive while the member is emptied and the layer
        // removed, which may happen inside that layer's own touch callback.
        eng::RefPtr<MZLayer> layer = leaveLayer;
        leaveLayer.reset();
        layer->removeFromParentAndCleanup(true);
    }
}
