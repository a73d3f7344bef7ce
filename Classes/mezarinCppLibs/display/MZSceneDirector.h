#pragma once
// The framework's scene and popup manager.
//
// Scenes are built by key from registered builders and shown through an overridable transition hook.
// Popups stack over the current scene, each over a full-window colour background, all at z-order 9000;
// they show and hide at once or with a slide and a fade. The director also carries the processing flag
// of the game's busy overlay, and pauses and resumes the screen when the application goes to the
// background and comes back (leave and become). The game derives its own director from this one;
// framework code reaches whichever director was initialised last through getFinalInstance.
//
// Every operation calls the others through their virtual slots, so a derived director's overrides take
// effect wherever the base calls them.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/core/Types.h"
#include "engine/sprite/LayerColor.h"
#include "scheduling/TweenEase.h"

namespace eng {
class Scene;
}  // namespace eng
class MZLayer;
class MZScene;

class MZSceneDirector : public eng::Ref {
public:
    /// Builds a new scene for a key.
    using SceneMethod = std::function<MZScene*()>;

    /// z-order of popups and their backgrounds.
    static constexpr int POPUP_Z_ORDER = 9000;
    /// z-order of the touch-to-resume layer, over every popup.
    static constexpr int LEAVE_LAYER_Z_ORDER = 9999;
    /// Defaults of the tweened show and hide.
    static constexpr float POPUP_TWEEN_DURATION = 0.5f;
    static constexpr int POPUP_TWEEN_EASE = TweenEase::ExpoOut;
    /// Scheduler keys of the popup slide and of its end.
    static constexpr const char* POPUP_TWEEN_KEY = "MZSceneDirector::showPopupTween";
    static constexpr const char* POPUP_TWEEN_FINISH_KEY = "MZSceneDirector::showPopupTween_finish";

    /// The director whose initialisation ran last, or null before any was initialised.
    static MZSceneDirector* getFinalInstance();
    /// The framework's own director (made and initialised on first use).
    static MZSceneDirector* getInstance();

    ~MZSceneDirector() override;

    virtual bool getIsProcessing() const;
    virtual bool getIsLeave() const;
    /// The scene built by the last scene change (not held).
    virtual MZScene* getCurrentScene() const;
    virtual const std::string& getCurrentSceneKey() const;
    /// Key of the scene before the current one; empty until the second scene change.
    virtual const std::string& getPrevSceneKey() const;
    virtual eng::Color4B getPopupBgColor() const;
    /// Colour of every popup background; its alpha is also what tweened backgrounds fade in to.
    virtual void setPopupBgColor(eng::Color4B color);
    /// Wraps a freshly built scene in a transition; the base shows the scene itself.
    virtual eng::Scene* getTransitionScene(MZScene* scene);
    /// Enters or replaces the builder under `key`.
    virtual void addSceneMethod(SceneMethod method, const std::string& key);
    /// Builds the scene registered under `key` and shows it (replacing the running one). An unknown key
    /// changes nothing (logged).
    virtual void changeScene(const std::string& key);
    /// The back key's hook, called by every armed layer; empty here.
    virtual void backScene();
    /// Pauses the current scene with every layer in it.
    virtual void pauseScene();
    /// Resumes the top popup and its background, or the whole current scene when no popup is open.
    virtual void resumeScene();
    /// Sets the processing flag.
    virtual void showProcessing();
    /// Clears the processing flag.
    virtual void hideProcessing();
    /// Pauses the scene and adds `popup` over a colour background at once.
    virtual void showPopup(MZLayer* popup);
    /// Shows `popup` sliding up from one window height below in 0.5 s while its background fades in.
    virtual void showPopupTween(MZLayer* popup);
    /// Shows `popup` sliding from `startOffset` to (0, 0) over `duration` with the easing kind and
    /// parameter; its menus come on at the end.
    virtual void showPopupTween(MZLayer* popup, float duration, eng::Vec2 startOffset, int ease,
                                float parameter);
    /// Removes the top popup and its background at once and resumes what lies below.
    virtual void hidePopup();
    /// Slides the top popup down out of the window in 0.5 s, then removes it.
    virtual void hidePopupTween();
    /// The same, calling `callback` once the popup is removed.
    virtual void hidePopupTween(std::function<void()> callback);
    /// Slides the top popup to `endOffset` over `duration`, then removes it and calls `callback`. Nothing
    /// happens (and the callback is never called) without an open popup.
    virtual void hidePopupTween(std::function<void()> callback, float duration, eng::Vec2 endOffset, int ease,
                                float parameter);
    /// The application goes to the background: pause the scene and the music.
    virtual void leave();
    /// The application comes back: resume the scene and the music.
    virtual void become();
    /// Makes this director the final instance and registers the developer scenes.
    virtual bool init();

protected:
    MZSceneDirector() = default;

private:
    /// Resumes every popup that slides out (and its background), wherever it lies in the stack.
    void resumeLeavingPopups();
    /// The end of a tweened hide: the top popup goes through hidePopup; one that another popup has
    /// covered meanwhile goes alone.
    void finishHidingPopup(MZLayer* popup);
    void forgetLeavingPopup(MZLayer* popup);

    static MZSceneDirector* _finalInstance;

    bool isProcessing = false;
    bool isLeave = false;
    MZScene* currentScene = nullptr;
    std::string currentSceneKey;
    std::string prevSceneKey;
    eng::Color4B popupBgColor{0, 0, 0, 127};
    eng::RefPtr<MZLayer>
        leaveLayer;  // held, so that a scene change in the background cannot leave it dangling
    eng::RefVector<MZLayer> popupVec;
    eng::RefVector<eng::LayerColor> popupBgVec;
    std::vector<MZLayer*> leavingPopups;  // sliding out; each is still in popupVec, which holds it
    std::map<std::string, SceneMethod> sceneMethodMap;
};
