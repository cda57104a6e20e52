#!/usr/bin/env python3
"""Writes assets/scenes/Ostwick.json, the game scene: the station, two trains, the underway,
the vending machine, the exit, the player and the menus.

Coordinates below are world coordinates with the station at rest at (0, -1, -10); parts of the
station are stored relative to it. The track runs along z. Train 1 stands at x -1.6..1.6, train 2
at x 20.4..23.6, and the island platform lies between them (x 1.7..20.3, floor top at y -0.5).
Nothing that belongs to the station may cross the trains' space, since the station slides past
them during a ride while the player stands inside a train.

Run it after changing the layout:  python3 tools/scenegen/make_scene.py
(scripts/check-scene, part of the test suite, fails when the files in assets/scenes differ from
what it writes.)
"""
import json
import math
import os
import sys

STATION_AT = (0.0, -1.0, -10.0)
FLOOR = -0.5


class Scene:
    def __init__(self):
        self.objects = []
        self.templates = []
        self.materials = []
        self.ids = set()

    def material(self, mid, texture=None, colour=(1, 1, 1, 1), emission_map=False, emission=None):
        m = {"id": mid, "colour": list(colour)}
        if texture:
            m["textures"] = {"_MainTex": texture}
            if emission_map:
                m["textures"]["_EmissionMap"] = texture
        if emission:
            m["emission"] = list(emission)
        self.materials.append(m)
        return mid

    def obj(self, name, parent=None, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), tag=None,
            active=True, oid=None, components=(), template=False, world=False):
        """Adds an object. With world=True, `pos` is a world position and the parent must be the
        station (or a top-level object); it is turned into the local position."""
        oid = oid or name
        assert oid not in self.ids, oid
        self.ids.add(oid)
        if world and parent is not None:
            p = self.world_of(parent)
            pos = (pos[0] - p[0], pos[1] - p[1], pos[2] - p[2])
        o = {"id": oid, "name": name}
        if parent:
            o["parent"] = parent
        if tag:
            o["tag"] = tag
        if not active:
            o["active"] = False
        o["position"] = [round(v, 4) for v in pos]
        if any(rot):
            o["rotation"] = list(rot)
        if tuple(scale) != (1, 1, 1):
            o["scale"] = list(scale)
        if components:
            o["components"] = list(components)
        (self.templates if template else self.objects).append(o)
        self._world = getattr(self, "_world", {})
        self._world[oid] = None
        return oid

    def world_of(self, oid):
        # Only translation matters for the parents used with world=True (no rotation or scale).
        for o in self.objects + self.templates:
            if o["id"] == oid:
                x, y, z = o["position"]
                if "parent" in o:
                    px, py, pz = self.world_of(o["parent"])
                    return (x + px, y + py, z + pz)
                return (x, y, z)
        raise KeyError(oid)

    def dump(self, path):
        doc = {"name": "Ostwick", "materials": self.materials, "objects": self.objects,
               "templates": self.templates}
        with open(path, "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")


def mesh(shape, material, size=(1, 1, 1), colour=None, tiling=None, emissive=None, centre=None):
    f = {"shape": shape, "material": material, "size": list(size)}
    if colour:
        f["colour"] = list(colour)
    if tiling:
        f["tiling"] = list(tiling)
    if emissive is not None:
        f["emissive"] = emissive
    if centre:
        f["centre"] = list(centre)
    return {"kind": "MeshRenderer", "fields": f}


def model(path, material, emissive=None, size=(1, 1, 1), colour=None):
    """A mesh renderer drawing a mesh file the asset generator made ("Mesh/zombie")."""
    f = {"mesh": path, "material": material, "size": list(size)}
    if colour:
        f["colour"] = list(colour)
    if emissive is not None:
        f["emissive"] = emissive
    return {"kind": "MeshRenderer", "fields": f}


def collider(shape="box", size=(1, 1, 1), trigger=False, centre=None, radius=None, height=None):
    f = {"shape": shape, "size": list(size)}
    if trigger:
        f["trigger"] = True
    if centre:
        f["centre"] = list(centre)
    if radius is not None:
        f["radius"] = radius
    if height is not None:
        f["height"] = height
    return {"kind": "Collider", "fields": f}


def light(colour=(1, 1, 1, 1), intensity=1.0, rng=12.0, kind="point", baked_group=None):
    f = {"colour": list(colour), "intensity": intensity, "range": rng, "type": kind}
    if baked_group is not None:
        f["bakedGroup"] = baked_group
    return {"kind": "Light", "fields": f}


def audio(clip=None, spatial=True, loop=False, volume=1.0, caption=None, rng=None, on_startup=False,
          over_screens=False, fade_out=None):
    f = {"spatial": spatial, "loop": loop, "volume": volume}
    if over_screens:
        f["overScreens"] = True
    if fade_out is not None:
        f["fadeOut"] = fade_out
    if clip:
        f["clip"] = clip
    if caption:
        f["caption"] = caption
    if rng is not None:
        f["range"] = rng
    if on_startup:
        f["playOnStartup"] = True
    return {"kind": "AudioSource", "fields": f}


def ambience(clip, volume, rng):
    """A loop of the station's bed of sound, sounding from its object from the first frame."""
    return audio(clip, loop=True, volume=volume, rng=rng, on_startup=True)


def drift(sway=(0, 0, 0), sway_period=(8, 8, 8), turn=(0, 0, 0), turn_period=(6, 6, 6), breathe=0.0,
          breathe_period=4.0, phase=0.0):
    """A slow idle motion of its object about where it was put, read by no rule."""
    return {"kind": "Drift", "fields": {"sway": list(sway), "swayPeriod": list(sway_period), "turn": list(turn),
                                        "turnPeriod": list(turn_period), "breathe": breathe,
                                        "breathePeriod": breathe_period, "phase": phase}}


def step_surface(centre, size, walk, run=()):
    """A floor whose steps sound their own: a box about its object, and the takes of a step on it."""
    f = {"centre": list(centre), "size": list(size), "walk": list(walk)}
    if run:
        f["run"] = list(run)
    return {"kind": "StepSurface", "fields": f}


def voice(clip, caption, placed=False, loud_within=None):
    """What the captions call a clip wherever it plays and, when placed, that it sounds from here
    (at its full level within loud_within metres, when given)."""
    f = {"clip": clip, "caption": caption, "placed": placed}
    if loud_within is not None:
        f["loudWithin"] = loud_within
    return {"kind": "ClipVoice", "fields": f}


def box_between(s, name, parent, lo, hi, material, solid=True, tiling=None, colour=None, tag=None, oid=None,
                extra=()):
    """A box filling the world-space corners lo..hi."""
    centre = tuple((a + b) / 2 for a, b in zip(lo, hi))
    size = tuple(abs(b - a) for a, b in zip(lo, hi))
    comps = [mesh("box", material, size, tiling=tiling, colour=colour)]
    if solid:
        comps.append(collider("box", size))
    comps.extend(extra)
    return s.obj(name, parent, centre, world=True, components=comps, tag=tag, oid=oid)


def part(s, name, parent, pos, size, material, rot=(0, 0, 0), shape="box", colour=None, emissive=None,
         tiling=None):
    """A mesh-only piece of a model, placed in its parent's own space."""
    return s.obj(name, parent, pos, rot=rot, components=[mesh(shape, material, size, colour=colour, emissive=emissive,
                                                               tiling=tiling)])


def contact_shadows(s):
    """Soft dark patches on the floor under the figures and the trains, which the baked light
    does not know, so they stand on the ground rather than float over it. Each is a child of what casts it, so
    it comes, goes and moves with it; a flat plane a few millimetres over the floor, drawn
    blended after the solid surfaces, darkening whatever light falls there."""
    s.material("shadowMat", "Image/contact_shadow")
    s.material("shadowWideMat", "Image/contact_shadow_wide")

    names = {o["id"]: o["name"] for o in s.objects}

    def patch(parent, at, size, wide=False):
        s.obj(names[parent] + "Shadow", parent, at, rot=(90, 0, 0), oid=parent + "Shadow",
              components=[mesh("plane", "shadowWideMat" if wide else "shadowMat", (size[0], size[1], 1))])

    lift = 0.006
    # The figures, in their own space (standing on their origin, facing +z).
    patch("poorMan", (0, lift, 0.15), (1.1, 1.2))
    patch("ZombieFigure", (0, lift, 0.1), (0.95, 0.9))
    patch("baby", (0, lift, 0.06), (0.6, 0.62))
    patch("GhostFigure", (0, lift, 0), (0.95, 0.85))
    patch("abnomal3", (0, lift, 0), (1.15, 1.1))  # the extra armchair
    # The still boxes of the station (columns, walls, the vending machine, benches, bins, gates)
    # darken their own feet in the baked light.
    # Under each train, on the track bed, the whole length of the car.
    for n, xc in ((1, 0.0), (2, 22.0)):
        patch(f"Train{n}", (0, -1.5 + lift, 78.0), (3.6, 24.6), wide=True)


