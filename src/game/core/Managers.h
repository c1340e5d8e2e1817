// The registry: the one object through which every part of the game reaches the managers, the
// player's data, and through UIManager every screen. The scene set-up wires its fields; all of
// them, the registry included, live and die with the scene, so nothing outlasts a game.
#pragma once

#include "platform/scene/Component.h"

namespace lockstep {

class AssetManager;
class MapManager;
class GameManager;
class UIManager;
class AudioManager;
class LanguageManager;
class PlayerData;

class Managers : public Component {
  public:
    static Managers* Instance() { return _instance; }

    // Qualified, because the fields carry their types' names.

    ::lockstep::AssetManager* AssetManager = nullptr;
    ::lockstep::MapManager* MapManager = nullptr;
    ::lockstep::GameManager* GameManager = nullptr;
    ::lockstep::UIManager* UIManager = nullptr;
    ::lockstep::AudioManager* AudioManager = nullptr;
    ::lockstep::LanguageManager* LanguageManager = nullptr;
    ::lockstep::PlayerData* PlayerData = nullptr;

    void OnCreate() override { _instance = this; }
    ~Managers() override {
        if (_instance == this) _instance = nullptr;
    }

  private:
    static inline Managers* _instance = nullptr;
};

}  // namespace lockstep
