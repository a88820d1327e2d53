"""The shop's part of the private room's documents (imported by room_scenes.py): the shop
manager, the shopkeeper standing in the room, the shop board on the room's shop object, and
the list row template PF_ShopList_ListItem."""

import broomdoc as bd

SHOP_TAG = "MyRoom/Shop"
# ShopRayTargetObject types, by name (types 2 to 8).
TAB_BROOM, TAB_MOD, TAB_AVATAR, TAB_MAGIC_STONE = "TabBroom", "TabMod", "TabAvatar", "TabMagicStone"
LIST_ITEM, BUY_BUTTON, GO_BROOM_CUSTOM = "ListItem", "BuyButton", "GoBroomCustomButton"
ROW_WIDTH, ROW_HEIGHT, ROW_DEPTH = 0.7, 0.12, 0.02
LIST_RANGE = 0.84  # seven rows
ROW_STATES = ["Selected", "Deselected", "Selected_Green", "Deselected_Green", "Selected_Gray", "Unselectable"]
BOARD_STATES = ["MyRoomContentOpen", "MyRoomContentClose", "ShelfOpen", "ShelfClose", "ConfirmButtonIn",
                "ConfirmButtonOut"]
ROW_TEMPLATE = "PF_ShopList_ListItem"
OBJECT = "ShopObject"
BOARD = OBJECT + "/Board"
# (name, ray-target type, index of its new-product mark)
TABS = [("TabBroom", TAB_BROOM, 0), ("TabMod", TAB_MOD, 1), ("TabAvatar", TAB_AVATAR, None),
        ("TabMagicStone", TAB_MAGIC_STONE, 2)]


def hit(size, ray_type, center=(0, 0, 0)):
    """A collider of the board that the wand's pointer sees, marked with its ray-target type."""
    return {"name": "Hit", "tag": SHOP_TAG, "layer": 5, "components": [
        {"type": "BoxCollider", "size": list(size), "center": list(center)},
        {"type": "ShopRayTargetObject", "rayType": ray_type}]}


def sprite(name, sprite_name, position=None, active=True):
    o = {"name": name, "components": [bd.sprite_renderer(sprite_name)]}
    if position:
        o["position"] = position
    if not active:
        o["active"] = False
    return o


def row_template(rs):
    root = ROW_TEMPLATE
    icon = {"name": "ItemIcon", "position": [0.07, -0.06, -0.005], "components": [
        {"type": "SpriteRenderer"},
        {"type": "ItemIconView", "iconSpriteRenderer": f"{root}/ItemIcon",
         "broomSprites": rs.sprites("SP_Item_Broom", rs.BROOM_COUNT, 1),
         "modSprites": rs.sprites("SP_Item_Mod", rs.ACCESSORY_COUNT, 1)}]}
    rank = rs.rank_view(root)
    rank["position"] = [0.6, -0.06, -0.005]
    view = dict({"type": "ShopListItemView", "animationPlayer": root, "bgSprite": f"{root}/BG",
                 "itemIconView": f"{root}/ItemIcon", "rankView": f"{root}/Rank", "newIconSprite": f"{root}/New",
                 "lockSprite": f"{root}/Lock", "soldOutIconSprite": f"{root}/SoldOut"},
                **rs.pair_refs("nameText", f"{root}/Name"))
    return {"name": root, "components": [
        {"type": "Animator", "stateLengths": {s: 0.2 for s in ROW_STATES}},
        {"type": "AnimationPlayer", "animator": root},
        view],
        "children": [sprite("BG", "SP_ShopList_Row", [ROW_WIDTH / 2, -ROW_HEIGHT / 2, 0]), icon, rank] +
        rs.text_pair("Name", [0.15, -0.06, -0.005]) +
        [sprite("New", "SP_Shop_New", [0.02, -0.02, -0.006], active=False),
         sprite("Lock", "SP_Shop_Lock", [0.5, -0.06, -0.006], active=False),
         sprite("SoldOut", "SP_Shop_SoldOut", [0.5, -0.06, -0.006], active=False),
         hit((ROW_WIDTH, ROW_HEIGHT, ROW_DEPTH), LIST_ITEM, (ROW_WIDTH / 2, -ROW_HEIGHT / 2, 0))]}


def detail_view(rs):
    root = f"{BOARD}/Detail"
    gauges = []
    for i, g in enumerate(("Speed", "Acceleration", "Handling")):
        o = rs.gauge(g, [-0.1, -0.1 - 0.04 * i, -0.005])
        o["components"] = [dict({"type": "BroomStatusView", "gaugeSprites": rs.gauge_refs(root, g)},
                                **rs.pair_refs("statusName", f"{root}/{g}/StatusName"))]
        gauges.append(o)
    rank = rs.rank_view(root)
    rank["position"] = [0.12, 0.12, -0.005]
    component = dict({"type": "ShopItemDetailView", "bgSpriteRenderer": f"{root}/BG", "rankIconView": f"{root}/Rank",
                      "statusViewSpeed": f"{root}/Speed", "statusViewAcceleration": f"{root}/Acceleration",
                      "statusViewHandling": f"{root}/Handling", "hanSpriteRenderer": f"{root}/Han"},
                     **rs.pair_refs("title", f"{root}/Title"), **rs.pair_refs("body", f"{root}/Body"))
    return {"name": "Detail", "position": [0.4, 0.05, 0], "components": [component],
            "children": [sprite("BG", "SP_ShopDetail_BG")] + rs.text_pair("Title", [-0.15, 0.12, -0.005]) +
            rs.text_pair("Body", [-0.15, 0.05, -0.005]) + [rank] + gauges +
            [sprite("Han", "SP_ShopDetail_Han", [0.1, 0.0, -0.006], active=False)]}