def car_interior(s, n, train, xc, door_x, far_x, door_side, z0, z1):
    """A car as riders know it: lined walls, benches with backs, grab poles, rails with straps
    that sway while the car runs, cards over the windows and two rows of strip lamps of its own.
    Nothing here is solid but what was (the benches): the physics world keeps the pieces it had,
    and the doorway and the way from it to the middle of the car stay clear."""
    doorway = (76.9, 79.1)
    for side, wall_x, inward in (("Far", far_x, door_side), ("Near", door_x, -door_side)):
        face = wall_x + inward * 0.05  # the wall's inner face
        lo, hi = sorted((face, face + inward * 0.02))
        spans = [(z0, z1)] if side == "Far" else [(z0, doorway[0]), (doorway[1], z1)]
        for k, (za, zb) in enumerate(spans):
            box_between(s, f"Train{n}{side}LiningLow{k}", train, (lo, FLOOR, za), (hi, 0.5, zb), "carPanelMat",
                        solid=False, tiling=((zb - za) / 2, 1, 1))
            box_between(s, f"Train{n}{side}LiningHigh{k}", train, (lo, 1.7, za), (hi, 2.45, zb), "carPanelMat",
                        solid=False, tiling=((zb - za) / 2, 1, 1))
        posts = [z0, 70, 74, 82, 86, z1] if side == "Near" else [z0, 70, 74, 78, 82, 86, z1]
        for i, zp in enumerate(posts):
            za, zb = max(z0, zp - 0.3), min(z1, zp + 0.3)
            box_between(s, f"Train{n}{side}LiningPost{i}", train, (lo, 0.5, za), (hi, 1.7, zb), "carPanelMat",
                        solid=False)
        # A plane's front faces its local -z: turned -90 degrees it faces +x, 90 faces -x.
        for i, zc in enumerate([68, 72, 84, 88]):
            s.obj(f"Train{n}{side}Card{i}", train, (face + inward * 0.025, 2.05, zc), rot=(0, -90 * inward, 0),
                  world=True, components=[mesh("plane", f"carCard{(i + (side == 'Near')) % 3 + 1}Mat", (1.6, 0.4, 1),
                                               emissive=0.2)])
        # The benches along the far wall get their backs; the near side is standing room.
        for i, zs in enumerate([68, 72, 84, 88] if side == "Far" else []):
            back_lo, back_hi = sorted((face + inward * 0.02, face + inward * 0.1))
            s.obj(f"Train{n}{side}SeatBack{i}", train, ((back_lo + back_hi) / 2, FLOOR + 0.72, zs), world=True,
                  rot=(0, 0, -8 * inward),
                  components=[mesh("box", "seatMat", (back_hi - back_lo, 0.52, 2.3))])

    # Grab poles at the benches' front edges, over the seats, where the benches keep anyone from
    # walking into them; a rail along each side of the aisle, its straps hanging from a row of
    # their own that the ride sets swaying (above head height: nothing to bump into).
    rail_x = [xc - 0.95, xc + 0.95]
    bench_edge = far_x + door_side * 0.58
    for i, z in enumerate((69.1, 73.1, 82.9, 86.9)):
        s.obj(f"Train{n}Pole{i}", train, (bench_edge, (FLOOR + 2.45) / 2, z), world=True,
              components=[model("Mesh/pipe", "poleMat", size=(0.045, 2.95, 0.045))])
    for k, x in enumerate(rail_x):
        s.obj(f"Train{n}Rail{k}", train, (x, 2.1, 78), world=True, rot=(90, 0, 0),
              components=[model("Mesh/pipe", "poleMat", size=(0.035, z1 - z0 - 0.4, 0.035))])
        row = s.obj(f"Train{n}Straps{k}", None, (x, 2.1, 78),
                    components=[{"kind": "Sway", "fields": {"follow": "Station", "degrees": 7, "period": 2.2 + 0.3 * k}}])
        j, z = 0, z0 + 0.6
        while z < z1 - 0.4:
            part(s, f"Train{n}Straps{k}Band{j}", row, (0, -0.13, z - 78), (0.022, 0.24, 0.012), "strapMat")
            part(s, f"Train{n}Straps{k}Grip{j}", row, (0, -0.3, z - 78), (0.03, 0.1, 0.09), "gripMat")
            j, z = j + 1, z + 0.8
    # Two rows of strip lamps under the ceiling, and the car's own light from them.
    for k, x in enumerate((xc - 0.55, xc + 0.55)):
        for i, zl in enumerate((68, 72, 76, 80, 84, 88)):
            part(s, f"Train{n}LampStrip{k}_{i}", train, (x - xc, 2.43, zl), (0.14, 0.03, 3.2), "carLampMat",
                 emissive=1.0)
    for i, zl in enumerate([70, 78, 86]):
        s.obj(f"Train{n}Lamp{i}", train, (xc, 2.25, zl), world=True, components=[light((0.92, 0.96, 1.0, 1), 2.4, 7.5)])


