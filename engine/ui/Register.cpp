/*
 * Describes the UI component classes to a Registry: each chain opens with a class's name, then
 * ties strings to pointers to its public members. The strings are separate from the C++ names, so
 * renaming a member leaves its string alone, while editing a string changes what a caller by name
 * must use. Range and ShownWhenSet name no field, so they stand right behind the Field they
 * qualify and must move with it.
 */
#include "engine/core/Registry.h"
#include "engine/ui/Ui.h"

namespace eng {

void RegisterUiClasses(Registry& reg) {
  reg.Class<Canvas>("Canvas")
      .Field("sortOrder", &Canvas::sortOrder)
      .Field("controls", &Canvas::controls);
  // Both ranges agree with ScaleFor, which clamps `match` to 0..1 and never returns a scale below
  // 0.05.
  reg.Class<CanvasScaler>("CanvasScaler")
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("match", &CanvasScaler::match)
      .Range(0.0, 1.0)
      .Field("minScale", &CanvasScaler::minScale)
      .Range(0.05, 10.0);
  // The portrait fields form a second placement that UiRect::Place picks as a whole; the pivot has
  // no portrait twin and serves both.
  reg.Class<UiRect>("UiRect")
      .Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("pivot", &UiRect::pivot)
      .Field("position", &UiRect::position)
      .Field("size", &UiRect::size)
      .Field("reserve", &UiRect::reserve)
      .Field("ignoreLayout", &UiRect::ignoreLayout)
      .Field("portrait", &UiRect::portrait)
      .Field("portraitAnchorMin", &UiRect::portraitAnchorMin)
      .Field("portraitAnchorMax", &UiRect::portraitAnchorMax)
      .Field("portraitPosition", &UiRect::portraitPosition)
      .Field("portraitSize", &UiRect::portraitSize);
  // Zero columns is within the range because it is the default and means a plain row or column,
  // not a grid.
  reg.Class<LayoutGroup>("LayoutGroup")
      .Field("horizontal", &LayoutGroup::horizontal)
      .Field("columns", &LayoutGroup::columns)
      .Range(0, 64)
      .Field("cellSize", &LayoutGroup::cellSize)
      .Field("padding", &LayoutGroup::padding)
      .Range(0, 1000)
      .Field("spacing", &LayoutGroup::spacing)
      .Range(0, 1000)
      .Field("top", &LayoutGroup::top)
      .Range(0, 1000);
  reg.Class<Panel>("Panel")
      .Field("title", &Panel::title)
      .Field("modal", &Panel::modal)
      .Field("width", &Panel::width)
      .Range(1, 10000);
  // A duration of 0 is allowed: OnUpdate then goes straight to the end instead of dividing by it.
  // The captured rest position and size are private and not registered.
  reg.Class<UiMotion>("UiMotion")
      .Field("from", &UiMotion::from)
      .Field("fromScale", &UiMotion::fromScale)
      .Field("delay", &UiMotion::delay)
      .Range(0, 60)
      .Field("duration", &UiMotion::duration)
      .Range(0, 60);
  reg.Class<QualityChoice>("QualityChoice").Field("level", &QualityChoice::level);
  reg.Class<TextFrom>("TextFrom")
      .Field("format", &TextFrom::format)
      .Field("sources", &TextFrom::sources);
  reg.Class<PictureFrom>("PictureFrom").Field("sources", &PictureFrom::sources);
  reg.Class<Label>("Label")
      .Field("text", &Label::text)
      .Field("color", &Label::color)
      .Field("fontSize", &Label::fontSize)
      .Field("minFontSize", &Label::minFontSize)
      .Range(1, 400)
      .Field("style", &Label::style)
      .Field("icon", &Label::icon)
      .Field("alignLeft", &Label::alignLeft)
      .ShownWhenSet()
      .Field("chip", &Label::chip)
      .ShownWhenSet()
      .Op("SetText", &Label::SetText);
  reg.Class<Image>("Image")
      .Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("fillAmount", &Image::fillAmount)
      .Field("raycastTarget", &Image::raycastTarget)
      .Field("picture", &Image::picture)
      .ShownWhenSet()
      .Field("preserveAspect", &Image::preserveAspect)
      .ShownWhenSet()
      .Op("SetFillAmount", &Image::SetFillAmount)
      .Op("SetSprite", &Image::SetSprite);
  // Click, Press and Release return bool, so the operations are bound to the void wrappers that
  // drop the result.
  reg.Class<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("onPress", &Button::onPress)
      .Field("onRelease", &Button::onRelease)
      .Field("shortcut", &Button::shortcut)
      .Op("Click", &Button::ClickOp)
      .Op("Press", &Button::PressOp)
      .Op("Release", &Button::ReleaseOp);
  // The field points at the raw member, so a write through it skips Constrain and the event; the
  // SetValue operation goes through both.
  reg.Class<Slider>("Slider")
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Op("SetValue", &Slider::SetValue);
  // As with Slider, only the SetValue operation clamps and notifies. `size` has no setter and is
  // clamped once, in OnWake.
  reg.Class<Scrollbar>("Scrollbar")
      .Field("value", &Scrollbar::value)
      .Field("size", &Scrollbar::size)
      .Field("content", &Scrollbar::content)
      .Field("vertical", &Scrollbar::vertical)
      .Field("onValueChanged", &Scrollbar::onValueChanged)
      .Op("SetValue", &Scrollbar::SetValue);
}

}  // namespace eng
