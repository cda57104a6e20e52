#pragma once
// The station loop: the station counter, the roll of each arriving station, the judgement of a
// ride, the station sliding past the trains, and every change to the station's look.
#include <cstdint>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

class ScenarioManager : public ow::Component {
 public:
  static constexpr std::string_view kKind = "ScenarioManager";
  static void describe(ow::Describe<ScenarioManager>& d);

  // The registered scenario: the first one created while no live one was registered.
  static ow::Ref<ScenarioManager> instance;

  ow::Ref<ow::SceneObject> platformLight;
  ow::Ref<ow::SceneObject> exitLight;
  ow::Ref<ow::SceneObject> underwayLight;
  ow::Ref<ow::SceneObject> zombie;
  ow::Ref<ow::SceneObject> baby;
  ow::Ref<ow::SceneObject> ghost;
  ow::Ref<ow::SceneObject> door;
  ow::Ref<ow::SceneObject> QueueMarker;
  ow::Ref<ow::SceneObject> timeSign1;
  ow::Ref<ow::SceneObject> timeSign2;
  ow::Ref<ow::SceneObject> timeSign3;
  ow::Ref<ow::SceneObject> timeSign4;
  bool departure_metro1 = false;
  bool departure_metro2 = false;
  bool close_door = false;
  std::int32_t station_num = 0;
  bool abnormalStation = false;
  ow::Ref<ow::SceneObject> station;
  std::int32_t abnormalNum = 100;
  ow::Ref<ow::SceneObject> abnomal3;
  ow::Ref<ow::SceneObject> exit;
  ow::List<ow::Ref<ow::AudioClip>> arrAudio;
  ow::Ref<ow::SceneObject> poorMan;
  ow::Ref<ow::Texture> dirtyMetroTex;
  ow::Ref<ow::Material> dirtyMetroMat;
  ow::Ref<ow::Texture> cleanMetroTex;
  ow::Ref<ow::Material> cleanMetroMat;

 private:
  ow::Ref<ow::Texture> horrorTex0;
  ow::Ref<ow::Texture> horrorTex1;
  ow::Ref<ow::Texture> horrorTex2;
  ow::Ref<ow::Texture> horrorTex3;
  ow::Ref<ow::Texture> horrorTex4;

 public:
  ow::List<ow::Ref<ow::Material>> horrorMat;

 private:
  bool hasPlayed = false;
  ow::Ref<ow::Texture> station01Tex;

 public:
  ow::Ref<ow::Material> station01Mat;

 private:
  ow::Ref<ow::Texture> station02Tex;

 public:
  ow::Ref<ow::Material> station02Mat;

  // Engine hooks.
  void onCreate() override;   // registration
  void onStartup() override;  // station 0, first preparation, signs, seeding
  void onFrame() override;    // the travel step

  // Station preparation and the judgement of a ride.
  void setNewStation();
  void determine();

  // The station's look.
  void normalSettings();
  void LightOff();
  void LightOn();
  void Zombie();
  void DoorOpen();
  void markerDelete();
  void rotateTimesign();
  void originTimesign();
  void DirtyTexture();
  void CleanTexture();
  void HorrorTexture();
  void CleanhorrorTexture();
  void StationTexture(std::int32_t station);

  // Read-only views of the private working state, for tests and the overlay.
  bool rideSoundStarted() const { return hasPlayed; }
  const ow::Ref<ow::Texture>& posterTexture(int slot) const;
  const ow::Ref<ow::Texture>& stationSignTexture(int sign) const {
    return sign == 0 ? station01Tex : station02Tex;
  }

 private:
  ow::AudioSource& audio() const;
  void rideOnTrain1();
  void rideOnTrain2();
  void moveStation(ow::Vec3 target);
  void keepRideSound();
  void restartAtmosphere();
  void playJolt();
  void putPosters(const char* const (&paths)[5]);

  // The train (1 or 2) whose ride has been judged and is on its way back; 0 otherwise. Set at
  // the judgement, cleared at the arrival, so each ride is judged once and arrives once.
  int returnLegOf_ = 0;
};
