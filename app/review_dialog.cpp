/*
 * Builds the dialog's tree of HUD objects once, hidden, then lets a component on the root show and
 * hide it. Each Update polls the review system and switches the dimmed child on or off to match. A
 * button sends its answer to that system and leaves the dialog alone, so the dialog closes when a
 * later Update finds the flow no longer waiting.
 */
#include "app/review_dialog.h"

#include "engine/sdk/review.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/hud_layout.h"

namespace rf::app {

namespace {

constexpr int kOnTop = 1000;  // above the game's HUD canvases

RectTransform& Place(GameObject& go, Vector2 pos, Vector2 size) {
  auto& r = go.AddComponent<RectTransform>();
  r.anchoredPosition = pos;
  r.sizeDelta = size;
  return r;
}

void Stretch(GameObject& go) {
  auto& r = go.AddComponent<RectTransform>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
}

Text& Caption(Engine& engine, GameObject& parent, const char* text, Vector2 size, int font) {
  GameObject& go = engine.CreateObject("Label", &parent.transform());
  Place(go, {0, 0}, size);
  auto& t = go.AddComponent<Text>();
  t.text = text;
  t.fontSize = font;
  t.alignment = TextAnchor::MiddleCenter;
  t.color = Color::white();
  // A label lies over its button, so it must not catch the pointer; the tap has to land on the
  // button's image.
  t.raycastTarget = false;
  return t;
}

void AnswerButton(Engine& engine, GameObject& panel, const char* name, Vector2 pos, Color colour,
                  bool submitted) {
  GameObject& go = engine.CreateObject(name, &panel.transform());
  Place(go, pos, {200, 70});
  auto& img = go.AddComponent<Image>();
  img.color = colour;
  img.cornerRadius = 16;
  // The review system is looked up at the tap, not captured here, so a tap without one does
  // nothing.
  go.AddComponent<Button>().onClick.AddListener([submitted] {
    if (auto* review = rf::engine().GetSystem<sdk::ReviewSdk>()) review->AnswerDialog(submitted);
  });
  Caption(engine, go, name, {200, 70}, 30);
}

}  // namespace

// This component sits on the root, which stays active. On the object it hides it would stop being
// updated and could not show the dialog again.
void ReviewDialog::Update() {
  auto* review = engine().GetSystem<sdk::ReviewSdk>();
  bool open = review && review->dialogOpen();
  if (dialog && dialog->activeSelf() != open) dialog->SetActive(open);
}

ReviewDialog& ShowReviewDialog(Engine& engine) {
  sdk::Review().interactive = true;
  GameObject& root = engine.CreateObject("ReviewDialog");
  engine.DontDestroyOnLoad(root);
  root.layer = 5;
  Stretch(root);
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = kOnTop;

  GameObject& dim = engine.CreateObject("Dialog", &root.transform());
  Stretch(dim);
  dim.AddComponent<Image>().color = {0, 0, 0, 0.55f};  // takes the taps meant for the game

  GameObject& panel = engine.CreateObject("Panel", &dim.transform());
  Place(panel, {0, 0}, {620, 300});
  auto& bg = panel.AddComponent<Image>();
  bg.color = {0.95f, 0.95f, 0.97f, 1};
  bg.cornerRadius = 20;
  Text& title = Caption(engine, panel, "Rate ragfling on the store", {560, 80}, 38);
  title.color = {0.12f, 0.12f, 0.16f, 1};
  title.fontStyle = FontStyle::Bold;
  // Caption centres its text at the parent's middle; this lifts the title clear of the buttons,
  // which sit 70 below it.
  title.gameObject().GetComponent<RectTransform>()->anchoredPosition = {0, 70};
  AnswerButton(engine, panel, "Submit", {-120, -70}, {0.2f, 0.6f, 0.3f, 1}, true);
  AnswerButton(engine, panel, "Cancel", {120, -70}, {0.5f, 0.5f, 0.55f, 1}, false);

  auto& dialog = root.AddComponent<ReviewDialog>();
  dialog.dialog = &dim;
  dim.SetActive(false);
  return dialog;
}

}  // namespace rf::app
