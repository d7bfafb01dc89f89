#!/usr/bin/env python3
"""Writes the sample skeletal models of the built-in resources: one for every
unit of resources/master/Units.json and every enemy of UnitEnemies.json (by
their skeleton image id, as the battle names them:
Templates/CharaMotion/chara_<id>.json), the Bastion's
(Templates/Bastion/bastion_1.json), and the sheet of flat-coloured parts that
their skins name (Templates/CharaMotion/chara_parts.png with its .sprites
table).

The models are our own demo data, drawn simply: a body in one hue per model, a
head, two legs, an arm holding a sword, a bow or a staff, and the fire point
"ArrowExit" at the weapon's tip; the Bastion is a bearer with a banner on a
pole. Every model has the motions the battle plays (Wait, Run, Revive, Damage,
Charge, Attack) and a Dead one. Run it again after adding a unit or an enemy;
it rewrites the files it makes and leaves others alone.

    tools/make-sample-skeletons.py [RESOURCES_FOLDER]
"""
import importlib.util
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("sample_pictures", os.path.join(HERE, "local-server",
                                                                                "make-sample-pictures.py"))
pictures = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(pictures)

CELL_W, CELL_H = 32, 48
PARTS = ["head", "limb", "sword", "bow", "staff", "pole", "banner"]
ATLAS = "chara_parts"
UNIT_SIZE = (80, 120)
BASTION_SIZE = (120, 200)


def image_id(row):
    """The skeleton image id the battle builds the model path from: the
    SkeletonImageName when it is a number other than 0, else the ImageName,
    else the unit's own id."""
    for name in (row.get("SkeletonImageName", ""), row.get("ImageName", "")):
        try:
            value = int(name)
        except ValueError:
            continue
        if value != 0:
            return value
    return row["UnitId"]


def models(master):
    """(image id, weapon, body sprite) of every unit and enemy, in table order,
    each image id once."""
    with open(os.path.join(master, "Units.json"), encoding="utf-8") as f:
        units = json.load(f)
    with open(os.path.join(master, "UnitRarityStatuses.json"), encoding="utf-8") as f:
        rarities = json.load(f)
    with open(os.path.join(master, "UnitEnemies.json"), encoding="utf-8") as f:
        enemies = json.load(f)
    ranged = {r["UnitId"] for r in rarities if r["AttackRangeType"] == 2}
    found = []
    for row in units:
        found.append((image_id(row), "bow" if row["UnitId"] in ranged else "sword"))
    for row in enemies:
        found.append((image_id(row), "staff" if row["AttackRangeType"] == 2 else "sword"))
    seen, result = set(), []
    for ident, weapon in found:
        if ident not in seen:
            seen.add(ident)
            result.append((ident, weapon, f"body_{len(result)}"))
    return result


