#!/usr/bin/env python3
"""Writes the opening and the ending:
  assets/video/Movie_Opening.json                     the opening video (its length)
  assets/scenes/MS_Opning_ja_JP.json, _en_US.json      the screen, the book, the white in front of the eyes
  assets/scenes/MS_Ending_SinglePlayer_ja_JP.json, _en_US.json
                                                      the credits, the supporters, the slideshow, the logo,
                                                      the avatar's photo
The credits and supporters' texts are written here in both languages; each text is spaced so
that its first line enters the view from below as its scroll starts and its last line leaves
the view at the top as its scroll ends.
Run from anywhere:  python3 tools/cinema_assets.py [--out FOLDER]   (FOLDER instead of assets/)
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
sys.path.insert(0, HERE)
import broomdoc as bd  # noqa: E402
from story_script import CAST  # noqa: E402

SCENES = os.path.join(bd.ASSETS, "scenes")
VIDEO = os.path.join(bd.ASSETS, "video")
LOCALES = ("ja_JP", "en_US")

# ---- the opening ----

OPENING_VIDEO = "Movie_Opening"
# The book flies in at 61.7 s, the white is full at 65.7 s; the last seconds are white with
# the video's sound fading before the first talk.
OPENING_SECONDS = 68.0


def opening_scene():
    return {"objects": [
        {"name": "OpningManager", "components": [{
            "type": "OpningManager", "videoPlayer": "Screen", "screen": "Screen", "isDebugMode": False,
            "book": "Book", "fadeOutWhite": "FadeOutWhite",
            "fadeOutAnimationTime": 0.5, "fadeInAnimationTime": 3.5,
            "bookStartPosition": [0, 0.8, 2], "bookStartRotation": [60, 180, 0],
            "bookEndPosition": [0, 1.2, 0.95], "bookEndRotation": [80, 180, 0],
            "fadeOutAnimationPart2Time": 3.0}]},
        # A wide screen in front of the player, 16:9, invisible until the video is ready.
        {"name": "Screen", "position": [0, 1.5, 6], "scale": [8.0, 4.5, 1], "components": [
            {"type": "VideoPlayer", "clip": OPENING_VIDEO, "prepareSeconds": 0.5},
            bd.mesh_renderer("MD_Quad", "M_OpeningScreen")]},
        {"name": "Book", "position": [0, 0.8, 2], "components": [
            bd.mesh_renderer("MD_MagicBook", "M_MagicBook")]},
        # Follows the head, just in front of the eyes, so the white fills the view.
        {"name": "FadeOutWhite", "tag": "TrackingObject/Head", "position": [0, 0, 0.3], "scale": [2, 2, 1],
         "components": [{"type": "SpriteRenderer", "sprite": "SP_White", "color": [1, 1, 1, 0]}]},
    ]}


# ---- the ending ----

SCROLL_START_Y = -131.4
SCROLL_END_Y = 148.5
TEXT_DISTANCE = 20.0     # the texts stand this far in front of the player
HEAD_HEIGHT = 1.2        # eye height the view is worked out for
VIEW_HALF_HEIGHT = TEXT_DISTANCE * math.tan(math.radians(90 / 2))  # the rig's camera sees 90 degrees
FONT_SIZE = 1.6
TEXT_X = -7.0            # the texts stand left of the slideshow
IMAGE_COUNT = 20
HAIRS = 4
SKINS = 3

CONTRIBUTORS = ("プロジェクトの貢献者のみなさん", "the project's contributors")

CREDIT_ROLES = [
    ("エンジン", "Engine"),
    ("ゲームプログラム", "Game code"),
    ("飛行とプレイヤー", "Flight and the player rig"),
    ("レース", "Races"),
    ("ゴースト退治", "Ghost hunts"),
    ("マイルームとメニュー", "The private room and menus"),
    ("ストーリーとシナリオ", "Story and script"),
    ("チュートリアル", "Tutorial"),
    ("オープニングとエンディング", "Opening and ending"),
    ("オンライン", "Online play"),
    ("ツール", "Tools"),
    ("テスト", "Tests"),
    ("データとレベルデザイン", "Data and level design"),
    ("音楽と効果音のデータ", "Music and sound data"),
]

# What the game is built on and owes an attribution: every package scripts/setup.sh installs
# that ends up in the game, read from that list so that a new library cannot go uncredited.
# (name, licence), or (Japanese name, English name, licence).
PACKAGE_CREDITS = {
    "nlohmann-json3-dev": ("JSON for Modern C++ (nlohmann/json)", "MIT License"),
    "libcpp-httplib-dev": ("cpp-httplib", "MIT License"),
    "libbullet-dev": ("Bullet Physics (動的バウンディングボリューム木)", "Bullet Physics (dynamic bounding-volume tree)",
                      "zlib License"),
    "libenet-dev": ("ENet", "MIT License"),
    "libsdl2-dev": ("SDL 2 (Simple DirectMedia Layer)", "zlib License"),
    "libepoxy-dev": ("libepoxy", "MIT License"),
    "libfreetype-dev": ("FreeType", "FreeType License (FTL)"),
    "libharfbuzz-dev": ("HarfBuzz", "MIT License"),
    "fonts-ipafont-gothic": ("IPAゴシック フォント", "IPA Gothic font", "IPA Font License Agreement v1.0"),
    "fonts-dejavu-core": ("DejaVu フォント", "DejaVu fonts", "Bitstream Vera Fonts License"),
    "libassimp-dev": ("Open Asset Import Library (assimp)", "BSD 3-Clause License"),
    "libpng-dev": ("libpng", "PNG Reference Library License version 2"),
    "libopenal-dev": ("OpenAL Soft", "GNU LGPL 2.1"),
    "libsndfile1-dev": ("libsndfile", "GNU LGPL 2.1"),
    "libopenxr-dev": ("OpenXR SDK (ローダー)", "OpenXR SDK (loader)", "Apache License 2.0"),
}
# Packages that build or test the game and are not part of it.
BUILD_ONLY = {"g++", "cmake", "ninja-build", "git", "pkg-config", "libgtest-dev", "libgmock-dev", "googletest",
              "libbenchmark-dev", "clang", "libclang-rt-14-dev", "python3", "xvfb", "xauth"}
# Linked into every build of the game, whatever the package list says.
ALWAYS = [("GNU C++ 標準ライブラリ (libstdc++)", "GNU C++ standard library (libstdc++)",
           "GPL-3.0 with the GCC Runtime Library Exception")]


def setup_packages():
    with open(os.path.join(ROOT, "scripts", "setup.sh"), encoding="utf-8") as f:
        text = f.read()
    names = []
    for line in text[text.index("packages=(") + len("packages=("):].splitlines():
        words = line.split("#")[0].split()
        if words == [")"]:
            return names
        names += words
    raise SystemExit("cinema_assets.py: scripts/setup.sh has no end to its package list")


def libraries():
    out = []
    for name in setup_packages():
        if name in BUILD_ONLY:
            continue
        if name not in PACKAGE_CREDITS:
            raise SystemExit("cinema_assets.py: scripts/setup.sh installs %s: add its credit and licence to "
                             "PACKAGE_CREDITS (or BUILD_ONLY if the game does not ship it)" % name)
        out.append(PACKAGE_CREDITS[name])
    return out + ALWAYS


def credits_lines(locale):
    ja = locale == "ja_JP"
    lines = ["スタッフ" if ja else "Credits", ""]
    for role in CREDIT_ROLES:
        lines += [role[0] if ja else role[1], CONTRIBUTORS[0] if ja else CONTRIBUTORS[1], ""]
    lines += ["制作" if ja else "Made by", CONTRIBUTORS[0] if ja else CONTRIBUTORS[1]]
    return lines


def library_entry(entry, ja):
    if len(entry) == 2:
        name, licence = entry
    else:
        name = entry[0] if ja else entry[1]
        licence = entry[2]
    return [name, ("ライセンス: " if ja else "Licence: ") + licence,
            "Copyright (c) 著作者のみなさん" if ja else "Copyright (c) its authors"]


def supporters_lines(locale):
    ja = locale == "ja_JP"
    lines = ["このゲームを支えるオープンソース" if ja else "Built on open source", ""]
    for entry in libraries():
        lines += library_entry(entry, ja) + [""]
    lines += ["各ライブラリのライセンス全文はそれぞれのパッケージにあります" if ja else "Each library's full licence text comes with its package",
              "", "", "キャスト" if ja else "Cast", ""]
    for cid, key, tag, ja_name, en_name, template in CAST:
        if cid == 0:
            continue
        lines += [ja_name if ja else en_name, ""]
    lines += ["", "そして、見習い魔女のあなた" if ja else "And you, the apprentice witch", "", "",
              "遊んでくれてありがとう！" if ja else "Thank you for playing!"]
    return lines


def scroll_text(name, component, lines):
    """The scrolling object and its text below it, spaced to the view (see the module's note)."""
    view_bottom = HEAD_HEIGHT - VIEW_HALF_HEIGHT
    view_top = HEAD_HEIGHT + VIEW_HALF_HEIGHT
    # First glyphs' top at the view's bottom at the start; last baseline at the view's top at the end.
    offset = view_bottom - SCROLL_START_Y - 0.7 * FONT_SIZE
    span = SCROLL_END_Y + offset - view_top
    line_spacing = span / ((len(lines) - 1) * 1.2 * FONT_SIZE)
    return {"name": name, "position": [TEXT_X, SCROLL_START_Y, TEXT_DISTANCE], "components": [{
        "type": component, "startYPosition": SCROLL_START_Y, "endYPosition": SCROLL_END_Y,
        "totalTimeToFinish": 120.0}], "children": [
        {"name": "Text", "position": [0, round(offset, 4), 0], "components": [{
            "type": "TextMesh", "fontSize": FONT_SIZE, "alignment": 1, "lineSpacing": round(line_spacing, 6),
            "text": "\n".join(lines)}]}]}


# The slideshow's pictures: moments of the story, in the order they happen.
IMAGES = ["Prologue", "QuibAndTheBook", "FirstFlight", "MirtAtTheCup", "GretholdeArrives", "ClockTower",
          "Harbour", "NightTownGhosts", "PelvaTheHunter", "OrvyWorld", "Fairground", "StarlightParade",
          "LostForest", "SelkasLore", "TheStorm", "BriscasChallenge", "TheSummit", "TheCup", "AllSeven",
          "TheLumethRelit"]
assert len(IMAGES) == IMAGE_COUNT


def image_object(i, name):
    # Two pictures overlap while one fades out and the next in: they alternate sides a little.
    x = 6.0 + (0.6 if i % 2 else -0.6)
    return {"name": "EndingImage_%02d" % (i + 1), "active": True, "position": [x, HEAD_HEIGHT, TEXT_DISTANCE],
            "scale": [12.8, 7.2, 1], "components": [
                {"type": "MeshRenderer", "mesh": "MD_Quad", "material": "M_EndingImage_%02d_%s" % (i + 1, name)},
                {"type": "EndingImage", "addAlpha": 1.0, "decreaseAlpha": 1.0}]}


def photo_sprites():
    return ["SP_EndingPhoto_Hair%d_Skin%d" % (h, s) for h in range(HAIRS) for s in range(SKINS)]


def ending_scene(locale):
    images = [image_object(i, n) for i, n in enumerate(IMAGES)]
    return {"objects": [
        {"name": "EndingManager", "components": [{
            "type": "EndingManager", "endingText": "EndingText", "endingImageManager": "EndingImageManager",
            "endingTextBacker": "EndingTextBacker", "endingLogo": "EndingLogo", "endingPhoto": "EndingPhoto"}]},
        scroll_text("EndingText", "EndingText", credits_lines(locale)),
        scroll_text("EndingTextBacker", "EndingTextBacker", supporters_lines(locale)),
        {"name": "EndingImageManager", "components": [{
            "type": "EndingImageManager", "imageDisplayTime": 5.0,
            "endingImageArray": ["EndingImageManager/" + o["name"] for o in images]}], "children": images},
        {"name": "EndingLogo", "position": [0, HEAD_HEIGHT + 0.3, 6], "components": [
            {"type": "SpriteRenderer", "sprite": "TX_Logo_JP" if locale == "ja_JP" else "TX_Logo_EN",
             "color": [1, 1, 1, 0]},
            {"type": "EndingLogo", "totalTimeToFinish": 7.0, "animationTime": 2.0}]},
        {"name": "EndingPhoto", "components": [{
            "type": "EndingPhoto", "totalTimeToFinish": 10.0, "animationTime": 2.0,
            "spriteArray": photo_sprites(), "backerSprite": "SP_EndingPhoto_Special",
            "photo": "EndingPhoto/Photo"}], "children": [
            {"name": "Photo", "position": [0, HEAD_HEIGHT, 4], "scale": [2.4, 1.8, 1], "components": [
                {"type": "SpriteRenderer", "color": [1, 1, 1, 0]}]}]},
    ]}


def write(path, data):
    bd.write_json(path, data, indent=1)


def main():
    video, scenes = VIDEO, SCENES
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        video, scenes = os.path.join(sys.argv[2], "video"), os.path.join(sys.argv[2], "scenes")
    write(os.path.join(video, OPENING_VIDEO + ".json"), {"name": OPENING_VIDEO, "length": OPENING_SECONDS})
    for locale in LOCALES:
        write(os.path.join(scenes, "MS_Opning_%s.json" % locale), opening_scene())
        write(os.path.join(scenes, "MS_Ending_SinglePlayer_%s.json" % locale), ending_scene(locale))
    print("opening and ending written")


if __name__ == "__main__":
    main()
