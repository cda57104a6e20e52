// What the overlay shows, read from the scene: menus, layers by order, panel texts, the
// settings screen and captions.
#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipVoice.h"
#include "platform/ui/imgui/OverlayModel.h"

namespace ow::test {
namespace {

// Goes through buttonText() rather than reading the label, so the result is what the player sees,
// including the object name that stands in for an empty label.
std::vector<std::string> labels(const Texts& texts, const OverlayLayer& l) {
  std::vector<std::string> out;
  for (auto& b : l.buttons) out.push_back(buttonText(texts, *b));
  return out;
}

std::vector<std::string> texts(const OverlayLayer& l) {
  std::vector<std::string> out;
  for (auto& t : l.texts) out.push_back(t.text);
  return out;
}

// Lists the layers in the order collectOverlay() returns them, lowest first, so comparing with
// this list checks the stacking as well as the presence of each layer.
std::vector<std::string> names(const OverlayContent& c) {
  std::vector<std::string> out;
  for (auto& l : c.layers) out.push_back(l.object->name());
  return out;
}

class OverlayModel : public ::testing::Test {
 protected:
  // Reads the scene as it stands, without running a frame, so a test can change a component and
  // see the effect in the next call.
  OverlayContent collect() {
    return collectOverlay(*h.rt->scene(), settings, h.texts(), h.rt->time().realTime);
  }
  // The pointer leads into c.layers and lasts only as long as that content. A temporary from
  // collect() is fine within one full expression; to use the layer in later statements, keep the
  // content in a variable. Returns null when no layer belongs to an object of that name.
  const OverlayLayer* layer(const OverlayContent& c, const std::string& name) {
    for (auto& l : c.layers)
      if (l.object->name() == name) return &l;
    return nullptr;
  }
  Harness h;
  Settings settings;
};

// The layer belongs to the parent object, and its buttons come from the active children. The test
// first checks the full menu, then hides buttons one way each, then hides the parent.
TEST_F(OverlayModel, ThePauseScreenIsAMenuOfItsActiveChildrensButtonsInChildOrder) {
  UiScene u = buildUiScene(h);
  h.load();
  OverlayContent c = collect();
  const OverlayLayer* pause = layer(c, "PauseScreen");
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(labels(h.texts(), *pause),
            (std::vector<std::string>{"Continue", "Settings", "Main menu", "Exit game"}));
  EXPECT_EQ(texts(*pause), (std::vector<std::string>{"Paused"}));
  EXPECT_EQ(pause->order, 50);
  EXPECT_TRUE(c.menuShown());
  EXPECT_EQ(c.menuOrder(), 50);

  // A hidden button, a switched-off one and a nameless label.
  u.settingsButton->object().setActive(false);
  // Disabling the component has to remove the button just as deactivating its object does, while
  // clearing a label must not: of four buttons two remain, and the unlabelled one appears under
  // its object's name.
  u.exitGameButton->enabled = false;
  u.mainMenuButton->label.clear();
  // Assigning to c replaces its layers, so `pause` from above must not be used from here on.
  EXPECT_EQ(labels(h.texts(), *layer(c = collect(), "PauseScreen")),
            (std::vector<std::string>{"Continue", "MainMenuButton"}));

  u.pauseScreen->setActive(false);
  c = collect();
  EXPECT_EQ(layer(c, "PauseScreen"), nullptr);
  EXPECT_FALSE(c.menuShown());
}

// The fade has no visible colour at first and so makes no layer; raising its alpha to 0.4 is
// enough to add one.
TEST_F(OverlayModel, LayersGoByOrderAndAnInvisibleFadeIsLeftOut) {
  UiScene u = buildUiScene(h);
  h.load();
  u.exitCanvas->setActive(true);
  EXPECT_EQ(names(collect()), (std::vector<std::string>{"ExitCanvas", "PauseScreen"}));
  u.fade->colour = {0, 0, 0, 0.4f};
  OverlayContent c = collect();
  EXPECT_EQ(names(c), (std::vector<std::string>{"ExitCanvas", "PauseScreen", "FadeImage"}));
  EXPECT_EQ(layer(c, "FadeImage")->fills, (std::vector<Rgba>{{0, 0, 0, 0.4f}}));
  EXPECT_GT(layer(c, "FadeImage")->order, c.menuOrder());  // drawn over the buttons

  // Equal orders keep scene order; the highest image of an object sets its order.
  u.fade->order = 50;
  // FadeImage and PauseScreen now tie at 50, and the fade comes first because of its place in the
  // scene.
  EXPECT_EQ(names(collect()), (std::vector<std::string>{"ExitCanvas", "FadeImage", "PauseScreen"}));
  // The new image at 70 lifts the whole ExitCanvas above the two layers at 50, its older image and
  // its text included. Both images stay as separate fills, hence the size of 2.
  addImage(u.exitCanvas.require(), {1, 0, 0, 0.1f}, 70);
  c = collect();
  EXPECT_EQ(names(c), (std::vector<std::string>{"FadeImage", "PauseScreen", "ExitCanvas"}));
  EXPECT_EQ(layer(c, "ExitCanvas")->fills.size(), 2u);
}

TEST_F(OverlayModel, APanelShowsItsTextsInComponentOrderAndLeavesOutEmptyOnes) {
  UiScene u = buildUiScene(h);
  // Both lines are added empty before loading, so the first check of the panel sees three text
  // components but expects only the one with words.
  Text& line = addText(u.exitCanvas.require(), "", 28);
  line.colour = {0.78f, 0.77f, 0.74f, 1};
  Text& empty = addText(u.exitCanvas.require(), "", 28);
  h.load();
  EXPECT_EQ(layer(collect(), "ExitCanvas"), nullptr);  // inactive until the exit
  u.exitCanvas->setActive(true);
  EXPECT_EQ(texts(*layer(collect(), "ExitCanvas")),
            (std::vector<std::string>{"You made it out of Ostwick."}));
  line.text = "Time 4:07";
  // Kept in a variable because `panel` points into it and is read over several statements.
  const OverlayContent c = collect();
  const OverlayLayer* panel = layer(c, "ExitCanvas");
  EXPECT_EQ(texts(*panel), (std::vector<std::string>{"You made it out of Ostwick.", "Time 4:07"}));
  EXPECT_EQ(panel->texts.back().size, 28);
  EXPECT_EQ(panel->texts.back().colour, line.colour);
  // A switched-off text is left out like an empty one.
  empty.text = "Rides 9";
  empty.enabled = false;
  EXPECT_EQ(texts(*layer(collect(), "ExitCanvas")),
            (std::vector<std::string>{"You made it out of Ostwick.", "Time 4:07"}));
}

// The screen is found through its object's active state, so close() has to deactivate that object
// for the overlay to drop it.
TEST_F(OverlayModel, TheSettingsScreenShowsWhileItsObjectIsActive) {
  UiScene u = buildUiScene(h);
  h.load();
  EXPECT_FALSE(collect().settingsScreen.present());
  u.settingsObject->setActive(true);
  EXPECT_EQ(collect().settingsScreen.get(), u.settings.get());
  u.settings->close();
  EXPECT_FALSE(collect().settingsScreen.present());
}

// With no parent to group it, the button's own object becomes the layer.
TEST_F(OverlayModel, AButtonWithoutAParentIsAMenuOfItsOwn) {
  Button& b = h.object("Lonely").add<Button>();
  b.label = "Retry";
  h.load();
  OverlayContent c = collect();
  ASSERT_EQ(c.layers.size(), 1u);
  EXPECT_EQ(labels(h.texts(), c.layers[0]), (std::vector<std::string>{"Retry"}));
}

// Adds sources with captions and clips whose lengths are set by hand, so the tests can work out
// when each caption must end. Captions are switched on in SetUp().
class Captions : public OverlayModel {
 protected:
  AudioSource& speaker(const std::string& name, const std::string& caption) {
    AudioSource& s = h.object(name).add<AudioSource>();
    s.caption = caption;
    return s;
  }
  std::vector<std::string> live() { return collect().captions; }
  // `silent` is marked as a placeholder, which must keep it from being captioned even while a
  // source plays it.
  AudioClip shortClip{"Audio/chime"}, longClip{"Audio/zombie"}, silent{"Audio/missing"};
  void SetUp() override {
    shortClip.seconds = 0.5f;
    longClip.seconds = 4.0f;
    silent.placeholder = true;
    settings.captions = true;
  }
};

// A one-shot's caption lasts for a minimum time or for the clip's length, whichever is longer. The
// 0.5 s chime is still captioned at 2 s but gone at 3 s, while the 4 s groan outlasts it.
TEST_F(Captions, AOneShotIsCaptionedForAWhileOrAsLongAsItSounds) {
  AudioSource& station = speaker("Scenario", "[station chime]");
  AudioSource& zombie = speaker("Zombie", "[a groan]");
  h.load();
  station.playOneShot(Ref<AudioClip>(shortClip));
  zombie.playOneShot(Ref<AudioClip>(longClip));
  EXPECT_EQ(live(), (std::vector<std::string>{"[station chime]", "[a groan]"}));
  h.frames(120);  // 2 s
  EXPECT_EQ(live(), (std::vector<std::string>{"[station chime]", "[a groan]"}));
  h.frames(60);  // 3 s: past the caption's time, the long clip still sounds
  EXPECT_EQ(live(), (std::vector<std::string>{"[a groan]"}));
  // Brings the total to 270 frames, or 4.5 s, which is past the end of the 4 s clip.
  h.frames(90);
  EXPECT_TRUE(live().empty());
}

// A clip started with play() gets no minimum time, unlike a one-shot: the 0.5 s clip has lost its
// caption after 40 frames, about 0.67 s. Looping keeps the caption up past the clip's length until
// stop() ends it at once.
TEST_F(Captions, APlayingClipIsCaptionedUntilItEndsOrStops) {
  AudioSource& ride = speaker("Scenario", "[the train rumbles]");
  h.load();
  ride.clip = Ref<AudioClip>(shortClip);
  ride.play();
  EXPECT_EQ(live(), (std::vector<std::string>{"[the train rumbles]"}));
  h.frames(40);
  EXPECT_TRUE(live().empty());  // a plain clip of half a second is over
  ride.loop = true;
  ride.play();
  h.frames(120);
  EXPECT_EQ(live(), (std::vector<std::string>{"[the train rumbles]"}));
  ride.stop();
  EXPECT_TRUE(live().empty());
}

// Four sources cover the cases: two share a caption and must give one line, one plays a
// placeholder both as a one-shot and as a loop, and one has an empty caption.
TEST_F(Captions, SilenceSaysNothingAndEachCaptionShowsOnce) {
  AudioSource& door1 = speaker("Base1", "[doors chime]");
  AudioSource& door2 = speaker("Base2", "[doors chime]");
  AudioSource& mute = speaker("Underway", "[a low hum]");
  AudioSource& plain = speaker("Player", "");
  h.load();
  door1.playOneShot(Ref<AudioClip>(shortClip));
  door2.playOneShot(Ref<AudioClip>(shortClip));
  mute.playOneShot(Ref<AudioClip>(silent));
  mute.clip = Ref<AudioClip>(silent);
  mute.loop = true;
  mute.play();
  plain.playOneShot(Ref<AudioClip>(shortClip));
  EXPECT_EQ(live(), (std::vector<std::string>{"[doors chime]"}));
  // The setting is read on each collect, so turning it off also hides captions of sounds that have
  // already started.
  settings.captions = false;
  EXPECT_TRUE(live().empty());
}

// A ClipVoice ties a caption to a clip, and that caption applies to whichever source plays the
// clip. The source's own caption is the fallback, and with neither there is no line.
TEST_F(Captions, EachSoundIsNamedByItsClipWhicheverSourcePlaysIt) {
  // One speaker plays the chime, the rumble and the growl; the door's source names its own.
  AudioSource& station = speaker("Scenario", "");
  AudioSource& doors = speaker("Base1", "[doors chime]");
  AudioClip ride{"Audio/ride"}, arrival{"Audio/arrival"}, door{"Audio/door"};
  ride.seconds = 4.0f;
  arrival.seconds = 2.0f;
  door.seconds = 1.0f;
  struct Named {
    AudioClip* clip;
    const char* caption;
  };
  for (Named n : {Named{&ride, "[the train rumbles through the tunnel]"},
                  Named{&arrival, "[a train pulls in]"}, Named{&longClip, "[a growl, close by]"}}) {
    ClipVoice& v = h.object("Voice").add<ClipVoice>();
    v.clip = Ref<AudioClip>(*n.clip);
    v.caption = n.caption;
  }
  h.object("Unnamed").add<ClipVoice>().clip = Ref<AudioClip>(door);  // no caption: the source's
  h.load();
  station.clip = Ref<AudioClip>(ride);
  station.loop = true;
  station.play();
  EXPECT_EQ(live(), (std::vector<std::string>{"[the train rumbles through the tunnel]"}));
  // Ends the looping rumble, so that only the one-shots below are left to caption.
  station.stop();
  station.playOneShot(Ref<AudioClip>(arrival));
  station.playOneShot(Ref<AudioClip>(longClip));
  station.playOneShot(
      Ref<AudioClip>(shortClip));  // a clip the scene names nowhere, on a source without a caption
  doors.playOneShot(Ref<AudioClip>(door));
  // Within one source the growl, started later, is expected before the arrival; the doors' source
  // follows. The chime adds nothing.
  EXPECT_EQ(live(), (std::vector<std::string>{"[a growl, close by]", "[a train pulls in]", "[doors chime]"}));
  h.frames(180);  // 3 s: the arrival is over, the growl still sounds
  EXPECT_EQ(live(), (std::vector<std::string>{"[a growl, close by]"}));
}

// Sizes scale with the screen height against 720, so tall narrow screens are the hard case: 360 x
// 800 scales up by about 1.11 yet has only 360 pixels of width to hold the column.
TEST(PanelLayout, ACentredColumnThatFitsAndScalesWithTheScreen) {
  struct Screen {
    float w, h;
  };
  for (Screen s :
       {Screen{1280, 720}, Screen{2400, 1080}, Screen{800, 600}, Screen{360, 800}, Screen{320, 240}}) {
    SCOPED_TRACE(std::to_string(int(s.w)) + "x" + std::to_string(int(s.h)));
    const PanelLayout l = layoutPanel(s.w, s.h, {48}, 4);
    // These two stop the test on a wrong count, because the checks below index the buttons and
    // texts directly.
    ASSERT_EQ(l.buttons.size(), 4u);
    ASSERT_EQ(l.texts.size(), 1u);
    EXPECT_LE(l.texts[0].y + l.texts[0].h, l.buttons[0].y);  // the title is above the buttons
    for (std::size_t i = 0; i < 4; ++i) {
      const Box& b = l.buttons[i];
      EXPECT_NEAR(b.centreX(), s.w / 2, 0.5f);
      EXPECT_GE(b.x, 0);
      EXPECT_LE(b.x + b.w, s.w);
      EXPECT_GE(b.h, 44.0f);  // a thumb's worth, even on a small screen
      if (i > 0) {
        EXPECT_FALSE(b.overlaps(l.buttons[i - 1]));
      }
    }
    // The block is centred vertically when it fits.
    const float top = l.texts[0].y, bottom = l.buttons[3].y + l.buttons[3].h;
    // On a short screen the minimum button height can make the column too tall: four buttons of 44
    // already take 176 of 240 pixels. Equal margins are therefore required only when the block
    // fits.
    if (bottom - top < s.h) {
      EXPECT_NEAR(top, s.h - bottom, 1.0f);
    }
    // For example, a text of size 48 becomes 72 pixels at a height of 1080 and 16 at 240; unlike
    // the buttons, it has no lower limit here.
    EXPECT_NEAR(l.textPixels[0], 48 * s.h / 720, 1e-3f);
  }
  // Twice the height, twice the size.
  EXPECT_NEAR(layoutPanel(1000, 1440, {}, 1).buttons[0].h, 2 * layoutPanel(1000, 720, {}, 1).buttons[0].h,
              1e-3f);
}

}  // namespace
}  // namespace ow::test