def build(lights_file):
    s = Scene()
    # Materials: surfaces, the shared train livery, posters, signs, figures.
    s.material("floorMat", "Image/floor_tiles")
    s.material("wallMat", "Image/wall_tiles")
    s.material("ceilingMat", "Image/ceiling")
    s.material("concreteMat", "Image/concrete")
    s.material("edgeMat", "Image/platform_edge")
    s.material("railMat", "Image/rail_bed")
    s.material("metalMat", "Image/metal")
    s.material("trainMat", "Image/train_clean")
    s.material("trainInsideMat", "Image/metal", colour=(0.85, 0.87, 0.9, 1))
    s.material("seatMat", "Image/cloth_dark", colour=(0.35, 0.45, 0.7, 1))
    s.material("carPanelMat", "Image/metal", colour=(1.35, 1.33, 1.25, 1))
    s.material("poleMat", "Image/metal", colour=(1.0, 0.82, 0.3, 1))
    s.material("strapMat", None, colour=(0.1, 0.1, 0.11, 1))
    s.material("gripMat", None, colour=(0.85, 0.84, 0.78, 1))
    s.material("carLampMat", None, colour=(1, 1, 1, 1), emission=(0.95, 0.98, 1.0, 1))
    for k in (1, 2, 3):
        s.material(f"carCard{k}Mat", f"Image/car_card_{k}", emission_map=True)
    posters = ["Image/T_Advertisement_Metro_01", "Image/Guide", "Image/T_Advertisement_Metro_03",
               "Image/T_Advertisement_Metro_04", "Image/T_AdsLarge_01"]
    for i, p in enumerate(posters):
        s.material(f"posterMat{i}", p, emission_map=True)
    s.material("sign1Mat", "Image/station0_01", emission_map=True)
    s.material("sign2Mat", "Image/station0_01", emission_map=True)
    s.material("timeSignMat", "Image/time_sign")
    s.material("signCaseMat", "Image/metal", colour=(0.16, 0.17, 0.19, 1))
    s.material("markerMat", "Image/queue_marker")
    s.material("exitSignMat", "Image/exit_sign", emission_map=True)
    s.material("vendingMat", "Image/vending_machine", emission_map=True)
    s.material("vendingSideMat", "Image/metal", colour=(0.7, 0.12, 0.15, 1))
    s.material("canMat", "Image/can")
    # The heap's cans are the machine's own: its four flavours, in its four colours.
    for i, flavour in enumerate(("yellow", "orange", "purple"), start=1):
        s.material(f"canMat{i}", f"Image/can_{flavour}")
    s.material("skinMat", "Image/skin")
    s.material("clothDarkMat", "Image/cloth_dark")
    s.material("clothLightMat", "Image/cloth_light", colour=(1.0, 0.72, 0.8, 1))  # a pink onesie
    s.material("ghostMat", "Image/ghost", colour=(0.9, 0.95, 1, 0.8))
    # Her face and hand at the door are solid, painted only: they must hide what lies behind them.
    s.material("ghostSolidMat", colour=(0.9, 0.95, 1, 1))
    s.material("lampMat", None, colour=(1, 1, 0.95, 1), emission=(1, 0.97, 0.9, 1))
    s.material("doorMat", "Image/metal", colour=(0.55, 0.5, 0.45, 1))
    s.material("velvetMat", "Image/cloth_light", colour=(0.62, 0.1, 0.12, 1))
    s.material("woodMat", "Image/metal", colour=(0.32, 0.2, 0.12, 1))
    s.material("staffWallMat", "Image/concrete", colour=(0.45, 0.45, 0.48, 1))
    s.material("barrierMat", "Image/metal", colour=(0.9, 0.75, 0.1, 1))
    s.material("darkMat", None, colour=(0.05, 0.05, 0.06, 1))
    for n in (1, 2):
        s.material(f"trainNumber{n}Mat", f"Image/train_number_{n}", emission_map=True)
        s.material(f"floorNumber{n}Mat", f"Image/floor_number_{n}")
    s.material("benchMetalMat", "Image/metal", colour=(0.8, 0.82, 0.85, 1))
    s.material("binMat", "Image/metal", colour=(0.2, 0.32, 0.22, 1))
    s.material("pipeMat", "Image/metal", colour=(0.42, 0.4, 0.36, 1))
    s.material("cableMat", None, colour=(0.12, 0.1, 0.08, 1))
    s.material("gateMat", "Image/metal", colour=(0.62, 0.64, 0.68, 1))
    s.material("gateLampMat", None, colour=(0.2, 0.9, 0.4, 1), emission=(0.1, 0.8, 0.3, 1))
    s.material("aboardLampMat", None, colour=(0.3, 1.0, 0.5, 1), emission=(0.2, 1.0, 0.45, 1))
    s.material("doorwayLampMat", None, colour=(1.0, 0.7, 0.2, 1), emission=(1.0, 0.6, 0.1, 1))
    s.material("glassMat", None, colour=(0.6, 0.7, 0.75, 0.5))
    s.material("lineMapMat", "Image/line_map", emission_map=True)
    s.material("tunnelMat", "Image/concrete", colour=(0.8, 0.78, 0.74, 1))
    s.material("tunnelLampMat", None, colour=(1, 0.9, 0.7, 1), emission=(1, 0.85, 0.6, 1))

    # The scenario and its sounds live apart from the station, which moves.
    scenario_clips = ["Audio/preparation", "Audio/brakes", "Audio/arrival", "Audio/ride", "Audio/zombie",
                      "Audio/door_creak", "Audio/jolt"]

    station = s.obj("Station", None, STATION_AT, components=[{"kind": "Body", "fields": {"motion": "kinematic"}}])

    # Platform floor around the opening of the ramp down to the underway (x 9..11, z 66..78).
    for name, lo, hi in [("FloorSouth", (1.7, -0.8, 56), (20.3, FLOOR, 66)),
                         ("FloorWest", (1.7, -0.8, 66), (9, FLOOR, 78)),
                         ("FloorEast", (11, -0.8, 66), (20.3, FLOOR, 78)),
                         ("FloorNorth", (1.7, -0.8, 78), (20.3, FLOOR, 100))]:
        box_between(s, name, station, lo, hi, "floorMat", tiling=((hi[0] - lo[0]) / 2, (hi[2] - lo[2]) / 2, 1))
    for name, x0, x1 in [("EdgeTrain1", 1.7, 2.3), ("EdgeTrain2", 19.7, 20.3)]:
        box_between(s, name, station, (x0, FLOOR, 56), (x1, FLOOR + 0.01, 100), "edgeMat", solid=False,
                    tiling=(1, 22, 1))
    # Track beds and the tunnel walls beyond the trains.
    box_between(s, "TrackBed1", station, (-2.2, -1.7, 30), (1.7, -1.5, 126), "railMat", tiling=(2, 48, 1))
    box_between(s, "TrackBed2", station, (20.3, -1.7, 30), (24.6, -1.5, 126), "railMat", tiling=(2, 48, 1))
    box_between(s, "TunnelWest", station, (-2.5, -1.5, 30), (-2.2, 4.2, 126), "wallMat", tiling=(48, 3, 1))
    box_between(s, "TunnelEast", station, (24.6, -1.5, 30), (24.9, 4.2, 126), "wallMat", tiling=(48, 3, 1))
    box_between(s, "Ceiling", station, (-2.5, 4.0, 30), (24.9, 4.3, 126), "ceilingMat", solid=False,
                tiling=(14, 48, 1))
    # The tunnel: a tube for each track beyond the station hall, long enough that the trains
    # look out at it wherever the station is on its way along the track (it travels from 140
    # m one way to 160 m the other). It is only seen, never walked: no colliders. Lamps on
    # both walls at window height pass the windows during a ride; their spacing divides the
    # 300 m the station jumps at the end of the track, so the jump does not show.
    tunnel_south, tunnel_north = -115.0, 251.0
    for n, (far_lo, far_hi, near_lo, near_hi) in enumerate([(-2.5, -2.2, 1.7, 2.0), (24.6, 24.9, 20.0, 20.3)],
                                                          start=1):
        bed_lo, bed_hi = (-2.2, 1.7) if n == 1 else (20.3, 24.6)
        for end, (z0, z1) in (("South", (tunnel_south, 30.0)), ("North", (126.0, tunnel_north))):
            length = z1 - z0
            box_between(s, f"Tunnel{n}{end}Bed", station, (bed_lo, -1.7, z0), (bed_hi, -1.5, z1), "railMat",
                        solid=False, tiling=(2, length / 2, 1))
            box_between(s, f"Tunnel{n}{end}Far", station, (far_lo, -1.5, z0), (far_hi, 4.2, z1), "tunnelMat",
                        solid=False, tiling=(length / 2, 3, 1))
            box_between(s, f"Tunnel{n}{end}Roof", station, (min(far_lo, near_lo), 4.0, z0),
                        (max(far_hi, near_hi), 4.3, z1), "tunnelMat", solid=False, tiling=(2, length / 2, 1))
        # The inner wall runs from each end of the platform to the end of the tunnel.
        for end, (z0, z1) in (("South", (tunnel_south, 55.7)), ("North", (100.3, tunnel_north))):
            box_between(s, f"Tunnel{n}{end}Near", station, (near_lo, -1.5, z0), (near_hi, 4.2, z1), "tunnelMat",
                        solid=False, tiling=((z1 - z0) / 2, 3, 1))
        spacing = 12.0
        k = 0
        z = tunnel_south + 2.0
        while z < tunnel_north:
            for side, x in (("Far", far_hi if n == 1 else far_lo), ("Near", near_lo if n == 1 else near_hi)):
                if side == "Near" and 55.0 < z < 101.0:
                    continue  # the platform, not a wall, is on this side here
                # Toward the track; flat on the inner wall, which stands close to the train.
                inward = 1 if x == (far_hi if n == 1 else near_hi) else -1
                depth = 0.08 if side == "Far" else 0.03
                s.obj(f"Tunnel{n}Lamp{k}", station, (x + inward * (depth / 2 + 0.001), 1.35, z), world=True,
                      components=[mesh("box", "tunnelLampMat", (depth, 0.16, 1.2), emissive=1.0)])
                k += 1
            z += spacing

    # Platform ends: the exit passage at the south end, the staff door at the north end.
    box_between(s, "SouthWallWest", station, (1.7, FLOOR, 55.7), (9, 4.0, 56), "wallMat", tiling=(4, 2, 1))
    box_between(s, "SouthWallEast", station, (11, FLOOR, 55.7), (20.3, 4.0, 56), "wallMat", tiling=(4, 2, 1))
    box_between(s, "SouthLintel", station, (9, 2.4, 55.7), (11, 4.0, 56), "wallMat")
    box_between(s, "NorthWallWest", station, (1.7, FLOOR, 100), (14, 4.0, 100.3), "wallMat", tiling=(6, 2, 1))
    box_between(s, "NorthWallEast", station, (15, FLOOR, 100), (20.3, 4.0, 100.3), "wallMat", tiling=(3, 2, 1))
    box_between(s, "NorthLintel", station, (14, 1.6, 100), (15, 4.0, 100.3), "wallMat")
    # Fences along the platform edge wherever no train stands beside it, from each end wall to
    # within a hand's width of the trains' ends: nobody walks or runs off onto the track. A
    # solid panel to waist height behind a yellow top rail and posts a metre apart.
    s.material("fenceMat", "Image/metal", colour=(0.3, 0.31, 0.33, 1))
    for n, (x0, x1) in enumerate([(1.7, 1.82), (20.18, 20.3)], start=1):
        for end, (z0, z1) in (("South", (56.0, 65.7)), ("North", (90.3, 100.0))):
            fence = box_between(s, f"EdgeFence{n}{end}", station, (x0, FLOOR, z0), (x1, FLOOR + 1.1, z1), "fenceMat",
                                tiling=((z1 - z0) / 2, 1, 1))
            box_between(s, f"EdgeFence{n}{end}Rail", station, (x0 - 0.02, FLOOR + 1.1, z0), (x1 + 0.02, FLOOR + 1.16, z1),
                        "barrierMat", solid=False)
            k, z = 0, z0 + 0.5
            while z < z1:
                box_between(s, f"EdgeFence{n}{end}Post{k}", station, (x0 - 0.03, FLOOR, z - 0.03),
                            (x1 + 0.03, FLOOR + 1.1, z + 0.03), "barrierMat", solid=False)
                k, z = k + 1, z + 1.0
    # Columns along the platform.
    for i, z in enumerate([60, 70, 82, 92]):
        for j, x in enumerate([5.0, 17.0]):
            box_between(s, f"Column{i}{j}", station, (x - 0.25, FLOOR, z - 0.25), (x + 0.25, 4.0, z + 0.25),
                        "concreteMat", tiling=(1, 4, 1))

    # The ramp down to the underway and the passage beneath the platform.
    angle = math.degrees(math.atan2(4.0, 12.0))
    length = math.hypot(4.0, 12.0)
    nrm = (0.0, math.cos(math.radians(angle)), math.sin(math.radians(angle)))
    mid = (10.0, FLOOR - 2.0, 72.0)
    ramp_centre = tuple(m - n * 0.1 for m, n in zip(mid, nrm))
    s.obj("Ramp", station, ramp_centre, rot=(angle, 0, 0), world=True,
          components=[mesh("box", "floorMat", (2, 0.2, length), tiling=(1, 6, 1)), collider("box", (2, 0.2, length))])
    box_between(s, "RailingWest", station, (8.85, FLOOR, 66), (9.0, FLOOR + 1.0, 78), "metalMat")
    box_between(s, "RailingEast", station, (11.0, FLOOR, 66), (11.15, FLOOR + 1.0, 78), "metalMat")
    # Across the opening over the ramp's low end, a little short of where the floor stops over
    # the passage: the gap left is too narrow to fall through, and the way along the floor's
    # edge from door to door stays clear.
    box_between(s, "RailingNorth", station, (8.85, FLOOR, 77.45), (11.15, FLOOR + 1.0, 77.6), "metalMat")
    box_between(s, "PassageWallWest", station, (8.6, -4.8, 66), (9.0, -0.8, 90), "wallMat", tiling=(12, 2, 1))
    box_between(s, "PassageWallEast", station, (11.0, -4.8, 66), (11.4, -0.8, 90), "wallMat", tiling=(12, 2, 1))
    box_between(s, "PassageEnd", station, (9.0, -4.8, 90), (11.0, -0.8, 90.3), "wallMat")
    underway_clips = ["Audio/lights_out", "Audio/red_light"]
    box_between(s, "Underway", station, (9.0, -4.8, 78), (11.0, -4.5, 90), "floorMat", tiling=(1, 6, 1),
                extra=[collider("box", (2.0, 3.0, 12.0), trigger=True, centre=(0, 1.65, 0)),
                       audio(None, caption="caption.hum"),
                       voice("Audio/lights_out", "caption.lightsout"),
                       voice("Audio/red_light", "caption.reddrone"),
                       # Bare concrete down here, and walls close by that throw each step back.
                       step_surface((0, 1.65, 0), (2.0, 3.4, 12.0),
                                    [f"Audio/step_concrete_{k}" for k in (1, 2, 3)]),
                       *[voice(f"Audio/step_concrete_{k}", "caption.concretesteps") for k in (1, 2, 3)],
                       {"kind": "UnderwayManager", "fields": {"arrAudio": underway_clips}}])

    # The station's bed of sound: trains far down both tunnels, air drawn through the tunnel mouths
    # and up the exit passage. Each tunnel's sounds are to one side of a player on the platform.
    for n, x in ((1, 0.0), (2, 22.0)):
        for end, z in (("South", 40.0), ("North", 118.0)):
            s.obj(f"Tunnel{n}{end}Trains", station, (x, 0.5, z), world=True,
                  components=[ambience("Audio/far_trains", 0.15, 70.0)])
        for end, z in (("South", 57.0), ("North", 99.0)):
            s.obj(f"Tunnel{n}{end}Air", station, (x, 2.5, z), world=True,
                  components=[ambience("Audio/air", 0.07, 28.0)])
    s.obj("ExitPassageAir", station, (10, 1.2, 46), world=True, components=[ambience("Audio/air", 0.06, 16.0)])
    # Far noises of the station (metal struck, a door slammed, water dripping, a grille shaken)
    # going round it, out of sight behind the walls, once every minute and a half.
    s.obj("FarNoises", station, (11, 1.0, 80), world=True,
          components=[ambience("Audio/distant", 0.25, 60.0),
                      drift(sway=(16, 0.8, 34), sway_period=(90, 23, 90))])

    # The exit passage, its barrier and the exit trigger.
    box_between(s, "ExitFloor", station, (9, -0.8, 44), (11, FLOOR, 55.7), "floorMat", tiling=(1, 5, 1))
    box_between(s, "ExitWallWest", station, (8.7, FLOOR, 44), (9, 2.4, 55.7), "wallMat", tiling=(5, 1, 1))
    box_between(s, "ExitWallEast", station, (11, FLOOR, 44), (11.3, 2.4, 55.7), "wallMat", tiling=(5, 1, 1))
    box_between(s, "ExitCeiling", station, (8.7, 2.4, 44), (11.3, 2.7, 55.7), "ceilingMat", solid=False)
    box_between(s, "ExitEnd", station, (9, FLOOR, 43.7), (11, 2.4, 44), "darkMat")
    box_between(s, "ExitBarrier", station, (9, FLOOR, 56.3), (11, 1.2, 56.6), "barrierMat", oid="exit")
    s.obj("ExitSign", station, (10, 2.0, 56.35), world=True, rot=(0, 180, 0),
          components=[mesh("box", "signCaseMat", (1.24, 0.49, 0.06))])
    # The sign's face keeps the lettering's own proportions (the texture is 8 by 3).
    part(s, "ExitSignFace", "ExitSign", (0, 0, -0.031), (1.2, 0.45, 1), "exitSignMat", shape="plane", emissive=1.0)
    s.obj("ExitTrigger", station, (10, 0.6, 47), world=True,
          components=[collider("box", (2.0, 2.2, 2.0), trigger=True),
                      {"kind": "ExitManager", "fields": {"fadeImage": "FadeImage", "fadeDuration": 10,
                                                         "parentObject": "ExitUI"}}])

    # Lights: three groups the scenario switches, each lamp tagged "Light".
    lights = {"PlatformLights": [(x, 3.6, z) for z in (60, 70, 80, 90) for x in (6.0, 14.0)],
              "ExitLights": [(10, 2.2, 47), (10, 2.2, 53)],
              "UnderwayLights": [(10, -1.2, 80), (10, -1.2, 87)]}
    light_ids = {}
    # Their light on the station is baked (one channel a group) and takes their live colour.
    for baked_group, (group, spots) in enumerate(lights.items()):
        light_ids[group] = s.obj(group, station, (0, 0, 0), world=False)
        for i, p in enumerate(spots):
            # Each lamp hums where it hangs, heard in the pool of its light; switched off, it is silent.
            lamp = s.obj(f"{group}Lamp{i}", group, p, world=True, tag="Light",
                         components=[light((1, 0.96, 0.88, 1), 3.8 if group == "PlatformLights" else 1.5, 11.0,
                                           baked_group=baked_group),
                                     ambience("Audio/hum", 0.03, 7.0)])
            s.obj(f"{group}Fixture{i}", lamp, (0, 0.15, 0), components=[mesh("box", "lampMat", (1.2, 0.06, 0.2),
                                                                                emissive=1.0)])

    # Lamps on the end walls, a little above the trains' roofs, wash the wall under them in a
    # pool of its own and leave the corners dark. Part of the platform's group: they go out and
    # turn red with it.
    for i, (x, z, toward) in enumerate([(4.5, 56.35, 1), (15.5, 56.35, 1), (6.0, 99.65, -1), (18.0, 99.65, -1)]):
        lamp = s.obj(f"PlatformWallLamp{i}", "PlatformLights", (x, 2.9, z), world=True, tag="Light",
                     components=[light((1, 0.94, 0.84, 1), 1.6, 7.0, baked_group=0)])
        s.obj(f"PlatformWallFixture{i}", lamp, (0, 0.08, -toward * 0.2),
              components=[mesh("box", "lampMat", (0.9, 0.07, 0.14), emissive=1.0)])

    # Posters, on both sides of a hoarding on the platform's north half.
    box_between(s, "Hoarding", station, (9.9, FLOOR, 81), (10.1, 2.6, 97), "concreteMat", tiling=(8, 1, 1))
    # A plane's front faces its local -z: turned +90 degrees it faces -x, turned -90 it faces +x.
    poster_spots = [((9.88, 1.2, 84), (0, 90, 0), (1.0, 1.5)), ((9.88, 1.2, 89), (0, 90, 0), (1.0, 1.5)),
                    ((10.12, 1.2, 86), (0, -90, 0), (1.0, 1.5)), ((10.12, 1.2, 91), (0, -90, 0), (1.0, 1.5)),
                    ((9.88, 1.3, 94.5), (0, 90, 0), (3.0, 1.5))]
    for i, (p, r, (w, h)) in enumerate(poster_spots):
        s.obj(f"Poster{i}", station, p, rot=r, world=True,
              components=[mesh("plane", f"posterMat{i}", (w, h, 1), emissive=0.25)])

    # Station signs, hanging over each platform edge, and four time signs.
    s.obj("StationSign1", station, (2.6, 2.7, 75), rot=(0, -90, 0), world=True,
          components=[mesh("box", "sign1Mat", (2.0, 1.0, 0.05), emissive=0.6)])
    s.obj("StationSign2", station, (19.4, 2.7, 75), rot=(0, 90, 0), world=True,
          components=[mesh("box", "sign2Mat", (2.0, 1.0, 0.05), emissive=0.6)])
    for i, (p, r) in enumerate([((3.0, 2.8, 68), (0, -90, 0)), ((3.0, 2.8, 88), (0, -90, 0)),
                                ((19.0, 2.8, 68), (0, 90, 0)), ((19.0, 2.8, 88), (0, 90, 0))]):
        # A clock in a dark case, its face on the case's front (local -z) only: turned, a sign
        # shows its bare back or its edge where the face was.
        sign = s.obj(f"TimeSign{i + 1}", station, p, rot=r, world=True, oid=f"timeSign{i + 1}",
                     components=[mesh("box", "signCaseMat", (1.1, 1.1, 0.14))])
        part(s, f"TimeSign{i + 1}Face", sign, (0, 0, -0.071), (1.0, 1.0, 1), "timeSignMat", shape="plane",
             emissive=1.0)

    # The queue marker in front of each train's doors.
    marker = s.obj("QueueMarker", station, (0, 0, 0))
    for i, x in enumerate([2.9, 19.1]):
        s.obj(f"QueueMarkerDecal{i}", marker, (x, FLOOR + 0.012, 78), world=True,
              components=[mesh("box", "markerMat", (1.2, 0.01, 1.6))])
    # Each train's number painted on the floor behind the queue marker, read from the platform
    # facing the doors (its top toward the train). Part of the station, so every station has it.
    for n, (x, yaw) in enumerate([(4.2, -90), (17.8, 90)], start=1):
        s.obj(f"FloorNumber{n}", station, (x, FLOOR + 0.011, 78), rot=(0, yaw, 0), world=True,
              components=[mesh("box", f"floorNumber{n}Mat", (1.1, 0.01, 1.1))])

    # Figures.
    s.obj("PoorMan", station, (6.2, FLOOR, 63.5), rot=(0, 200, 0), world=True, oid="poorMan",
          components=[model("Mesh/poor_man", "clothDarkMat")])
    # The zombie stands near the vending machine under a platform lamp, a little over a man's
    # height, facing the one who has just touched the machine; a sickly light of its own keeps
    # it in sight from across the platform. The figure and its light hang under the object the
    # scenario shows and hides, so they come and go together.
    zombie = s.obj("Zombie", station, (15.6, FLOOR, 89.3), world=True, active=False, oid="zombie",
                   components=[voice("Audio/zombie", "caption.growl", placed=True, loud_within=16.0)])
    # It sways on its feet and heaves, turning a little from side to side.
    s.obj("ZombieFigure", zombie, (0, 0, 0), rot=(0, 165, 0), scale=(1.08, 1.08, 1.08),
          components=[model("Mesh/zombie", "skinMat"),
                      drift(sway=(0.03, 0, 0.02), sway_period=(3.1, 3.1, 3.1), turn=(3, 9, 4), turn_period=(4.3, 7.7, 3.1),
                            breathe=0.025, breathe_period=2.6)])
    s.obj("ZombieGlow", zombie, (0.25, 2.3, -0.9), components=[light((0.75, 1.0, 0.7, 1), 1.1, 4.0)])
    # The baby sits on the open platform a few steps from train 1's doors, looking up at whoever
    # steps out; big enough for a toddler, so it reads as a child from across the platform.
    # It breathes and rocks a little, turning to whoever comes near and back.
    baby = s.obj("Baby", station, (4.4, FLOOR, 77.0), rot=(0, -23, 0), scale=(1.5, 1.5, 1.5), world=True,
                 active=False, oid="baby")
    s.obj("BabyFigure", baby, (0, 0, 0), components=[model("Mesh/baby", "clothLightMat"),
                                                     drift(turn=(2, 14, 3), turn_period=(5, 9, 3.7), breathe=0.03,
                                                           breathe_period=1.9)])
    # The extra object: a worn red armchair standing on the platform, facing the way in.
    s.obj("OddChair", station, (13.0, FLOOR, 64.0), rot=(0, 210, 0), world=True, active=False, oid="abnomal3",
          components=[model("Mesh/armchair", "velvetMat"), collider("box", (0.8, 1.1, 0.8), centre=(0, 0.55, 0))])
    # The staff door in the north wall: the doorway is x 14..15; the leaf hangs in front of the
    # wall on a hinge at x 14, so turning it past shut swings its free edge out onto the
    # platform and opens a gap at x 15. The room behind is dark until the ghost stands in it.
    door = s.obj("StaffDoor", station, (14.0, FLOOR, 99.95), rot=(0, 180, 0), world=True, oid="door")
    s.obj("StaffDoorLeaf", door, (-0.5, 1.05, 0), components=[mesh("box", "doorMat", (1.0, 2.1, 0.06)),
                                                               collider("box", (1.0, 2.1, 0.06)),
                                                               voice("Audio/door_creak", "caption.doorcreak",
                                                                     placed=True, loud_within=24.0)])
    box_between(s, "StaffDoorFrameWest", station, (13.9, FLOOR, 99.9), (14.0, 1.7, 100.0), "signCaseMat",
                solid=False)
    box_between(s, "StaffDoorFrameEast", station, (15.0, FLOOR, 99.9), (15.1, 1.7, 100.0), "signCaseMat",
                solid=False)
    box_between(s, "StaffDoorFrameTop", station, (13.9, 1.6, 99.9), (15.1, 1.7, 100.0), "signCaseMat",
                solid=False)
    box_between(s, "StaffRoomBack", station, (13, FLOOR, 103), (16, 2.4, 103.3), "staffWallMat")
    box_between(s, "StaffRoomWest", station, (12.7, FLOOR, 100.3), (13, 2.4, 103.3), "staffWallMat")
    box_between(s, "StaffRoomEast", station, (16, FLOOR, 100.3), (16.3, 2.4, 103.3), "staffWallMat")
    box_between(s, "StaffRoomFloor", station, (13, -0.8, 100.3), (16, FLOOR, 103), "concreteMat")
    box_between(s, "StaffRoomCeiling", station, (12.7, 2.4, 100.3), (16.3, 2.6, 103.3), "darkMat", solid=False)
    # The ghost stands just inside the doorway, her white dress showing through the gap, and
    # leans to it: her face comes round the leaf's free edge (where it stands when she is there)
    # above the hand that holds it, fingers curled round the edge, white on the dark door. So she
    # reads from the east, where the gap shows, and from the west and the south too, where the
    # leaf hides it. She sways and breathes a little; her head turns slowly.
    ghost = s.obj("Ghost", station, (14.7, FLOOR, 100.42), world=True, active=False, oid="ghost")
    s.obj("GhostFigure", ghost, (14.74, FLOOR, 100.25), rot=(0, 140, 0), world=True,
          components=[model("Mesh/ghost", "ghostMat", emissive=0.85),
                      drift(sway=(0.015, 0, 0.015), sway_period=(9, 9, 9), turn=(1.5, 5, 2), turn_period=(11, 17, 13),
                            breathe=0.012, breathe_period=5.5)])
    ajar = 188  # the leaf's turn while the door stands ajar
    edge = (14.0 - math.cos(math.radians(ajar)), 99.95 + math.sin(math.radians(ajar)))
    s.obj("GhostFace", ghost, (edge[0] + 0.07, FLOOR + 1.66, edge[1] + 0.03), rot=(0, ajar - 45, 0), world=True,
          components=[model("Mesh/ghost_face", "ghostSolidMat", emissive=0.9),
                      drift(turn=(2, 6, 3), turn_period=(13, 19, 11), phase=0.3)])
    s.obj("GhostHand", ghost, (edge[0], FLOOR + 1.3, edge[1]), rot=(0, ajar, 0), world=True,
          components=[model("Mesh/ghost_hand", "ghostSolidMat", emissive=0.9)])
    # A cold light spilling from the gap onto the floor and the wall beside it, behind the leaf
    # (which stays dark) and too short to reach the room behind, which stays dark too.
    s.obj("GhostLight", ghost, (15.05, FLOOR + 0.3, 99.87), world=True,
          components=[light((0.7, 0.82, 1.0, 1), 2.6, 2.3)])

    # The vending machine and the can templates.
    # Its painted cabinet, with the lit front (local +z, toward the platform) on one face only.
    machine = s.obj("VendingMachine", station, (17.5, FLOOR + 0.95, 86.1), rot=(0, -90, 0), world=True,
                    components=[mesh("box", "vendingSideMat", (1.0, 1.9, 0.9)), collider("box", (1.0, 1.9, 0.9)),
                      collider("box", (1.6, 2.0, 1.6), trigger=True),
                      audio("Audio/cans", caption="caption.cans"),
                      voice("Audio/cans", "caption.cans", placed=True, loud_within=16.0),
                      {"kind": "VendingMachineManager",
                       "fields": {"abnormal1_can": [f"can{i:02d}" for i in range(100)]}}])
    part(s, "VendingMachineFront", machine, (0, 0, 0.452), (0.96, 1.86, 1), "vendingMat", rot=(0, 180, 0),
         shape="plane", emissive=0.5)
    part(s, "VendingMachineTop", machine, (0, 0.97, 0.02), (1.04, 0.06, 0.94), "signCaseMat")
    part(s, "VendingMachinePlinth", machine, (0, -0.9, 0.03), (1.02, 0.1, 0.92), "signCaseMat")
    # Each can template is a handle at the copy point with the can itself below it, placed in a
    # loose, tilted stack: the copies all appear at one point and tumble into a heap, instead of
    # a hundred bodies inside each other being pushed apart.
    for i in range(100):
        tint = [1.0, 0.9 + 0.1 * ((i * 7) % 3) / 2, 0.9 + 0.1 * ((i * 5) % 3) / 2, 1.0]
        layer, cell = divmod(i, 25)
        gz, gx = divmod(cell, 5)
        jitter = lambda k: (((i * 73 + k * 151) % 97) / 97.0 - 0.5)
        offset = ((gx - 2) * 0.085 + 0.02 * jitter(1), -0.11 + layer * 0.14 + 0.01 * jitter(2),
                  (gz - 2) * 0.085 + 0.02 * jitter(3))
        tilt = (30 * jitter(4), 360 * (jitter(5) + 0.5), 30 * jitter(6))
        handle = s.obj("Can", None, (0, 0, 0), oid=f"can{i:02d}", template=True)
        s.obj("CanBody", handle, offset, rot=tilt, oid=f"can{i:02d}body", template=True,
              components=[model("Mesh/can", "canMat" if i % 4 == 0 else f"canMat{i % 4}", size=(0.066, 0.12, 0.066),
                                colour=tint),
                          # A box collider: far cheaper for a hundred bodies than a round one.
                          collider("box", (0.062, 0.12, 0.062)),
                          {"kind": "Body", "fields": {"motion": "dynamic", "mass": 0.35, "friction": 0.5,
                                                      "restitution": 0.2}}])

    # What a station in use has: benches, bins, a line map, pipes and cables, and the ticket
    # gates in the exit passage. Each piece stands clear of the ways players walk: the cross
    # walk from door to door (z 76..82), the ramp, the aisle along x 10 to the exit and the
    # approach to the vending machine.
    def bench(name, at, yaw):
        b = s.obj(name, station, at, rot=(0, yaw, 0), world=True,
                  components=[collider("box", (1.9, 0.9, 0.55), centre=(0, 0.45, 0))])
        for k, z in enumerate((-0.12, 0.0, 0.12)):
            part(s, f"{name}Slat{k}", b, (0, 0.45, z), (1.9, 0.04, 0.1), "woodMat", colour=(1.6, 1.4, 1.2, 1))
        for k, y in enumerate((0.62, 0.76)):
            part(s, f"{name}Back{k}", b, (0, y, -0.24), (1.9, 0.1, 0.03), "woodMat", rot=(-12, 0, 0),
                 colour=(1.6, 1.4, 1.2, 1))
        for k, x in enumerate((-0.8, 0.8)):
            part(s, f"{name}Leg{k}", b, (x, 0.22, 0), (0.06, 0.44, 0.44), "benchMetalMat")
            part(s, f"{name}Stay{k}", b, (x, 0.62, -0.24), (0.05, 0.4, 0.04), "benchMetalMat")

    # A bench faces its local +z: turned -90 degrees it faces train 1, turned 90 train 2.
    bench("BenchWest", (9.3, FLOOR, 91.0), -90)  # backs onto the hoarding
    bench("BenchEast", (10.7, FLOOR, 93.2), 90)
    bench("BenchSouthWest", (4.3, FLOOR, 65.2), -90)
    bench("BenchSouthEast", (17.7, FLOOR, 65.2), 90)
    for k, (x, z) in enumerate([(5.0, 60.6), (17.0, 59.4), (5.0, 91.4), (17.0, 92.6)]):
        b = s.obj(f"Bin{k}", station, (x, FLOOR, z), world=True,
                  components=[collider("box", (0.42, 0.75, 0.42), centre=(0, 0.375, 0))])
        part(s, f"Bin{k}Body", b, (0, 0.34, 0), (0.42, 0.68, 0.42), "binMat", shape="cylinder")
        part(s, f"Bin{k}Lid", b, (0, 0.71, 0), (0.46, 0.06, 0.46), "benchMetalMat", shape="cylinder")
        part(s, f"Bin{k}Mouth", b, (0, 0.6, 0), (0.3, 0.06, 0.44), "darkMat")
    # The line map on the south wall, in a frame.
    s.obj("LineMap", station, (5.4, 1.45, 56.03), world=True, rot=(0, 180, 0),
          components=[mesh("box", "signCaseMat", (2.5, 1.3, 0.05))])
    part(s, "LineMapFace", "LineMap", (0, 0, -0.026), (2.4, 1.2, 1), "lineMapMat", shape="plane", emissive=0.15)
    # Pipes along the walls over the tracks, and bundles of cable under them.
    for side, x in (("West", -2.05), ("East", 24.45)):
        for k, (y, d, mat) in enumerate([(3.55, 0.22, "pipeMat"), (3.25, 0.14, "pipeMat"), (2.95, 0.05, "darkMat"),
                                         (2.88, 0.04, "cableMat")]):
            # In 8 m lengths, so each length takes the lamps near it.
            for j in range(12):
                s.obj(f"Pipe{side}{k}_{j}", station, (x + (0.04 * k if side == "West" else -0.04 * k), y, 34 + 8 * j),
                      world=True, rot=(90, 0, 0),
                      components=[model("Mesh/pipe" if d > 0.1 else "Mesh/cable", mat, size=(d, 8, d))])
    for k, x in enumerate((6.0, 14.0)):
        s.obj(f"CableTray{k}", station, (x, 3.88, 78), world=True,
              components=[mesh("box", "benchMetalMat", (0.3, 0.05, 44))])
    # A line of ticket gates across the south end, before the way out: cabinets with their flaps
    # folded open, and a wide lane in the middle on the walk to the exit.
    for k, (x0, x1) in enumerate([(6.9, 7.2), (7.95, 8.25), (9.0, 9.3), (10.7, 11.0), (11.75, 12.05), (12.8, 13.1)]):
        g = s.obj(f"TicketGate{k}", station, ((x0 + x1) / 2, FLOOR, 57.4), world=True,
                  components=[collider("box", (x1 - x0, 1.0, 1.2), centre=(0, 0.5, 0))])
        part(s, f"TicketGate{k}Body", g, (0, 0.5, 0), (x1 - x0, 1.0, 1.2), "gateMat")
        part(s, f"TicketGate{k}Top", g, (0, 1.01, 0), (x1 - x0 + 0.02, 0.03, 1.22), "signCaseMat")
        part(s, f"TicketGate{k}Reader", g, (0, 1.04, 0.4), (x1 - x0 - 0.1, 0.04, 0.22), "gateLampMat",
             emissive=0.8)
        for side in (-1, 1):
            if (k == 0 and side < 0) or (k == 5 and side > 0):
                continue  # the ends of the line have no lane beside them
            part(s, f"TicketGate{k}Flap{side + 1}", g, (side * ((x1 - x0) / 2 + 0.015), 0.65, -0.1),
                 (0.02, 0.5, 0.45), "glassMat")

    # The two trains. They never move: the station slides past them.
    for n, (xc, door_x, base) in enumerate([(0.0, 1.6, "Base1"), (22.0, 20.4, "Base2")], start=1):
        x0, x1 = xc - 1.6, xc + 1.6
        z0, z1, zd = 66.0, 90.0, 78.0
        train = s.obj(f"Train{n}", None, (xc, 0, 0))
        door_side = 1 if door_x > xc else -1
        far_x = xc - door_side * 1.6
        # Walls with windows: a low and a high band, and posts between the windows.
        for side, x in (("Far", far_x), ("Near", door_x)):
            xa, xb = (x - 0.05, x + 0.05)
            box_between(s, f"Train{n}{side}Low", train, (xa, FLOOR, z0), (xb, 0.5, z1), "trainMat",
                        tiling=(6, 1, 1))
            box_between(s, f"Train{n}{side}High", train, (xa, 1.7, z0), (xb, 2.5, z1), "trainMat",
                        tiling=(6, 1, 1))
            posts = [z0, 70, 74, 82, 86, z1] if side == "Near" else [z0, 70, 74, 78, 82, 86, z1]
            for i, zp in enumerate(posts):
                za, zb = max(z0, zp - 0.3), min(z1, zp + 0.3)
                box_between(s, f"Train{n}{side}Post{i}", train, (xa, 0.5, za), (xb, 1.7, zb), "trainMat")
            if side == "Near":
                # The doorway (z 77.2..78.8) has posts beside it up to the high band.
                box_between(s, f"Train{n}DoorPostA", train, (xa, FLOOR, 76.9), (xb, 1.7, 77.2), "trainMat")
                box_between(s, f"Train{n}DoorPostB", train, (xa, FLOOR, 78.8), (xb, 1.7, 79.1), "trainMat")
        # The low band of the near wall has a gap for the doorway.
        for o in s.objects:
            if o["id"] == f"Train{n}NearLow":
                s.objects.remove(o)
                s.ids.discard(o["id"])
                break
        box_between(s, f"Train{n}NearLowA", train, (door_x - 0.05, FLOOR, z0), (door_x + 0.05, 0.5, 77.2),
                    "trainMat", tiling=(3, 1, 1))
        box_between(s, f"Train{n}NearLowB", train, (door_x - 0.05, FLOOR, 78.8), (door_x + 0.05, 0.5, z1),
                    "trainMat", tiling=(3, 1, 1))
        box_between(s, f"Train{n}Roof", train, (x0, 2.5, z0), (x1, 2.6, z1), "trainMat", tiling=(1, 6, 1))
        box_between(s, f"Train{n}Ceiling", train, (x0 + 0.05, 2.45, z0), (x1 - 0.05, 2.5, z1), "carPanelMat",
                    solid=False)
        box_between(s, f"Train{n}EndA", train, (x0, FLOOR, z0 - 0.1), (x1, 2.5, z0), "trainMat")
        box_between(s, f"Train{n}EndB", train, (x0, FLOOR, z1), (x1, 2.5, z1 + 0.1), "trainMat")
        for i, zs in enumerate([68, 72, 84, 88]):
            box_between(s, f"Train{n}Seat{i}", train, (far_x - door_side * 0.6, FLOOR, zs - 1.2) if door_side > 0
                        else (far_x, FLOOR, zs - 1.2),
                        (far_x, FLOOR + 0.45, zs + 1.2) if door_side > 0 else (far_x + 0.6, FLOOR + 0.45, zs + 1.2),
                        "seatMat")
        car_interior(s, n, train, xc, door_x, far_x, door_side, z0, z1)
        # Boarding lamps, lit by the game: green strips along the car's floor while the player
        # stands where boarding counts, an amber strip on the doorway's sill while they stand in
        # the doorway, where it does not count yet.
        aboard = s.obj(f"Train{n}AboardLamps", train, (xc, FLOOR + 0.006, 78.0), world=True, active=False)
        for k, dx in enumerate((-0.85, 0.85)):
            part(s, f"Train{n}AboardLamp{k}", aboard, (dx, 0, 0), (0.07, 0.01, 21.0), "aboardLampMat", emissive=1.0)
        s.obj(f"Train{n}DoorwayLamp", train, (door_x - door_side * 0.09, FLOOR + 0.006, 78.0), world=True,
              active=False, components=[mesh("box", "doorwayLampMat", (0.1, 0.01, 1.5), emissive=1.0)])
        # Doors: closed at local (0, 0, 0) under a parent scaled so each leaf slides about 0.8 m.
        leaves = {}
        for leaf, zc in (("Right", 77.6), ("Left", 78.4)):
            track = s.obj(f"Train{n}{leaf}DoorTrack", train, (door_x + door_side * 0.08, 0.55, zc), world=True,
                          scale=(1, 1, 13.333))
            leaves[leaf] = s.obj(f"Train{n}{leaf}Door", track, (0, 0, 0),
                                 components=[mesh("box", "trainMat", (0.06, 2.1, 0.06)),
                                             collider("box", (0.06, 2.1, 0.06))])
        # The train's number where the player chooses: on the car side at each end, above the
        # doorway outside, and above it inside. A plane's front faces its local -z, so -90 faces +x.
        out_yaw = -90 * door_side
        plates = [("SideA", door_x + door_side * 0.06, 2.1, 71.5, out_yaw, 0.75),
                  ("SideB", door_x + door_side * 0.06, 2.1, 84.5, out_yaw, 0.75),
                  ("AboveDoor", door_x + door_side * 0.06, 2.1, 78.0, out_yaw, 0.6),
                  ("Inside", door_x - door_side * 0.06, 2.1, 78.0, -out_yaw, 0.6)]
        for plate, px, py, pz, yaw, size in plates:
            s.obj(f"Train{n}Number{plate}", train, (px, py, pz), rot=(0, yaw, 0), world=True,
                  components=[mesh("plane", f"trainNumber{n}Mat", (size, size, 1), emissive=0.35)])
        door_clip = ["Audio/door"]
        s.obj(base, train, (xc, FLOOR - 0.1, 78.0), world=True,
              components=[mesh("box", "trainInsideMat", (3.2, 0.2, 24.0), tiling=(2, 12, 1)),
                          collider("box", (3.2, 0.2, 24.0)),
                          collider("box", (3.0, 2.4, 23.6), trigger=True, centre=(0, 1.3, 0)),
                          # A car's ribbed floor over its frame.
                          step_surface((0, 1.3, 0), (3.2, 2.6, 24.0), [f"Audio/step_car_{k}" for k in (1, 2, 3)]),
                          *[voice(f"Audio/step_car_{k}", "caption.carsteps") for k in (1, 2, 3)],
                          audio(None, caption="caption.doorschime"),
                          voice("Audio/door", "caption.traindoors"),
                          {"kind": "metroManager", "fields": {"rightDoor": leaves["Right"], "leftDoor": leaves["Left"],
                                                              "arrAudio": door_clip}}])

    # The scenario itself: on an object of its own, with its sound source.
    s.obj("Scenario", None, (10, 1.5, 78), components=[
        audio(None, spatial=False),
        voice("Audio/preparation", "caption.stationchime"),
        voice("Audio/brakes", "caption.brakes"),
        voice("Audio/arrival", "caption.arrival"),
        voice("Audio/ride", "caption.ride"),
        voice("Audio/jolt", "caption.jolt"),
        {"kind": "ScenarioManager", "fields": {
            "platformLight": "PlatformLights", "exitLight": "ExitLights", "underwayLight": "UnderwayLights",
            "zombie": "zombie", "baby": "baby", "ghost": "ghost", "door": "door", "QueueMarker": "QueueMarker",
            "timeSign1": "timeSign1", "timeSign2": "timeSign2", "timeSign3": "timeSign3", "timeSign4": "timeSign4",
            "station": "Station", "abnomal3": "abnomal3", "exit": "exit", "arrAudio": scenario_clips,
            "poorMan": "poorMan", "dirtyMetroTex": "Image/train_dirty", "dirtyMetroMat": "trainMat",
            "cleanMetroTex": "Image/train_clean", "cleanMetroMat": "trainMat",
            "horrorMat": [f"posterMat{i}" for i in range(5)],
            "station01Mat": "sign1Mat", "station02Mat": "sign2Mat"}}])

    # The player: a capsule body with the camera at eye height.
    # It starts beside train 1's doors, looking down the platform toward the exit.
    s.obj("Player", None, (5.5, FLOOR + 0.9, 80.0), rot=(0, 165, 0), components=[
        collider("capsule", (0.6, 1.8, 0.6), radius=0.3, height=1.8),
        {"kind": "Body", "fields": {"motion": "dynamic", "mass": 70, "friction": 0.0, "restitution": 0.0,
                                    "keepAwake": True, "uprightOnly": True}},
        audio(None, volume=0.8, caption="caption.footsteps"),
        *[voice(f"Audio/footstep_run{k}", "caption.running") for k in ("", "_2", "_3")],
        {"kind": "PlayerController", "fields": {"respawnPoint": [5.5, FLOOR + 1.0, 80.0],
                                                "footstep": "Audio/footstep",
                                                "runningFootstep": "Audio/footstep_run",
                                                "footsteps": ["Audio/footstep", "Audio/footstep_2",
                                                              "Audio/footstep_3", "Audio/footstep_4"],
                                                "runningFootsteps": ["Audio/footstep_run", "Audio/footstep_run_2",
                                                                     "Audio/footstep_run_3"]}}])
    s.obj("PlayerCamera", "Player", (0, 0.7, 0), tag="MainCamera",
          components=[{"kind": "Camera", "fields": {"fieldOfView": 70}}, {"kind": "CameraRig"}])

    # The overlay: the exit panel (shown by the exit trigger), the fade image and the pause menu.
    # Every text, label and caption a player reads is a key of assets/text/texts.tsv, shown in the
    # player's language.
    s.obj("ExitUI", None, (0, 0, 0))
    # The exit panel ends the run: Play again goes straight into a fresh run, Quit leaves.
    s.obj("ExitCanvas", "ExitUI", (0, 0, 0), active=False, components=[
        {"kind": "OverlayImage", "fields": {"colour": [0.02, 0.02, 0.03, 0.85], "fullscreen": True, "order": 110}},
        {"kind": "Text", "fields": {"text": "exit.title", "size": 40}},
        {"kind": "EndScreen", "fields": {"playAgainButton": "PlayAgainButton", "quitButton": "QuitButton",
                                         "sceneName": "Ostwick"}}])
    for name, label in [("PlayAgainButton", "exit.playagain"), ("QuitButton", "menu.quit")]:
        s.obj(name, "ExitCanvas", (0, 0, 0), components=[{"kind": "Button", "fields": {"label": label}}])
    s.obj("FadeImage", "ExitUI", (0, 0, 0), components=[
        {"kind": "OverlayImage", "fields": {"colour": [0, 0, 0, 0], "fullscreen": True, "order": 100}}])

    # What the game tells the player as they play (written by the game): a caption low on the
    # screen, under a blank line half the screen tall (a space, written by the game too), and the
    # cues' own quiet speaker.
    s.obj("CueCaption", None, (0, 0, 0), active=False, components=[
        {"kind": "Text", "fields": {"text": "", "size": 277}},
        {"kind": "Text", "fields": {"text": "", "size": 26, "colour": [0.96, 0.95, 0.9, 1]}},
        {"kind": "Text", "fields": {"text": "", "size": 22, "colour": [0.85, 0.84, 0.8, 1]}}])
    s.obj("Cues", None, (10, 1.5, 78), components=[
        audio(None, spatial=False, volume=0.7),
        voice("Audio/cue_aboard", ""), voice("Audio/cue_right", ""), voice("Audio/cue_wrong", "")])

    s.obj("PauseManager", None, (0, 0, 0), components=[{"kind": "PauseManager"}])
    s.obj("SettingsScreen", None, (0, 0, 0), components=[{"kind": "SettingsScreen"}])
    s.obj("PauseMenu", None, (0, 0, 0), components=[{"kind": "Veld_UIPause", "fields": {
        "CursorVisibilityOnPause": 0, "CursorControlOnPause": 0,
        "CursorVisibilityOnContinue": 1, "CursorControlOnContinue": 1,
        "PauseScreen": "PauseScreen", "SettingsScreen": "SettingsScreen",
        "ContinueButton": "ContinueButton", "SettingsButton": "SettingsButton",
        "MainMenuButton": "MainMenuButton", "ExitGameButton": "ExitGameButton"}}])
    s.obj("PauseScreen", "PauseMenu", (0, 0, 0), components=[
        {"kind": "OverlayImage", "fields": {"colour": [0, 0, 0, 0.6], "fullscreen": True, "order": 50}},
        {"kind": "Text", "fields": {"text": "pause.title", "size": 48}}])
    for name, label in [("ContinueButton", "pause.continue"), ("SettingsButton", "menu.settings"),
                        ("MainMenuButton", "pause.mainmenu"), ("ExitGameButton", "pause.exitgame")]:
        s.obj(name, "PauseScreen", (0, 0, 0), components=[{"kind": "Button", "fields": {"label": label}}])

    # The title screen opens the windowed game over the live station: the name, the rules in
    # four lines, the anomalies found over all runs (three lines) and the best run so far (the
    # panel's last text), both written by the game, and the
    # buttons. It has a settings screen of its own, so closing it comes back here.
    s.obj("TitleSettingsScreen", None, (0, 0, 0), components=[{"kind": "SettingsScreen"}])
    # Its music plays while it holds the game, over the station's sound waiting beneath it.
    s.obj("TitleMenu", None, (0, 0, 0), components=[
        audio("Audio/title", spatial=False, loop=True, volume=0.7, caption="caption.titlemusic",
              over_screens=True, fade_out=1.5),
        {"kind": "TitleScreen", "fields": {
            "screen": "TitleScreen", "startButton": "StartButton", "settingsButton": "TitleSettingsButton",
            "quitButton": "TitleQuitButton", "settingsScreen": "TitleSettingsScreen", "music": "TitleMenu"}}])
    rules = ["title.rule1", "title.rule2", "title.rule3", "title.rule4"]
    s.obj("TitleScreen", "TitleMenu", (0, 0, 0), active=False, components=[
        {"kind": "OverlayImage", "fields": {"colour": [0.01, 0.01, 0.02, 0.62], "fullscreen": True, "order": 60}},
        {"kind": "Text", "fields": {"text": "title.name", "size": 84, "colour": [0.95, 0.93, 0.88, 1]}}]
        + [{"kind": "Text", "fields": {"text": line, "size": 24, "colour": [0.82, 0.82, 0.8, 1]}} for line in rules]
        + [{"kind": "Text", "fields": {"text": "", "size": 20, "colour": [0.82, 0.70, 0.42, 1]}} for _ in range(3)]
        + [{"kind": "Text", "fields": {"text": "", "size": 22, "colour": [0.95, 0.78, 0.35, 1]}}])
    for name, label in [("StartButton", "title.start"), ("TitleSettingsButton", "menu.settings"),
                        ("TitleQuitButton", "menu.quit")]:
        s.obj(name, "TitleScreen", (0, 0, 0), components=[{"kind": "Button", "fields": {"label": label}}])
    contact_shadows(s)
    baked_light(s, lights_file)
    bot_markers(s)
    return s


