#pragma once
// The twelve anomaly kinds as the player meets them: what each is called on the exit panel and
// on the title, and where it shows. Where it shows is the game's own rule (some kinds are in
// place as the station arrives, the others only when the player walks onto the underway's
// floor or bumps into the vending machine); the hints on the title and the guide poster are
// checked against this table, and the table against the game.
#include <array>
#include <cstdint>
#include <string_view>

namespace ow {

enum class AnomalyPlace {
  Arrival,         // in place when the station arrives: somewhere in the station
  Underway,        // only when the player walks down the underway to the passage's floor
  VendingMachine,  // only when the player bumps into the vending machine
};

struct AnomalyKind {
  std::int32_t kind;
  std::string_view name;  // as a player calls it: the key of its name in the table of texts
  AnomalyPlace place;
};

inline constexpr int kAnomalyKinds = 12;

inline constexpr std::array<AnomalyKind, kAnomalyKinds> kAnomalies{{
    {0, "anomaly.0", AnomalyPlace::Underway},        // the lights go out
    {1, "anomaly.1", AnomalyPlace::VendingMachine},  // a heap of cans
    {2, "anomaly.2", AnomalyPlace::Underway},        // a dirty train
    {3, "anomaly.3", AnomalyPlace::Arrival},         // the extra object
    {4, "anomaly.4", AnomalyPlace::Underway},        // red light
    {5, "anomaly.5", AnomalyPlace::Underway},        // horror posters
    {6, "anomaly.6", AnomalyPlace::Arrival},         // the poor man enlarged
    {7, "anomaly.7", AnomalyPlace::VendingMachine},  // the zombie
    {8, "anomaly.8", AnomalyPlace::Arrival},         // the baby
    {9, "anomaly.9", AnomalyPlace::VendingMachine},  // the door ajar, the ghost behind it
    {10, "anomaly.10", AnomalyPlace::Arrival},       // the queue marker removed
    {11, "anomaly.11", AnomalyPlace::Arrival},       // the time signs turned
}};

// What the hints must tell a newcomer to do for the kinds of each place to show, in English and
// in Korean; the title and the guide poster say each of these, in this order, before they say
// to choose the train.
struct PlaceHint {
  std::string_view english, korean;
};
inline constexpr PlaceHint placeHint(AnomalyPlace place) {
  switch (place) {
    case AnomalyPlace::Arrival:
      return {"walk the whole station", "역 전체를 걸어"};
    case AnomalyPlace::Underway:
      return {"go down the underway to its end", "지하통로는 끝까지"};
    case AnomalyPlace::VendingMachine:
      return {"touch the vending machine", "자판기를 만져"};
  }
  return {};
}
inline constexpr PlaceHint kChooseHint{"then choose the train", "열차를 고르세요"};

// The kind's entry, or nothing for a number outside 0..11.
inline const AnomalyKind* anomalyKind(std::int32_t kind) {
  return kind >= 0 && kind < kAnomalyKinds ? &kAnomalies[static_cast<std::size_t>(kind)] : nullptr;
}

}  // namespace ow
