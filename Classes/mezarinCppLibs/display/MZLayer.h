#pragma once
// The base of every screen layer, popup and container layer.
//
// It gives every screen the same handling of the back key (armed once the layer's enter transition has
// finished, handed to the scene director once per arming), of single and multi touches, of pausing
// under a popup (its listed nodes and menus pause and switch off with it) and of the two refresh
// requests the game sends when lives or items change. When the layer leaves the stage it cancels its
// scheduler work and drops its own event listeners.
#include <functional>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Layer.h"

class MZLayer : public eng::Layer {
public:
    /// A plain layer (autoreleased), or null when the initialisation fails.
    static MZLayer* create();
    ~MZLayer() override;

    /// Whether the back key is armed.
    virtual bool getIsEnabledBackScene() const;
    /// Arms or disarms the back key directly.
    virtual void setIsEnabledBackScene(bool on);
    virtual eng::EventListenerKeyboard* getListenerBackSceneKey() const;
    /// Holds `listener` (or none), releasing the one held before.
    virtual void setListenerBackSceneKey(eng::EventListenerKeyboard* listener);
    virtual eng::EventListenerTouchOneByOne* getListenerSingleTouch() const;
    virtual void setListenerSingleTouch(eng::EventListenerTouchOneByOne* listener);
    virtual eng::EventListenerTouchAllAtOnce* getListenerMultiTouch() const;
    virtual void setListenerMultiTouch(eng::EventListenerTouchAllAtOnce* listener);
    /// Nodes paused and resumed with the layer.
    virtual eng::RefVector<eng::Node>& getPauseChildVec();
    /// Menus switched on and off with the layer.
    virtual eng::RefVector<eng::Menu>& getMenuChildVec();
    /// Purge unused textures shortly after the enter transition.
    virtual void setCleanupTexturesOnEnter(bool on);
    /// Switches every listed menu, then every held listener, on or off.
    virtual void setEnableAllMenu(bool on);
    /// Switches the back-key listener on (making and registering it the first time) or unregisters it.
    virtual void setEnableBackScene(bool on);
    /// Switches a swallowing single-touch listener bound to the touch handlers on, or unregisters it.
    virtual void setEnableSingleTouch(bool on);
    /// Switches an all-at-once touch listener bound to the multi-touch handlers on, or unregisters it.
    virtual void setEnableMultiTouch(bool on);
    /// Called with the location of every touch that begins on the layer; switches single touch on.
    virtual void setTouchPointCallback(std::function<void(eng::Vec2)> callback);
    /// Remembers `touch` as the one that last began on the layer.
    virtual void setCurrentSingleTouch(eng::Touch* touch);
    /// Whether `touch` is the one that last began on the layer.
    virtual bool getIsCurrentSingleTouch(eng::Touch* touch);
    /// Refresh hook for item counts; empty here.
    virtual void updateProduct();
    /// Refresh hook for the life display; empty here.
    virtual void updateLiveSkin();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void resume() override;
    void pause() override;
    /// Remembers the touch, reports its location to the touch-point callback and claims it.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

protected:
    MZLayer() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

private:
    void onBackKeyReleased(eng::KeyCode keyCode);

    bool isEnabledBackScene = false;
    eng::RefPtr<eng::EventListenerKeyboard> listenerBackSceneKey;
    eng::RefPtr<eng::EventListenerTouchOneByOne> listenerSingleTouch;
    eng::RefPtr<eng::EventListenerTouchAllAtOnce> listenerMultiTouch;
    eng::RefVector<eng::Node> pauseChildVec;
    eng::RefVector<eng::Menu> menuChildVec;
    bool cleanupTexturesOnEnter = false;
    std::string currentSingleTouch;
    std::function<void(eng::Vec2)> touchPointCallback;
};