# Where the autoplay bot walks: places on the platform, in the underway and in the trains, named
# for what they are. World positions with the station at rest (the bot walks only then); the bot
# reads their x and z, and keeps the order it visits them in and how long it dwells at each.
BOT_MARKERS = [
    ("BotCrossWalk", (10, FLOOR, 79.5)),            # the walk from door to door, past the ramp
    ("BotMachineFront", (16.2, FLOOR, 86.1)),        # before the vending machine
    ("BotMachinePush", (17.2, FLOOR, 86.1)),         # pushing into its front
    ("BotMachineBack", (16.0, FLOOR, 86.1)),         # a step back from it
    ("BotBesideRampSouth", (12.5, FLOOR, 79.5)),     # beside the ramp's opening
    ("BotBesideRampNorth", (12.5, FLOOR, 64.5)),
    ("BotRampTop", (10, FLOOR, 63.5)),               # before the ramp down to the underway
    ("BotRampUpper", (10, -0.8, 67)),
    ("BotRampFoot", (10, -4.2, 77)),
    ("BotUnderway", (10, -4.5, 82)),                 # standing in the underway
    ("BotTrain1Approach", (8, FLOOR, 64)),           # where the walk to each train's doors turns
    ("BotTrain2Approach", (12, FLOOR, 64)),
    ("BotTrain1DoorOutside", (3.2, FLOOR, 78)),      # before each train's doors, inside them, its seat
    ("BotTrain1DoorInside", (1.2, FLOOR, 78)),
    ("BotTrain1Seat", (0.0, FLOOR, 78)),
    ("BotTrain2DoorOutside", (18.8, FLOOR, 78)),
    ("BotTrain2DoorInside", (20.8, FLOOR, 78)),
    ("BotTrain2Seat", (22.0, FLOOR, 78)),
    ("BotExitAisle", (10, FLOOR, 62)),               # the aisle to the exit, its passage, its trigger
    ("BotExitPassage", (10, FLOOR, 58)),
    ("BotExitTrigger", (10, FLOOR, 47)),
]


