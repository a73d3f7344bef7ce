#pragma once
// Registration of the four developer test scenes with a scene director, under their class names.
class MZSceneDirector;

class MZTestScenes {
public:
    MZTestScenes() = delete;

    /// Registers the builders of "MZTestLayer_Macro", "MZTestLayer_Utils", "MZTestLayer_MZEncoder" and
    /// "MZTestLayer_Box2d", in that order.
    static void addSceneMethods(MZSceneDirector* director);
};
