/*
 * Registers the HUD's data components with the reflection system, which makes their fields known
 * by name, as scene files use them. Nothing is laid out or drawn here: the layout reads the
 * rectangles, canvases and groups, and the UI system reads the images and texts. A new field that
 * scenes should set needs a line here as well as its declaration.
 */
#include "engine/ui/graphics.h"

#include "engine/reflect/register.h"
#include "engine/ui/rect_transform.h"

namespace rf {

RF_COMPONENT(RectTransform, Component) {
  t.field("anchorMin", &RectTransform::anchorMin);
  t.field("anchorMax", &RectTransform::anchorMax);
  t.field("pivot", &RectTransform::pivot);
  t.field("anchoredPosition", &RectTransform::anchoredPosition);
  t.field("sizeDelta", &RectTransform::sizeDelta);
}

RF_COMPONENT(Canvas, Behaviour) {
  t.field("referenceResolution", &Canvas::referenceResolution);
  t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.field("sortingOrder", &Canvas::sortingOrder);
}

RF_COMPONENT(CanvasGroup, Behaviour) {
  t.field("alpha", &CanvasGroup::alpha);
  t.field("interactable", &CanvasGroup::interactable);
  t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

RF_COMPONENT(Graphic, Behaviour) {
  t.field("color", &Graphic::color);
  t.field("raycastTarget", &Graphic::raycastTarget);
}

// The colour and the ray-cast flag belong to the base type named here, Graphic, and so are not
// listed again for images and texts.
RF_COMPONENT(Image, Graphic) {
  t.field("sprite", &Image::sprite);
  t.field("fillAmount", &Image::fillAmount);
  t.field("cornerRadius", &Image::cornerRadius);
  t.field("preserveAspect", &Image::preserveAspect);
}

RF_COMPONENT(Text, Graphic) {
  t.field("text", &Text::text);
  t.field("fontSize", &Text::fontSize);
  t.field("fontStyle", &Text::fontStyle);
  t.field("alignment", &Text::alignment);
  t.field("wrap", &Text::wrap);
}

}  // namespace rf