def part_pixel(name, body_colour):
    """The pixel function of one cell of the sheet."""
    clear = (0, 0, 0, 0)

    def body(x, y):
        edge = x < 2 or y < 2 or x >= CELL_W - 2 or y >= CELL_H - 2
        colour = pictures.mix(body_colour, (0, 0, 0), 0.45) if edge else body_colour
        return colour + (255,)

    def head(x, y):
        d = math.hypot(x - CELL_W / 2 + 0.5, y - 16 + 0.5) / 14
        if d > 1.0 or y >= 32:
            return clear
        return pictures.mix((250, 220, 190), (255, 255, 255), max(0.0, 0.4 - d)) + (255,)

    def bar(width, colour):
        return lambda x, y: (colour + (255,)) if abs(x - CELL_W / 2 + 0.5) < width / 2 else clear

    def bow(x, y):
        # An arc open to the right with its string.
        dx, dy = x - 6, y - CELL_H / 2
        on_arc = abs(math.hypot(dx / 18, dy / 22) - 1.0) < 0.09 and dx > 0
        return ((120, 80, 40, 255) if on_arc else ((230, 230, 230, 255) if x == 8 else clear))

    def banner(x, y):
        if y >= 36:
            return clear
        return ((200, 40, 50) if (x // 8 + y // 12) % 2 == 0 else (240, 200, 60)) + (255,)

    return {
        "head": head,
        "limb": bar(10, (90, 70, 60)),
        "sword": bar(4, (200, 210, 220)),
        "bow": bow,
        "staff": bar(6, (110, 60, 140)),
        "pole": bar(4, (120, 90, 50)),
        "banner": banner,
    }.get(name, body)


def parts_sheet(model_list):
    names = [body for _, _, body in model_list] + PARTS
    colours = [pictures.hue(i, len(model_list), 0.65, 0.85) for i in range(len(model_list))]
    cells = [part_pixel(name, colours[i] if i < len(colours) else (0, 0, 0)) for i, name in enumerate(names)]
    image = pictures.sheet(CELL_W, CELL_H, len(names), lambda i, x, y: cells[i](x, y))
    return image, pictures.sprites_table(names, CELL_W, CELL_H)


def key(time, **values):
    return dict(time=round(time, 3), **values)


def rotate(*pairs):
    return [key(t, value=v) for t, v in pairs]


def move(*triples):
    return [key(t, x=x, y=y) for t, x, y in triples]


def walker(spread, neck, leg_width, body_sprite, body_size, head_size):
    """The bones and skin both kinds of model share: a hip over two legs, a body
    and a head."""
    bones = [
        {"name": "root"},
        {"name": "hip", "parent": "root", "y": 40},
        {"name": "leg_back", "parent": "hip", "x": -spread},
        {"name": "leg_front", "parent": "hip", "x": spread},
        {"name": "body", "parent": "hip"},
        {"name": "head", "parent": "body", "y": neck},
    ]
    leg = {"leg": {"sprite": "limb", "y": -20, "width": leg_width, "height": 40}}
    skin = {
        "leg_back": leg,
        "leg_front": leg,
        "body": {"body": {"sprite": body_sprite, "y": body_size[1] // 2 - 2, "width": body_size[0],
                          "height": body_size[1]}},
        "head": {"head": {"sprite": "head", "y": 10, "width": head_size[0], "height": head_size[1]}},
    }
    return bones, skin


def slots_of(names):
    """Slots in draw order, each on the bone of its name showing the attachment
    its skin gives it first."""
    attachment = {"leg_back": "leg", "leg_front": "leg"}
    return [{"name": n, "bone": n, "attachment": attachment.get(n, n)} for n in names]


def stride(duration, swing):
    """The legs of one walking step: swinging against each other."""
    half = duration / 2
    return {
        "leg_front": {"rotate": rotate((0, swing), (half, -swing), (duration, swing))},
        "leg_back": {"rotate": rotate((0, -swing), (half, swing), (duration, -swing))},
    }


def unit_skeleton(body_sprite, weapon):
    width, height = UNIT_SIZE
    weapon_sprite = {"sword": (weapon, 8, 44), "bow": (weapon, 20, 44), "staff": (weapon, 8, 52)}[weapon]
    bones, skin = walker(8, 44, 12, body_sprite, (36, 48), (32, 48))
    bones += [
        {"name": "arm", "parent": "body", "x": 6, "y": 34, "rotation": -20},
        {"name": "weapon", "parent": "arm", "y": -26},
        {"name": "ArrowExit", "parent": "weapon", "y": weapon_sprite[2] // 2, "follower": True},
    ]
    slots = slots_of(["leg_back", "body", "head", "leg_front", "weapon", "arm"])
    skin["arm"] = {"arm": {"sprite": "limb", "y": -13, "width": 10, "height": 28}}
    skin["weapon"] = {"weapon": {"sprite": weapon_sprite[0], "width": weapon_sprite[1], "height": weapon_sprite[2]}}
    step = 0.6
    bob = move((0, 0, 0), (step / 4, 0, 3), (step / 2, 0, 0), (step * 3 / 4, 0, 3), (step, 0, 0))
    animations = {
        "Wait": {"duration": 1.2, "bones": {
            "body": {"translate": move((0, 0, 0), (0.6, 0, 2), (1.2, 0, 0))},
            "arm": {"rotate": rotate((0, 0), (0.6, 4), (1.2, 0))}}},
        "Run": {"duration": step, "bones": dict(stride(step, 25), **{
            "hip": {"translate": bob},
            "arm": {"rotate": rotate((0, -15), (step / 2, 15), (step, -15))}})},
        "Revive": {"duration": step / 2, "bones": dict(stride(step / 2, 35), **{
            "body": {"rotate": rotate((0, -12))},
            "arm": {"rotate": rotate((0, 30))}})},
        "Damage": {"duration": 0.4, "bones": {
            "body": {"rotate": rotate((0, 0), (0.1, 15), (0.4, 0))},
            "head": {"rotate": rotate((0, 0), (0.1, 10), (0.4, 0))}}},
        "Charge": {"duration": 0.4, "bones": {
            "arm": {"rotate": rotate((0, 0), (0.4, 110))},
            "body": {"rotate": rotate((0, 0), (0.4, 6))}}},
        "Attack": {"duration": 0.5, "bones": {
            "arm": {"rotate": rotate((0, 110), (0.2, -40), (0.5, 0))},
            "body": {"rotate": rotate((0, 6), (0.2, -8), (0.5, 0))}}},
        "Dead": {"duration": 0.6, "bones": {
            "hip": {"rotate": rotate((0, 0), (0.6, 90)), "translate": move((0, 0, 0), (0.6, 0, -28))}},
            "slots": {"weapon": {"attachment": [key(0.3, name=None)]}}},
    }
    return skeleton(width, height, bones, slots, skin, animations)


def bastion_skeleton(body_sprite):
    width, height = BASTION_SIZE
    bones, skin = walker(10, 50, 14, body_sprite, (44, 56), (36, 54))
    bones += [
        {"name": "pole", "parent": "body", "x": 22, "y": 30},
        {"name": "banner", "parent": "pole", "x": 26, "y": 110},
    ]
    slots = slots_of(["leg_back", "pole", "banner", "body", "head", "leg_front"])
    skin["pole"] = {"pole": {"sprite": "pole", "y": 60, "width": 8, "height": 160}}
    skin["banner"] = {"banner": {"sprite": "banner", "width": 52, "height": 40}}
    step = 0.8
    animations = {
        "Wait": {"duration": 1.6, "bones": {"banner": {"rotate": rotate((0, 0), (0.8, 4), (1.6, 0))}}},
        "Run": {"duration": step, "bones": dict(stride(step, 20), banner={
            "rotate": rotate((0, 0), (step / 2, 6), (step, 0))})},
        "Revive": {"duration": step / 2, "bones": stride(step / 2, 30)},
        "Damage": {"duration": 0.4, "bones": {
            "body": {"rotate": rotate((0, 0), (0.1, 12), (0.4, 0))},
            "pole": {"rotate": rotate((0, 0), (0.1, 10), (0.4, 0))}}},
        # The Bastion does not fight; raising and waving the banner stands in.
        "Charge": {"duration": 0.4, "bones": {"pole": {"rotate": rotate((0, 0), (0.4, 15))}}},
        "Attack": {"duration": 0.5, "bones": {"pole": {"rotate": rotate((0, 15), (0.25, -10), (0.5, 0))}}},
        "Dead": {"duration": 0.8, "bones": {
            "pole": {"rotate": rotate((0, 0), (0.8, -80))},
            "hip": {"translate": move((0, 0, 0), (0.8, 0, -20))}}},
    }
    return skeleton(width, height, bones, slots, skin, animations)


def skeleton(width, height, bones, slots, skin, animations):
    return {
        "format": "quarn-skeleton",
        "version": 1,
        "width": width,
        "height": height,
        "atlas": ATLAS,
        "bones": bones,
        "slots": slots,
        "skins": {"default": skin},
        "animations": animations,
    }


def text(data):
    return (json.dumps(data, ensure_ascii=False, separators=(",", ":")) + "\n").encode()


def main():
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "resources")
    model_list = models(os.path.join(resources, "master"))
    chara = os.path.join(resources, "Templates", "CharaMotion")
    image, table = parts_sheet(model_list)
    pictures.write(chara, ATLAS + ".png", image)
    pictures.write(chara, ATLAS + ".sprites", table)
    for ident, weapon, body in model_list:
        pictures.write(chara, f"chara_{ident}.json", text(unit_skeleton(body, weapon)))
    pictures.write(os.path.join(resources, "Templates", "Bastion"), "bastion_1.json",
                   text(bastion_skeleton(model_list[0][2])))
    print(f"{len(model_list)} unit models and the Bastion written under {os.path.join(resources, 'Templates')}")


if __name__ == "__main__":
    main()
