"""The shop's part of the private room's documents (imported by room_scenes.py)."""


def shop_objects(locale):
    """Objects the shop adds to the room master scene."""
    return [{"name": "ShopManager", "components": [{"type": "ShopManager"}]}]
