#pragma once
// The game's scene director.
//
// It keeps everything of the framework director (registry, scene change, popup stack, processing flag,
// leave/become) and adds what is particular to this game: the scene keys with their builders, the popup
// background colour, reading the level map before the game scene opens, the fade between scenes, the
// back-key rules per scene, the processing overlay, the lives catching up after the background, and the
// start sequence that runs once after the intro. Every scene change of the game goes through it by key.
//
// One instance lives for the whole process. Its initialisation also makes it the framework director's
// final instance, which is how layers, platform bridges and the application data reach it.
#include <string>

#include "engine/core/Types.h"
#include "mezarinCppLibs/display/MZSceneDirector.h"

class SceneDirector : public MZSceneDirector {
public:
    /// Scene keys.
    static constexpr const char* INTRO_SCENE = "IntroScene";
    static constexpr const char* MAIN_SCENE = "MainScene";
    static constexpr const char* SETTING_SCENE = "SettingScene";
    static constexpr const char* LEVEL_SCENE = "LevelScene";
    static constexpr const char* GAME_SCENE = "GameScene";

    /// Colour of every popup background (the game's, replacing the framework's default).
    static constexpr eng::Color4B POPUP_BG_COLOR{29, 179, 173, 153};
    /// Colour and length of the fade between scenes.
    static constexpr eng::Color3B TRANSITION_COLOR{87, 213, 201};
    static constexpr float TRANSITION_DURATION = 0.4f;
    /// How long the back key stays ignored after the processing overlay is hidden.
    static constexpr float PROCESSING_GUARD_SECONDS = 0.5f;
    /// Image of the turning busy sprite.
    static constexpr const char* PROCESSING_IMAGE = "common_processing.png";
    /// Name of the asset group the start sequence loads.
    static constexpr const char* COMMON_ASSET_GROUP = "common";
    /// The background music, started by the start sequence.
    static constexpr const char* BGM_FILE = "bgm_game.mp3";

    /// The game's director. The first call makes the instance, makes it the one later calls return, and
    /// then initialises it; calls made during the initialisation reach the same object.
    static SceneDirector* getInstance();
    /// Releases the instance, so that the next getInstance makes a fresh one. Only for tests: the game's
    /// director lives for the whole process.
    static void destroyInstance();

    /// No fade into the intro; every other scene fades for 0.4 s through (87, 213, 201).
    eng::Scene* getTransitionScene(MZScene* scene) override;
    /// Reads the current level's map first when `key` is "GameScene", then changes the scene. A key
    /// without a builder changes nothing (logged by the framework director). Opening the tutorial from
    /// another scene remembers that scene as the tutorial's way back.
    void changeScene(const std::string& key) override;
    /// The back key: closes the top popup, or acts by the current scene (the main menu ends the program).
    /// Ignored while processing (and for 0.5 s after) and while in the background.
    void backScene() override;
    /// Leaves the game scene for the level selection when no life is at stake (the level button and the
    /// back key): no life is taken, no running mark stays behind, and after a won level the selection
    /// slides on.
    void leaveGameScene();
    /// Shows the busy overlay as a popup and pauses the music; nothing when already processing.
    void showProcessing() override;
    /// Removes the busy overlay at once; 0.5 s later clears the processing flag and resumes the music.
    void hideProcessing() override;
    /// Going to the background: the framework director's handling.
    void leave() override;
    /// Back from the background: resumes, and once the start sequence has run catches the lives up
    /// with the clock and (unless processing) refreshes the current scene.
    void become() override;
    /// Runs the framework director's initialisation, sets the popup colour and registers the builders.
    bool init() override;

    /// The start sequence, run once when the intro's logo animation ends: encoder form, body definitions
    /// and bomb debris, ads setup, asset group "common", music 0.5 s later, game service connect, and the
    /// main menu.
    void startScene();
    /// Installs the encoder's live form, the one every stored record is encoded with, in place of the
    /// default form (the start sequence's first step).
    static void installEncoderForm();
    /// Whether the start sequence has installed the encoder's form (the application data may be used).
    bool getIsStarted() const;

protected:
    SceneDirector() = default;

private:
    // The scene the tutorial was opened from, which its back key returns to on every pass.
    std::string guideReturnKey;
};
