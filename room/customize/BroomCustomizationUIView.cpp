/*
 * Turns ids and data rows handed in by the caller into models, tweens and panel text; it decides
 * nothing about ownership and stores nothing itself. The carousel and the accessory ring are
 * index-aligned lists, in which an empty reference keeps the place of a model that could not be
 * made. Carousel steps and the opening and closing flights record a tween in tweenAnimation, which
 * is what IsTweenPlaying reports; scaling and turning tweens are not recorded there.
 * InstantiateEquipedMods fixes slotCount, which the anchor choice, the ring's turn and the list
 * setup read, so it has to run before them. Start must likewise run before ResetView, which puts
 * the roots back where Start found them.
 */
#include "room/customize/BroomCustomizationUIView.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

namespace {
using engine::Quaternion;
using engine::Transform;
using engine::TweenPtr;
using engine::Vector3;

// The tween reads and writes through a Ref instead of the raw pointer because both lambdas run on
// later frames, when the transform may be gone. They then yield a default vector and write
// nothing. The three helpers below follow the same pattern.
TweenPtr LocalMove(Transform* t, Vector3 to, float seconds) {
  engine::Ref<Transform> ref(t);
  auto tw = engine::Tweens::To([ref] { return ref ? ref->localPosition() : Vector3(); },
                               [ref](Vector3 v) {
                                 if (ref) ref->SetLocalPosition(v);
                               },
                               to, seconds);
  tw->SetLink(t);
  return tw;
}

TweenPtr Move(Transform* t, Vector3 to, float seconds) {
  engine::Ref<Transform> ref(t);
  auto tw = engine::Tweens::To([ref] { return ref ? ref->position() : Vector3(); },
                               [ref](Vector3 v) {
                                 if (ref) ref->SetPosition(v);
                               },
                               to, seconds);
  tw->SetLink(t);
  return tw;
}

// The `local` flag picks the space for both reading and writing; the two have to agree, or the
// turn would start from an angle measured in another space than its target.
TweenPtr Rotate(Transform* t, Quaternion to, float seconds, bool local) {
  engine::Ref<Transform> ref(t);
  auto tw = engine::Tweens::To([ref, local] { return !ref ? Quaternion::identity() : (local ? ref->localRotation() : ref->rotation()); },
                               [ref, local](Quaternion q) {
                                 if (!ref) return;
                                 if (local) ref->SetLocalRotation(q);
                                 else ref->SetRotation(q);
                               },
                               to, seconds);
  tw->SetLink(t);
  return tw;
}

TweenPtr Scale(Transform* t, float to, float seconds) {
  engine::Ref<Transform> ref(t);
  auto tw = engine::Tweens::To([ref] { return ref ? ref->localScale() : Vector3(); },
                               [ref](Vector3 v) {
                                 if (ref) ref->SetLocalScale(v);
                               },
                               Vector3{to, to, to}, seconds);
  tw->SetLink(t);
  return tw;
}

void SetActive(engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

// Gives null for an index outside the list as well as for an empty reference, so callers need one
// null test and lists of any length are accepted.
Transform* Anchor(const std::vector<engine::Ref<Transform>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
}
}  // namespace

// The roots' order here must match the one in ResetView, since rootStarts_ pairs them by index
// alone.
void BroomCustomizationUIView::Start() {
  Transform* roots[4] = {saveSlotRoot.get(), broomEditRoot.get(), modEditRoot.get(), passiveSkillRoot.get()};
  for (int i = 0; i < 4; ++i) rootStarts_[i] = roots[i] ? roots[i]->localPosition() : Vector3();
  if (BroomInfoView* info = broomInfoView.get()) info->Init();
}

void BroomCustomizationUIView::OnDestroy() {
  // Only the tween recorded last is killed here; each tween is also linked to the transform it
  // drives.
  if (tweenAnimation) tweenAnimation->Kill();
}

void BroomCustomizationUIView::SetParam(const Param& param) {
  if (BroomInfoView* info = broomInfoView.get(); info && param.broomStatus) info->SetParam(*param.broomStatus, "");
  SetModParam(param.accessoryStatusList);
  // The first slot's row fills both the selected-slot panel and the list panel. It may be null,
  // for an empty slot or an empty list, and RowOrEmpty takes care of that.
  const AccessoryStatus* first = param.accessoryStatusList.empty() ? nullptr : param.accessoryStatusList[0];
  SetSelectedModInfoParam(first, 0, false);
  SetModListInfoParam(first);
}

// A missing helper, an unknown template and an empty prefab reference all end as null, so callers
// treat them alike.
engine::GameObject* BroomCustomizationUIView::MakeModel(const engine::PrefabRef* model, Transform* parent) {
  const engine::Prefab* prefab = model ? model->get() : nullptr;
  return prefab ? engine::Instantiate(*prefab, parent) : nullptr;
}

// The old model goes first, so a broom without a template leaves equipedBroom empty instead of
// showing the previous one. With a parent the model appears at once in its resting pose; without
// one it waits at the start anchor for PlayOpenAnimation to fly it in and attach it.
void BroomCustomizationUIView::InstantiateEquipedBroom(int broomId, bool withParent) {
  DestroyEquipedBroom();
  const BroomInstantiateHelper* helper = broomInstantiateHelper.get();
  Transform* parent = equipedBroomParent.get();
  engine::GameObject* broom = MakeModel(helper ? helper->GetBroomTemplate(broomId) : nullptr, withParent ? parent : nullptr);
  if (!broom) return;
  if (withParent) {
    broom->transform()->SetLocalPosition({0, 0, 0});
    if (Transform* rest = Anchor(animationTransforms, 1)) broom->transform()->SetRotation(rest->rotation());
  } else {
    if (Transform* start = Anchor(animationTransforms, 0))
      broom->transform()->SetPositionAndRotation(start->position(), start->rotation());
    // Without a parent the model does not inherit the parent's scale, so it takes that scale on
    // itself.
    if (parent) broom->transform()->SetLocalScale(parent->localScale());
  }
  equipedBroom = engine::Ref<engine::GameObject>(broom);
}

void BroomCustomizationUIView::DestroyEquipedBroom() {
  if (engine::GameObject* broom = equipedBroom.get()) engine::Object::Destroy(broom);
  equipedBroom = {};
}

// The models stand in a V with the front one at the origin: the first half goes back along +x, the
// rest along -x. With 5 brooms, offsets 0 to 4 give x = 0, 0.3, 0.6, -0.6, -0.3, and z is the
// absolute value of x. With an even count the one at the back stands on the +x side: of 4, offset
// 2 is at 0.6.
Vector3 BroomCustomizationUIView::CarouselPosition(int offset, int count) {
  if (offset <= count / 2) return {BroomSpacing * offset, 0, BroomSpacing * offset};
  const int back = count - offset;
  return {-BroomSpacing * back, 0, BroomSpacing * back};
}

void BroomCustomizationUIView::InstantiateBroomList(const std::vector<int>& broomIds, int front) {
  DestroyBroomList();
  const BroomInstantiateHelper* helper = broomInstantiateHelper.get();
  const int n = static_cast<int>(broomIds.size());
  for (int i = 0; i < n; ++i) {
    engine::GameObject* broom = MakeModel(helper ? helper->GetBroomTemplate(broomIds[static_cast<size_t>(i)]) : nullptr,
                                          broomsRoot.get());
    if (!broom) {
      // The empty entry keeps broomList in step with the owned brooms; skipping it would shift
      // every later index.
      broomList.push_back({});
      continue;
    }
    Transform* t = broom->transform();
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(Quaternion::Euler(0, 180, 90));
    // C++ keeps the sign in a remainder, hence the added n. With n = 5 and front = 2, broom 0
    // gives -2, then 3, and so stands at x = -0.6.
    t->SetLocalPosition(CarouselPosition(((i - front) % n + n) % n, n));
    broomList.push_back(engine::Ref<Transform>(t));
  }
}

void BroomCustomizationUIView::DestroyBroomList() {
  for (auto& t : broomList)
    if (t) engine::Object::Destroy(t->gameObject());
  broomList.clear();
}

// These tweens are not recorded, so IsTweenPlaying says nothing about them.
void BroomCustomizationUIView::ScaleBrooms(int index) {
  for (int i = 0; i < static_cast<int>(broomList.size()); ++i)
    if (Transform* t = broomList[static_cast<size_t>(i)].get()) Scale(t, i == index ? FrontBroomScale : 1.0f, 0.5f);
}

// Each model moves to the place its neighbour holds now. With `next`, model i takes the place of i
// - 1, so when 0 is in front, 1 comes forward and 0 goes to the place of n - 1. Places are read
// from the models, not computed, so a step begun during another would take positions halfway along
// as its targets.
void BroomCustomizationUIView::RotateBrooms(int index, bool next) {
  (void)index;
  const int n = static_cast<int>(broomList.size());
  if (n == 0) return;
  std::vector<Vector3> now(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    if (Transform* t = broomList[static_cast<size_t>(i)].get()) now[static_cast<size_t>(i)] = t->localPosition();
  for (int i = 0; i < n; ++i) {
    Transform* t = broomList[static_cast<size_t>(i)].get();
    if (!t) continue;
    const int neighbour = next ? (i - 1 + n) % n : (i + 1) % n;
    // Each pass overwrites the handle, so the last model's tween stands for the whole step; this
    // works because all of them last 0.5 seconds.
    tweenAnimation = LocalMove(t, now[static_cast<size_t>(neighbour)], 0.5f);
  }
}

// Everything is switched on first, so models hidden for an earlier front come back.
void BroomCustomizationUIView::SetBroomActives(int index) {
  const int n = static_cast<int>(broomList.size());
  for (auto& t : broomList)
    if (t) t->gameObject()->SetActive(true);
  if (n <= NumOfDisplayBroom) return;
  // Hides the n - 5 brooms furthest from the front and keeps the front one and two on either side.
  // With n = 8 and index 0, k runs from 0 to 2 and hides 3, 4 and 5, leaving 6, 7, 0, 1 and 2.
  for (int k = 0; k <= n - 6; ++k)
    if (Transform* t = broomList[static_cast<size_t>((index + 3 + k) % n)].get()) t->gameObject()->SetActive(false);
}

void BroomCustomizationUIView::SetBroomParam(const BroomStatus& broom, const std::string& page) {
  if (BroomInfoView* info = broomInfoView.get()) info->SetParam(broom, page);
}

void BroomCustomizationUIView::PlayAnimation(AnimationName name) {
  // The enumerator's name is the key handed to the player, so renaming one changes which animation
  // is asked for.
  if (auto* player = animationPlayer.get()) player->Play(std::string(engine::EnumName(name)));
}

// Expects the broom from InstantiateEquipedBroom without a parent. Without a broom or a rest
// anchor nothing plays, and the parent is not switched on here either.
void BroomCustomizationUIView::PlayOpenAnimation() {
  engine::GameObject* broom = equipedBroom.get();
  Transform* rest = Anchor(animationTransforms, 1);
  if (!broom || !rest) return;
  Transform* t = broom->transform();
  Rotate(t, rest->rotation(), broomAnimationDuration, false);
  tweenAnimation = Move(t, rest->position(), broomAnimationDuration);
  engine::Ref<engine::Transform> parent = equipedBroomParent;
  engine::Ref<engine::Transform> moved(t);
  tweenAnimation->OnStart([parent] {
    if (parent) parent->gameObject()->SetActive(true);
  });
  // The broom joins the parent only after landing. It has to be attached by the time the board
  // closes, because PlayCloseAnimation moves the parent, not the broom.
  tweenAnimation->OnComplete([parent, moved] {
    if (parent && moved) moved->SetParent(parent.get(), true);
  });
}

// Runs in two stages chained by completion callbacks: every accessory model moves to the broom's
// parent, and the last to arrive starts the parent's flight back to anchor 0. If the view, the
// parent or that anchor is gone by then, the chain stops and `onClosed` is not called.
void BroomCustomizationUIView::PlayCloseAnimation(std::function<void()> onClosed) {
  Transform* parent = equipedBroomParent.get();
  if (!parent) return;
  std::vector<Transform*> mods;
  for (auto& m : equipedModList)
    if (m) mods.push_back(m->transform());
  if (mods.empty()) return;
  engine::Ref<BroomCustomizationUIView> self(this);
  engine::Ref<Transform> parentRef(parent);
  // The count is shared because each model's callback holds its own copy of the lambda. With 3
  // models it goes 2, 1, 0, and only the third arrival starts the flight.
  auto left = std::make_shared<std::size_t>(mods.size());
  auto broomBack = [self, parentRef, onClosed = std::move(onClosed)] {
    BroomCustomizationUIView* view = self.get();
    Transform* p = parentRef.get();
    if (!view || !p) return;
    Transform* start = Anchor(view->animationTransforms, 0);
    if (!start) return;
    Rotate(p, Quaternion::Euler(BroomFromRotation), view->broomAnimationDuration, false);
    view->tweenAnimation = Move(p, start->position(), view->broomAnimationDuration);
    engine::Ref<engine::GameObject> edited = view->editedRoot;
    view->tweenAnimation->OnStart([edited] { SetActive(edited.get(), false); });
    view->tweenAnimation->OnComplete([onClosed] {
      if (onClosed) onClosed();
    });
  };
  for (Transform* m : mods) {
    tweenAnimation = Move(m, parent->position(), modsAnimationDuration);
    tweenAnimation->OnComplete([left, broomBack] {
      if (--*left == 0) broomBack();
    });
  }
}

void BroomCustomizationUIView::ResetView() {
  Transform* roots[4] = {saveSlotRoot.get(), broomEditRoot.get(), modEditRoot.get(), passiveSkillRoot.get()};
  for (int i = 0; i < 4; ++i)
    if (roots[i]) roots[i]->SetLocalPosition(rootStarts_[i]);
  if (CategoryButton* wheel = categoryButton.get()) wheel->Reset();
  // Brings the selected slot's model back from ModBigSize; hidden models are scaled too, so they
  // are right when shown again.
  for (auto& m : equipedModList)
    if (m) Scale(m->transform(), ModNormalSize, 0.5f);
  if (Transform* parent = equipedBroomParent.get()) parent->gameObject()->SetActive(true);
  SetActive(broomCustomizeOnly.get(), false);
  if (engine::Collider* c = selectBroomCostomizesCollider.get()) c->SetEnabled(true);
  HideFocus(0);
  HideFocus(1);
}

// ---------------------------------------------------------------- accessories

const std::vector<engine::Ref<Transform>>& BroomCustomizationUIView::Anchors() const {
  // Any count other than 4 or 5 uses the three-slot set, which the clamp in InstantiateEquipedMods
  // leaves for 3 alone.
  if (slotCount == 4) return broomMod4slot;
  if (slotCount == 5) return broomMod5slot;
  return broomMod3slot;
}

void BroomCustomizationUIView::InstantiateEquipedMods(const std::vector<std::uint8_t>& ids, int slots) {
  DestroyEquipedMods();
  // Set before Anchors() is called, since that picks its set by slotCount.
  slotCount = std::clamp(slots, MinSlotCount, MaxSlotCount);
  const auto& anchors = Anchors();
  const ModInstantiateHelper* helper = modInstantiateHelper.get();
  // Whole degrees: -120, -90, -72.
  const int step = -360 / std::max(1, slots);
  for (int k = 0; k < slotCount; ++k) {
    const int id = k < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(k)] : 0;
    // An empty slot still gets a model, that of accessory 1, which is hidden below. It holds the
    // slot's pose for ReplaceEquipedMod to copy and gives PlayCloseAnimation something to move
    // even when nothing is equipped.
    engine::GameObject* mod = MakeModel(helper ? helper->GetModTemplate(id == 0 ? 1 : id) : nullptr, Anchor(anchors, k));
    if (mod) {
      mod->transform()->SetLocalPosition({0, 0, 0});
      mod->transform()->SetLocalScale({ModNormalSize, ModNormalSize, ModNormalSize});
      // This turn is the opposite of the ring's in RotateModSlot: with 5 slots, model 2 gets -144
      // degrees and the ring turns to 144 when slot 2 is chosen.
      mod->transform()->SetLocalRotation(Quaternion::Euler(0, static_cast<float>(step * k), 0));
      if (id == 0) mod->SetActive(false);
    }
    // Pushed even when null, so that an index in this list is always a slot number.
    equipedModList.push_back(engine::Ref<engine::GameObject>(mod));
  }
  // Each anchor set is switched through the parent of its first anchor, so the anchors of one set
  // belong under a common parent. Only the set matching slotCount stays on.
  auto parentOf = [](const std::vector<engine::Ref<Transform>>& set) -> engine::GameObject* {
    Transform* first = set.empty() ? nullptr : set[0].get();
    return first && first->parent() ? first->parent()->gameObject() : nullptr;
  };
  SetActive(parentOf(broomMod3slot), slotCount == 3);
  SetActive(parentOf(broomMod4slot), slotCount == 4);
  SetActive(parentOf(broomMod5slot), slotCount == 5);
}

void BroomCustomizationUIView::DestroyEquipedMods() {
  for (auto& m : equipedModList)
    if (m) engine::Object::Destroy(m.get());
  equipedModList.clear();
}

void BroomCustomizationUIView::HideEquipedMods() {
  for (auto& m : equipedModList) SetActive(m.get(), false);
}

void BroomCustomizationUIView::ReplaceEquipedMod(int slot, int accessoryId) {
  if (slot < 0 || slot >= static_cast<int>(equipedModList.size())) return;
  auto& place = equipedModList[static_cast<size_t>(slot)];
  if (accessoryId == 0) {
    // The model is hidden, not destroyed, so its pose is still there for the next accessory put on
    // this slot.
    SetActive(place.get(), false);
    return;
  }
  const ModInstantiateHelper* helper = modInstantiateHelper.get();
  engine::GameObject* mod = MakeModel(helper ? helper->GetModTemplate(accessoryId) : nullptr, Anchor(Anchors(), slot));
  // Without a template the slot keeps its old model.
  if (!mod) return;
  if (engine::GameObject* old = place.get()) {
    // The pose is copied before the old model is destroyed. The local scale comes along too, so a
    // replacement on the selected slot keeps its enlarged size, or whatever size a running tween
    // has reached.
    mod->transform()->SetPosition(old->transform()->position());
    mod->transform()->SetLocalScale(old->transform()->localScale());
    mod->transform()->SetRotation(old->transform()->rotation());
    engine::Object::Destroy(old);
  }
  place = engine::Ref<engine::GameObject>(mod);
}

// The target is an absolute local angle, not a step from the current one, so repeated calls do not
// add up. With 4 slots, slot 3 gives 270 degrees.
void BroomCustomizationUIView::RotateModSlot(int slot) {
  if (Transform* ring = modSlotRoot.get())
    Rotate(ring, Quaternion::Euler(0, (360.0f / static_cast<float>(slotCount)) * static_cast<float>(slot), 0),
           ModSlotRotateDuration, true);
}

void BroomCustomizationUIView::ScaleModSlot(int slot) {
  for (int k = 0; k < static_cast<int>(equipedModList.size()); ++k)
    if (engine::GameObject* m = equipedModList[static_cast<size_t>(k)].get())
      Scale(m->transform(), k == slot ? ModBigSize : ModNormalSize, 0.5f);
}

void BroomCustomizationUIView::SetModParam(const std::vector<const AccessoryStatus*>& rows) {
  if (BroomInfoView* info = broomInfoView.get()) info->SetModSkillIcons(rows);
  if (ModSlotListView* names = modSlotListView.get()) names->SetModNames(rows);
}

void BroomCustomizationUIView::SetSelectedModInfoParam(const AccessoryStatus* row, int slot, bool animate) {
  if (ModSlotListView* names = modSlotListView.get()) names->SetInfoViewParam(ModSlotListView::RowOrEmpty(row), slot, animate);
}

void BroomCustomizationUIView::SetModListInfoParam(const AccessoryStatus* row) {
  if (ModInfoView* info = modListInfoView.get()) info->SetParam(ModSlotListView::RowOrEmpty(row));
}

// Accessory ids start at 1, so id 0, the empty slot, becomes index -1 and yields null like an id
// past the end.
ModListSlot* BroomCustomizationUIView::ListSlot(int accessoryId) const {
  const int i = accessoryId - 1;
  return i >= 0 && i < static_cast<int>(modListSlots.size()) ? modListSlots[static_cast<size_t>(i)].get() : nullptr;
}

// Works in two passes, and the order matters: the first marks every entry as owned or empty, the
// second overwrites the equipped ones with ModSet. Run the other way round, the first pass would
// wipe the equipped marks.
void BroomCustomizationUIView::InitModListSlotsState(const std::vector<int>& owned,
                                                     const std::vector<std::uint8_t>& equipped) {
  for (int i = 0; i < static_cast<int>(modListSlots.size()); ++i)
    if (ModListSlot* slot = modListSlots[static_cast<size_t>(i)].get())
      slot->ChangeState(std::find(owned.begin(), owned.end(), i + 1) != owned.end() ? ModListSlot::State::Normal
                                                                                     : ModListSlot::State::Empty);
  bool any = false;
  for (std::uint8_t id : equipped) {
    if (id == 0) continue;
    any = true;
    ChangeStateModListSlotView(id, ModListSlot::State::ModSet);
  }
  // The button is only ever switched off here; with something equipped it keeps the state it had,
  // so showing it is up to the caller.
  if (!any) SetActiveResetButton(false);
  if (ModSlotListView* names = modSlotListView.get()) names->SetModSlotCount(slotCount);
}

void BroomCustomizationUIView::ChangeStateModListSlotView(int accessoryId, ModListSlot::State state) {
  if (accessoryId == 0) return;
  if (ModListSlot* slot = ListSlot(accessoryId)) slot->ChangeState(state);
}

// Touches only entries marked ModSet, so accessories that are not owned stay Empty.
void BroomCustomizationUIView::ResetStateModListSlotView() {
  for (auto& slot : modListSlots)
    if (slot && slot->CurrentState() == ModListSlot::State::ModSet) slot->ChangeState(ModListSlot::State::Normal);
}

void BroomCustomizationUIView::SetActiveResetButton(bool active) {
  if (ModListSlot* reset = modListResetButton.get()) reset->gameObject()->SetActive(active);
}

void BroomCustomizationUIView::SetModSlotLine(int slot) {
  if (slot < 0 || slot >= static_cast<int>(equipedModList.size())) return;
  engine::GameObject* model = equipedModList[static_cast<size_t>(slot)].get();
  ModSlotListView* names = modSlotListView.get();
  // The model's position is read once, at the call. During a turn of the ring that is a point
  // along the way, not the slot's final place.
  if (model && names) names->SetInfoViewLine(ModInfoView::LineIconPosition::Right, model->transform()->position());
}

void BroomCustomizationUIView::SetModListLine(int listIndex) {
  ModListSlot* slot = ListSlot(listIndex + 1);
  ModInfoView* panel = modListInfoView.get();
  if (slot && panel) panel->SetLine(ModInfoView::LineIconPosition::Bottom, slot->transform()->position());
}

void BroomCustomizationUIView::MoveModTutorialFocusPosition(int accessoryId) {
  TutorialFocus* focus = tutorialFocuses.size() > 1 ? tutorialFocuses[1].get() : nullptr;
  ModListSlot* slot = ListSlot(accessoryId);
  if (!focus || !slot) return;
  Transform* s = slot->transform();
  // The offset is turned by the slot's rotation, so the focus sits 0.02 along the slot's own z
  // axis however the board faces.
  focus->transform()->SetPosition(s->position() + s->rotation() * Vector3{0, 0, 0.02f});
}

void BroomCustomizationUIView::ShowFocus(int i) {
  if (i < 0 || i >= static_cast<int>(tutorialFocuses.size())) return;
  if (TutorialFocus* f = tutorialFocuses[static_cast<size_t>(i)].get()) {
    // Switched on here because HideFocus leaves the object inactive.
    f->gameObject()->SetActive(true);
    f->ChangeState(TutorialFocus::State::Open);
  }
}

void BroomCustomizationUIView::CloseFocus(int i) {
  if (i < 0 || i >= static_cast<int>(tutorialFocuses.size())) return;
  // Only asks for the closing state and leaves the object active; HideFocus is the one that
  // removes it at once.
  if (TutorialFocus* f = tutorialFocuses[static_cast<size_t>(i)].get()) f->ChangeState(TutorialFocus::State::Close);
}

void BroomCustomizationUIView::HideFocus(int i) {
  if (i < 0 || i >= static_cast<int>(tutorialFocuses.size())) return;
  if (TutorialFocus* f = tutorialFocuses[static_cast<size_t>(i)].get()) f->gameObject()->SetActive(false);
}

// Lists the designers' data alone; slotCount, the model lists and the tween are run-time state and
// stay out. The quoted names are the keys under which values are exchanged, so a renamed member
// should keep its key unless the stored data changes with it.
void BroomCustomizationUIView::Fields(engine::Archive& ar) {
  ar("broomAnimationDuration", broomAnimationDuration);
  ar("modsAnimationDuration", modsAnimationDuration);
  ar("broomInstantiateHelper", broomInstantiateHelper);
  ar("modInstantiateHelper", modInstantiateHelper);
  ar("animationPlayer", animationPlayer);
  ar("saveSlotRoot", saveSlotRoot);
  ar("broomEditRoot", broomEditRoot);
  ar("modEditRoot", modEditRoot);
  ar("passiveSkillRoot", passiveSkillRoot);
  ar("animationTransforms", animationTransforms);
  ar("categoryButton", categoryButton);
  ar("broomInfoView", broomInfoView);
  ar("modListInfoView", modListInfoView);
  ar("modSlotListView", modSlotListView);
  ar("modListSlots", modListSlots);
  ar("modListResetButton", modListResetButton);
  ar("broomMod3slot", broomMod3slot);
  ar("broomMod4slot", broomMod4slot);
  ar("broomMod5slot", broomMod5slot);
  ar("broomCustomizeOnly", broomCustomizeOnly);
  ar("broomsRoot", broomsRoot);
  ar("broomListArrowIcon", broomListArrowIcon);
  ar("modSlotRoot", modSlotRoot);
  ar("modSlotArrowIcon", modSlotArrowIcon);
  ar("equipedBroomParent", equipedBroomParent);
  ar("selectBroomCostomizesCollider", selectBroomCostomizesCollider);
  ar("editedRoot", editedRoot);
  ar("tutorialFocuses", tutorialFocuses);
}

ENGINE_REGISTER_COMPONENT(BroomCustomizationUIView)