def buy_button(rs):
    root = f"{BOARD}/BuyButton"
    component = dict({"type": "BuyButtonView", "ombraPSprite": "SP_Currency_OmbraPoint",
                      "magicStoneSprite": "SP_Currency_MagicStone", "bgSpriteRenderer": f"{root}/BG",
                      "bgNumSpriteRenderer": f"{root}/NumberBG", "iconSpriteRenderer": f"{root}/Icon"},
                     **rs.pair_refs("labelText", f"{root}/Label"), **rs.pair_refs("priceText", f"{root}/Price"))
    return {"name": "BuyButton", "position": [0.4, -0.35, 0], "components": [component],
            "children": [sprite("BG", "SP_ShopBuy_BG"), sprite("NumberBG", "SP_ShopBuy_NumberBG", [0.05, -0.04, -0.003]),
                         sprite("Icon", "SP_Currency_OmbraPoint", [-0.05, -0.04, -0.005])] +
            rs.text_pair("Label", [0, 0.02, -0.005]) + rs.text_pair("Price", [0.05, -0.04, -0.005]) +
            [hit((0.3, 0.14, 0.02), BUY_BUTTON)]}


def tab(name, ray_type, mark, x):
    children = [sprite("BG", "SP_ShopTab_" + name)]  # the tab is its picture
    if mark is not None:
        children.append(sprite("New", "SP_Shop_New", [0.06, 0.03, -0.006], active=False))
    children.append(hit((0.17, 0.08, 0.02), ray_type))
    return {"name": name, "position": [x, 0.5, 0], "children": children}


def board(rs):
    path = BOARD
    tabs = [tab(n, t, mark, -0.5 + 0.18 * i) for i, (n, t, mark) in enumerate(TABS)]
    marks = [None, None, None]
    for n, _, mark in TABS:
        if mark is not None:
            marks[mark] = f"{path}/Tabs/{n}/New"
    go_custom = {"name": "GoBroomCustomButton", "position": [0.4, 0.5, 0], "children": [
        sprite("BG", "SP_ShopGoCustomize"), rs.localised_label("Label", "MENU_SHOP_GO_TO_BROOM_CUSTOM", [0, 0, -0.005]),
        hit((0.3, 0.08, 0.02), GO_BROOM_CUSTOM)]}
    # The list's rows hang from its top-left corner, 0.35 m left of its centre.
    shop_list = {"name": "List", "position": [-0.2, -0.05, 0], "components": [
        {"type": "ShopListViewScroller"},
        {"type": "ShopListView", "itemTemplates": [f"templates/room/{ROW_TEMPLATE}"], "scroller": f"{path}/List",
         "range": LIST_RANGE}]}
    view = {"type": "ShopUIView", "broomInstantiateHelper": "BroomInstantiateHelper",
            "modInstantiateHelper": "ModInstantiateHelper", "tradlo": f"{path}/Tradlo",
            "itemPreviewPosition": f"{path}/PreviewAnchor", "itemDetailView": f"{path}/Detail",
            "shopListView": f"{path}/List", "buyButtonView": f"{path}/BuyButton", "shopListArrowIcon": f"{path}/ListArrow",
            "newIconSprites": marks,
            "tutorialFocuses": [f"{path}/Focus_TabMod", f"{path}/Focus_BuyButton", f"{path}/Focus_ConfirmButton"],
            "animationPlayer": path}
    return {"name": "Board", "components": [
        {"type": "Animator", "stateLengths": {s: 0.3 for s in BOARD_STATES}},
        {"type": "AnimationPlayer", "animator": path}, view],
        "children": [{"name": "Tabs", "children": tabs}, go_custom, shop_list, detail_view(rs), buy_button(rs),
                     {"name": "Tradlo", "position": [-0.45, -0.3, 0.1],
                      "components": [bd.mesh_renderer("SM_Tradlo", "M_Tradlo", material_first=True)]},
                     {"name": "PreviewAnchor", "position": [0.4, 0.25, -0.1]},
                     sprite("ListArrow", "SP_ShopList_Arrow", [-0.2, -0.5, -0.005], active=False),
                     rs.tutorial_focus("Focus_TabMod", f"{path}/Focus_TabMod", [-0.32, 0.5, -0.01]),
                     rs.tutorial_focus("Focus_BuyButton", f"{path}/Focus_BuyButton", [0.4, -0.35, -0.01]),
                     rs.tutorial_focus("Focus_ConfirmButton", f"{path}/Focus_ConfirmButton", [0.4, -0.35, -0.012])]}


def extend_room(objects, locale, rs):
    """Fills in the room's shop object and adds the shop manager and the shopkeeper."""
    shop = next(o for o in objects if o["name"] == OBJECT)
    shop["components"].append({"type": "ShopUIController", "animationPlayer": OBJECT, "titleRootObject": f"{OBJECT}/Title",
                               "uxRootObject": f"{OBJECT}/UX", "menuVFX": f"{OBJECT}/MenuVFX",
                               "closeButton": f"{OBJECT}/CloseButton", "shopManager": "ShopManager",
                               "view": BOARD, "tradloAudioSource": "Tradlo", "myRoomTradlo": "Tradlo"})
    shop["children"].append(board(rs))
    objects.append({"name": "ShopManager", "components": [{"type": "ShopManager"}]})
    objects.append({"name": "Tradlo", "position": [2.9, 0.0, 1.9], "components": [
        bd.mesh_renderer("SM_Tradlo", "M_Tradlo", material_first=True),
        {"type": "AudioSource", "spatialBlend": 1.0, "playOnAwake": False}]})


def templates(rs):
    return [row_template(rs)]
