#pragma once
// What the level map layer needs of the layer that holds it (the game scene layer, or a test's own host).
//
// The host is the map layer's parent node: the map layer finds it by looking at its parent, runs the block
// tick and the float tween on the parent's keyed scheduler and shakes the parent when a bomb bursts. A map
// layer whose parent is not a host still plays; it only has nobody to tell the end of the level to.
class MapLayerHost {
public:
    virtual ~MapLayerHost() = default;

    /// Called once per level when it ends; MapLayer::getIsCompletedLevel tells whether it was won.
    virtual void completeGame() = 0;
    /// The amplitude with which the map floats on screen.
    virtual float getWaveH() = 0;
    virtual void setWaveH(float value) = 0;
};
