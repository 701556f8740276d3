/*
 * Makes the widgets reachable by name, entering each class in the registry with its addressable
 * fields and operations. A field is bound as a plain member pointer, so the binding itself carries
 * none of the clamping or notifying that setters such as SetValue do; those are listed as
 * operations beside the fields they guard.
 */
#include "engine/core/Registry.h"
#include "engine/ui/Ui.h"

namespace eng {

void RegisterUiClasses(Registry& reg) {
  reg.Class<Canvas>("Canvas").Field("sortOrder", &Canvas::sortOrder);
  reg.Class<UiRect>("UiRect")
      .Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("position", &UiRect::position)
      .Field("size", &UiRect::size);
  reg.Class<Label>("Label")
      .Field("text", &Label::text)
      .Field("color", &Label::color)
      .Field("fontSize", &Label::fontSize)
      .Op("SetText", &Label::SetText);
  reg.Class<Image>("Image")
      .Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("fillAmount", &Image::fillAmount)
      .Field("raycastTarget", &Image::raycastTarget)
      .Op("SetFillAmount", &Image::SetFillAmount)
      .Op("SetSprite", &Image::SetSprite);
  // The void wrappers go through the same CanFire check as Click, Press and Release, so a call by
  // name on a button that is not interactable raises no event, though Release still clears the
  // pressed state.
  reg.Class<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("onPress", &Button::onPress)
      .Field("onRelease", &Button::onRelease)
      .Op("Click", &Button::ClickOp)
      .Op("Press", &Button::PressOp)
      .Op("Release", &Button::ReleaseOp);
  // SetValue is the entry that constrains and raises onValueChanged; the bare value field does
  // neither.
  reg.Class<Slider>("Slider")
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Op("SetValue", &Slider::SetValue);
  reg.Class<Scrollbar>("Scrollbar")
      .Field("value", &Scrollbar::value)
      .Field("size", &Scrollbar::size)
      .Field("content", &Scrollbar::content)
      .Field("vertical", &Scrollbar::vertical)
      .Field("onValueChanged", &Scrollbar::onValueChanged)
      .Op("SetValue", &Scrollbar::SetValue);
}

}  // namespace eng
