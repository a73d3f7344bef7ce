#pragma once
// Registration of the four developer test scenes with a scene director, under their class names, and the
// scene each of them is shown in.
class MZLayer;
class MZScene;
class MZSceneDirector;

class MZTestScenes {
public:
    MZTestScenes() = delete;

    /// Registers the builders of "MZTestLayer_Macro", "MZTestLayer_Utils", "MZTestLayer_MZEncoder" and
    /// "MZTestLayer_Box2d", in that order.
    static void addSceneMethods(MZSceneDirector* director);
    /// A new scene holding `layer` as its main layer at z-order -100; null without a layer or when the
    /// scene cannot be made.
    static MZScene* createSceneWithMainLayer(MZLayer* layer);
};