def bot_markers(s):
    """The bot's markers: empty objects under "BotMarkers", a top-level object at the origin, so
    that each marker's local position is its world position."""
    s.obj("BotMarkers", None, (0, 0, 0))
    for name, pos in BOT_MARKERS:
        s.obj(name, "BotMarkers", pos)


# The volume the station's lamp light is baked into, in world coordinates with the station at
# rest: the hall from tunnel wall to tunnel wall, underway to ceiling, exit to the north end. Cells
# of 0.3 m, the floor's top on a layer of cell centres, so floors take no light from below.
BAKE_LO = (-2.5, FLOOR - 5 * 0.3 - 0.15, 34.0)
BAKE_CELLS = (92, 21, 234)
BAKE_CELL = 0.3


def baked_light(s, lights_file):
    """Gives the station its baked light: the description the asset generator bakes (the lamps
    that carry a baked group, the still boxes that shade them) and the component that tells the
    renderer where the volume lies. Everything in the station's own space."""
    objs = {o["id"]: o for o in s.objects}
    # What the scenario shows, hides or turns casts no baked shadow.
    changing = {"zombie", "baby", "ghost", "door", "timeSign1", "timeSign2", "timeSign3", "timeSign4",
                "abnomal3", "exit", "poorMan"}

    def station_part(oid):
        while oid in objs:
            if oid in changing or objs[oid].get("active") is False:
                return False
            if objs[oid].get("parent") == "Station":
                return True
            oid = objs[oid].get("parent")
        return False

    sx, sy, sz = STATION_AT
    local = lambda p: (p[0] - sx, p[1] - sy, p[2] - sz)
    lines = ["# The station's lamps and the boxes that shade them, in the station's own space:",
             "# written by tools/scenegen/make_scene.py, baked by ostwick_assetgen into Image/light_volume."]
    # Its picture holds the layers side by side: no wider or taller than every GLES 3 driver takes.
    assert BAKE_CELLS[0] * BAKE_CELLS[1] <= 2048 and BAKE_CELLS[2] <= 2048
    extent = tuple(n * BAKE_CELL for n in BAKE_CELLS)
    lo = local(BAKE_LO)
    lines.append("volume " + " ".join(f"{v:g}" for v in (*[round(v, 4) for v in lo], *[round(v, 4) for v in extent],
                                                           *BAKE_CELLS)))
    for o in s.objects:
        for c in o.get("components", []):
            f = c["fields"] if c["kind"] == "Light" else {}
            if "bakedGroup" in f:
                at = local(s.world_of(o["id"]))
                lines.append("lamp {} {:g} {:g} {:g} {:g} {:g} 1.2".format(f["bakedGroup"], *[round(v, 4) for v in at],
                                                                             f["intensity"], f["range"]))
    for o in s.objects:
        if not station_part(o["id"]):
            continue
        yaw = o.get("rotation", (0, 0, 0))
        if yaw[0] or yaw[2] or yaw[1] % 90 or any(v != 1 for v in o.get("scale", (1, 1, 1))):
            continue
        comps = o.get("components", [])
        mr = next((c["fields"] for c in comps if c["kind"] == "MeshRenderer"), None)
        solid = next((c["fields"] for c in comps if c["kind"] == "Collider" and not c["fields"].get("trigger")
                      and c["fields"].get("shape") == "box"), None)
        if mr and mr.get("shape") == "box" and not mr.get("emissive") and o.get("parent") == "Station":
            size, centre = mr["size"], mr.get("centre", (0, 0, 0))
        elif solid and not mr:
            size, centre = solid["size"], solid.get("centre", (0, 0, 0))
        else:
            continue
        if min(size) < 0.02:
            continue  # paint on the floor (the edge lines, the numbers) shades nothing, and would sit over its own light
        if yaw[1] % 180:
            size = (size[2], size[1], size[0])
            centre = (centre[2], centre[1], centre[0])
        at = local(s.world_of(o["id"]))
        c = (at[0] + centre[0], at[1] + centre[1], at[2] + centre[2])
        box = [c[k] - size[k] / 2 for k in range(3)] + [c[k] + size[k] / 2 for k in range(3)]
        lines.append("box " + " ".join(f"{round(v, 4):g}" for v in box))
    with open(lights_file, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    objs["Station"]["components"].append({"kind": "BakedLight", "fields": {
        "volume": "Image/light_volume", "origin": [round(v, 4) for v in lo], "size": [round(v, 4) for v in extent],
        "layers": BAKE_CELLS[1]}})


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    folder = os.path.normpath(os.path.join(here, "..", "..", "assets", "scenes"))
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        folder = sys.argv[2]  # scripts/check-scene writes a copy elsewhere to compare
    elif len(sys.argv) != 1:
        sys.exit("usage: make_scene.py [--out FOLDER]   (default: assets/scenes)")
    out = os.path.join(folder, "Ostwick.json")
    lights = os.path.splitext(out)[0] + ".lights"
    build(lights).dump(out)
    print("wrote", out)
    print("wrote", lights)
