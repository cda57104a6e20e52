// Contacts and overlaps as each physics step reports them: begin on the first step, one
// continue per later step, end when it stops; contacts before overlaps; both parties told.
#include <gtest/gtest.h>

#include "runtime/Probe.h"
#include "support/Harness.h"

namespace ow {
namespace {

// Two loaded objects, each with a journaling probe and a collider; the journal starts empty.
struct Pair {
  test::JournalScope js;
  test::Harness h;
  SceneObject& a = h.object("A");
  SceneObject& b = h.object("B");
  Collider& ca = (a.add<test::Probe>(), a.add<Collider>());
  Collider& cb = (b.add<test::Probe>(), b.add<Collider>());
  Pair() {
    h.load();
    js.journal.clear();
  }
  auto parts() { return std::tie(js, h, a, b, ca, cb); }
};

TEST(Contact, BeginsOnTheFirstStepContinuesOncePerLaterStepAndEndsWhenItStops) {
  Pair t;
  auto [js, h, a, b, ca, cb] = t.parts();
  h.physics->touch(ca, cb);
  h.physics->touch(cb, ca);  // the same pair, named the other way round
  h.frame(0.065f);           // three steps
  EXPECT_EQ(js.journal.except(".frame"),
            (Events{"A.contact begin B", "B.contact begin A", "A.contact continue B", "B.contact continue A",
                    "A.contact continue B", "B.contact continue A"}));
  js.journal.clear();
  h.physics->separate(ca, cb);
  h.frame(0.02f);
  h.frame(0.05f);
  EXPECT_EQ(js.journal.except(".frame"), (Events{"A.contact end B", "B.contact end A"}));
}

TEST(Contact, OneStepReportsBeginsContinuesEndsThenOverlapBeginsAndEnds) {
  test::JournalScope js;
  test::Harness h;
  auto& me = h.object("Me");
  me.add<test::Probe>();
  auto& mine = me.add<Collider>();
  auto collider = [&](const char* name) -> Collider& { return h.object(name).add<Collider>(); };
  // Created in the reverse of the report order, so the order comes from the kind of report.
  Collider& t2 = collider("T2");
  Collider& t1 = collider("T1");
  Collider& z = collider("Z");
  Collider& y = collider("Y");
  Collider& x = collider("X");
  h.load();
  h.physics->touch(mine, y);
  h.physics->touch(mine, z);
  h.physics->overlap(mine, t2);
  h.frame(0.02f);
  js.journal.clear();
  h.physics->touch(mine, x);
  h.physics->separate(mine, z);
  h.physics->overlap(mine, t1);
  h.physics->leave(mine, t2);
  h.frame(0.02f);
  EXPECT_EQ(js.journal.except(".frame"),
            (Events{"Me.contact begin X", "Me.contact continue Y", "Me.contact end Z", "Me.overlap begin T1",
                    "Me.overlap end T2"}));
}

// A collider on a child of a body: its reports go to the collider's object and to the body's;
// the other party of a contact is named by its body's object, of an overlap by the other
// collider's own object.
TEST(Contact, BothPartiesAreToldWithTheOtherNamedByItsBodyOrCollider) {
  test::JournalScope js;
  test::Harness h;
  auto& player = h.object("Player");
  auto& feet = h.object("Feet", &player);
  auto& base = h.object("Base1");
  auto& gate = h.object("Gate");
  player.add<Body>();
  for (SceneObject* o : {&player, &feet, &base, &gate}) o->add<test::Probe>();
  auto& feetCollider = feet.add<Collider>();
  auto& baseCollider = base.add<Collider>();
  auto& gateVolume = gate.add<Collider>();
  gateVolume.trigger = true;
  Ref<Component> seenByBase;
  base.find<test::Probe>()->contactBegin = [&](test::Probe&, const Contact& t) {
    seenByBase = t.otherCollider;
  };
  h.load();
  js.journal.clear();
  h.physics->touch(feetCollider, baseCollider);
  h.physics->overlap(feetCollider, gateVolume);
  h.frame(0.02f);
  EXPECT_EQ(js.journal.except(".frame"),
            (Events{"Feet.contact begin Base1", "Player.contact begin Base1", "Base1.contact begin Player",
                    "Feet.overlap begin Gate", "Player.overlap begin Gate", "Gate.overlap begin Feet"}));
  EXPECT_EQ(seenByBase, Ref<Component>(feetCollider));
}

TEST(Contact, AnInactiveOrDestroyedPartyIsToldNothing) {
  Pair t;
  auto [js, h, a, b, ca, cb] = t.parts();
  h.physics->touch(ca, cb);
  b.setActive(false);
  h.frame(0.02f);
  EXPECT_EQ(js.journal.except(".frame"), (Events{"A.contact begin B"}));
  h.scene->destroy(b);
  js.journal.clear();
  h.frames(3, 0.02f);
  EXPECT_TRUE(js.journal.except(".frame").empty()) << "nothing more once a party is gone";
  EXPECT_TRUE(h.errors().empty());
}

}  // namespace
}  // namespace ow
