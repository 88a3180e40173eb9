// Forward declarations of the canvas module, for headers that only pass these around.
#pragma once

namespace engine {

class RectTransform;
class Canvas;
class CanvasScaler;
class CanvasSystem;
class CanvasGroup;
class RectMask;
class Graphic;
class UiImage;
class RawImage;
class Text;
class Selectable;
class Button;
class InputField;
class TextEntryPlatform;
class LayoutElement;
class LayoutGroup;
class HorizontalLayoutGroup;
class VerticalLayoutGroup;
class GridLayoutGroup;
class ContentSizeFitter;
class PointerRouter;
class SpriteAtlas;
class CanvasOverlayBridge;
struct Sprite;
struct CanvasTexture;
struct CanvasVertex;
struct CanvasQuad;
struct CanvasDrawList;
struct PointerEventData;
struct UiStyle;

}  // namespace engine
